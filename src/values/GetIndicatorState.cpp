#include "values/GetIndicatorState.h"

#include <string_view>

#include "command/PluginTable.h"
#include "command/Variables.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "values/BuiltinIndicators.h"
#include "values/IndicatorValues.h"
#include "values/DateTimeText.h"

namespace dw {

namespace {

constexpr std::string_view kStep = "GetIndicatorState";

IndicatorServices& IndicatorStateServices() { return indicatorValues().Services; }

PluginTable& IndicatorPluginTable() {
  PluginTable* plugins = app().command.Plugins.get();
  if (!plugins) throw IndicatorStepSkipped("no plug-in table");
  return *plugins;
}

// Runs one step of the resolution; a failing step leaves the state as it was.
void Try(IndicatorQuery& q, void (*step)(IndicatorQuery&)) {
  IndicatorQuery trial = q;
  if (Step(kStep, [&] { step(trial); })) q.result = std::move(trial.result);
}

// Every active plug-in, in table order, with its index.
template <typename Visit>
void ForEachActivePlugin(Visit visit) {
  PluginTable* plugins = app().command.Plugins.get();
  if (!plugins) return;
  int count = 0;
  if (!Step(kStep, [&] { count = plugins->Count(); })) return;
  for (int p = 1; p <= count; ++p) {
    bool active = false;
    Step(kStep, [&] { active = plugins->IsActive(p); });
    if (active) visit(p);
  }
}

void PluginAnswers(IndicatorQuery& q) {
  const IndicatorPluginLink& link = IndicatorStateServices().plugins;
  ForEachActivePlugin([&](int p) {
    Step(kStep, [&] {
      if (text::IEquals(Ask(link.ReturnIndicator, p, q.code), "true")) q.result = "True";
    });
  });
  ForEachActivePlugin([&](int p) {
    Step(kStep, [&] {
      const std::string answer = Ask(link.ReturnIndicatorEx, p, q.code);
      if (text::TrimSpaces(answer).empty()) return;
      if (text::IEquals(answer, "false")) q.result = "False";
      else if (text::IEquals(answer, "true")) q.result = "True";
      else q.result = answer;
    });
  });
}

// ---- Prefix forms: the rest of the working code from a position on ----

std::string Rest(const IndicatorQuery& q, size_t from) { return q.code.size() > from ? q.code.substr(from) : ""; }

// "file;" and a path: the screen draws the picture into the indicator named
// by the code itself when the file's stamp changed; the state is the stamp,
// which the screen reads as a date and so draws nothing more.
void FilePicture(IndicatorQuery& q) {
  if (!q.code.starts_with("file")) return;
  SkinForm* screen = q.screen.Get();
  if (!screen) throw IndicatorStepSkipped("no screen");
  const std::string path = Rest(q, 5);
  const std::string stamp = FileStamp(path) + q.code;
  const std::string own = text::ToLower(q.passed);
  const std::string remembered = screen->GetIndState(own);
  if (stamp == remembered) {
    q.result = remembered;
    return;
  }
  screen->DrawInd(own, path);
  q.result = stamp;
}

void SourceMute(IndicatorQuery& q) {
  if (!q.code.starts_with("vol")) return;
  const auto& find = app().screen.Touch.FindSource;
  const int16_t line = Ask(find, Rest(q, 4));
  if (line <= 0) return;
  const auto state = Ask(IndicatorStateServices().mixer.MuteState, int32_t{line});
  if (!state) throw IndicatorStepSkipped("no such mixer line");
  q.result = *state != 0 ? "True" : "False";
}

void FileExists(IndicatorQuery& q) {
  if (!q.code.starts_with("exists")) return;
  const auto found = paths::Resolve(paths::ToSlashes(Rest(q, 7)));
  q.result = found && paths::FileExists(*found) ? "True" : "False";
}

void Custom(IndicatorQuery& q) {
  if (!q.code.starts_with("!") && !text::IStartsWith(q.code, "custom")) return;
  if (indicatorValues().CustomIndicators.Has(q.lower)) q.result = "True";
}

// The number from a position on, counted from 1 in the code.
int32_t KitPort(const IndicatorQuery& q, size_t from) {
  const auto n = num::ToInt32(num::LeadingNumber(Rest(q, from)));
  if (!n || *n == INT32_MIN) throw IndicatorStepSkipped("port number");
  return *n - 1;
}

void PhidgetInput(IndicatorQuery& q) {
  if (!q.code.starts_with("phidin")) return;
  q.result = Ask(IndicatorStateServices().phidgets.InputState, KitPort(q, 6)) ? "True" : "False";
}

void PhidgetOutput(IndicatorQuery& q) {
  if (!q.code.starts_with("phidout")) return;
  q.result = Ask(IndicatorStateServices().phidgets.OutputState, KitPort(q, 7)) ? "True" : "False";
}

void PluginManager(IndicatorQuery& q) {
  if (!text::IStartsWith(q.code, "pluginmgr|")) return;
  q.result = Ask(IndicatorStateServices().plugins.PluginIndicatorState, q.lower);
}

}  // namespace

std::string GetIndicatorState(const std::string& code, ScreenHandle screen) {
  IndicatorQuery q;
  q.passed = code;
  q.code = code;
  ExpandVariables(q.code);
  q.lower = text::ToLower(q.code);
  q.screen = screen;

  PluginAnswers(q);
  // The built-in codes read the code as the plug-ins left it.
  q.lower = text::ToLower(q.code);
  if (IndicatorRule rule = FindBuiltinIndicator(q.lower)) {
    Try(q, rule);
    return q.result;
  }
  for (auto form : {FilePicture, SourceMute, FileExists, Custom, PhidgetInput, PhidgetOutput, PluginManager})
    Try(q, form);
  return q.result;
}

std::string PluginTableReturnIndicator(int index, std::string& code) {
  return IndicatorPluginTable().ReturnIndicator(index, code);
}

std::string PluginTableReturnIndicatorEx(int index, std::string& code) {
  return IndicatorPluginTable().ReturnIndicatorEx(index, code);
}

}  // namespace dw
