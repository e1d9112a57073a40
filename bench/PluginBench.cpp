// What the plug-ins cost a screen refresh: a screen of 100 labels of mixed
// codes refreshed with four active plug-ins (real libraries, loaded from a
// plug-ins folder) that answer "" to every part, and the same screen with
// no plug-in table, in turns in the same run.
//  - BM_RefreshWithFourPlugins: "x_no_plugins" is the refresh's time with the
//    plug-ins over its time without (aim: at most 2); "us_with" and
//    "us_without" are the two times per refresh.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "extensions/PluginHost.h"
#include "extensions/PluginManager.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/BenchScreen.h"
#include "support/HeadlessBench.h"
#include "support/PluginFolder.h"
#include "support/TakeTurns.h"
#include "touchlist/TouchList.h"
#include "values/LabelText.h"
#include "values/ScreenRefresh.h"

namespace {

double PluginBenchThreadNs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Code and format of the labels, repeated to 100: one part each.
const std::vector<std::pair<std::string, std::string>> kPluginBenchCodes = {
    {"dwscreen", "\"\""}, {"time", "\"hh:nn\""}, {"screencount", "\"\""}, {"cltext", "\"\""},
    {"clpos", "\"\""},    {"nosuchcode", "\"\""}, {"date", "\"dd.mm.yyyy\""}, {"cllines", "\"\""},
    {"activesource", "\"\""}, {"myplugin.value", "\"\""},
};

class PluginScreen {
 public:
  PluginScreen() : runtime_(dw::bench::StartHeadlessApp()), scratch_("dw-plugin-bench") {
    dw::App& a = dw::app();
    dw::InitFileManager(scratch_.Path(), scratch_.Path());
    a.shell.fastmode = 0;
    screen = dw::bench::ShownColourScreen();
    a.screen.Screens = {screen};
    screen->ShowCL = true;
    for (int i = 0; i < 10; ++i) screen->CL->AddItem("row " + std::to_string(i));
    dw::InstallLabelServices();
    dw::InstallScreenRefresh();
    for (int n = 0; n < 100; ++n) {
      const auto& [code, format] = kPluginBenchCodes[static_cast<size_t>(n) % kPluginBenchCodes.size()];
      std::string line = "L,0," + std::to_string(n * 4) + ",200,20,255,255,255,10,\"Arial\",\"" + code + "\"," + format;
      screen->Addlbl(line);
    }
    // Four plug-ins with no answers of their own.
    dw::test::PluginFolder folder(scratch_.Path() + "Plugins", scratch_.Path() + "Dashwright/Plugins/");
    for (const char* name : {"a.so", "b.so", "c.so", "d.so"}) folder.Install(name);
    a.shell.Variables.Set("pluginspath", folder.Root() + "/");
    dw::LoadGlobalPlugins();
    loaded = dw::ThePluginHost().Count();
    plugins = std::move(a.command.Plugins);
    screen->DoLabels();
    dw::UpdateScreen(*screen);  // every label shows its text
  }
  ~PluginScreen() { dw::ResetApp(); }

  // One refresh, with the plug-ins or without; its time in ns.
  double Refresh(bool withPlugins) {
    dw::app().command.Plugins = withPlugins ? std::move(plugins) : nullptr;
    const double start = PluginBenchThreadNs();
    dw::UpdateScreen(*screen);
    const double ns = PluginBenchThreadNs() - start;
    if (withPlugins) plugins = std::move(dw::app().command.Plugins);
    return ns;
  }

  dw::ScreenHandle screen;
  int loaded = 0;

 private:
  std::unique_ptr<dw::platform::Runtime> runtime_;
  dw::bench::ScratchFolder scratch_;
  std::unique_ptr<dw::PluginTable> plugins;
};

void BM_RefreshWithFourPlugins(benchmark::State& state) {
  PluginScreen s;
  if (s.loaded != 4) {
    state.SkipWithError("the four plug-ins did not load");
    return;
  }
  dw::bench::TakeTurns turns;
  double with = 0, without = 0;
  for (auto _ : state)
    turns.Run([&] { with += s.Refresh(true); }, [&] { without += s.Refresh(false); });
  const double n = static_cast<double>(state.iterations());
  state.counters["us_with"] = with / n / 1e3;
  state.counters["us_without"] = without / n / 1e3;
  state.counters["x_no_plugins"] = without > 0 ? with / without : 0;
  if (s.screen->GetCaption(1) != "menu.skin") state.SkipWithError("the labels were not refreshed");
}
BENCHMARK(BM_RefreshWithFourPlugins);

}  // namespace
