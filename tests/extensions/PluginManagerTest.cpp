// The plug-in manager as the program drives it: global plug-ins at start-up,
// the skin's plug-ins when its main menu loads, single plug-ins named by
// skin lines, letting them go on a skin switch, the "pluginmgr;" commands
// and the "pluginmgr|" label and indicator values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "extensions/PluginHost.h"
#include "extensions/PluginManager.h"
#include "platform/Runtime.h"
#include "shell/FileManager.h"
#include "skin/SkinSwitchFixture.h"
#include "support/PluginFolder.h"
#include "touchlist/TouchList.h"
#include "values/GetIndicatorState.h"
#include "values/LabelText.h"

namespace dw {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Two skin folders "day" and "night" with the plug-in manager installed as
// the start-up installs it, and a plug-ins folder of script plug-ins.
class PluginManagerTest : public test::SkinSwitchTest {
 protected:
  void SetUp() override {
    SkinSwitchTest::SetUp();
    InstallPluginManager();
    plugins = std::make_unique<test::PluginFolder>(dir / "Plugins", dir.Path() + "Dashwright/Plugins/");
    app().shell.Variables.Set("pluginspath", dir / "Plugins/");
  }

  // Installs plug-in name there (a copy of the script plug-in), recording
  // its calls.
  std::string Install(const std::string& rel, const std::string& name, mode_t mode = 0644) {
    const std::string file = plugins->Install(rel, DW_SCRIPT_PLUGIN, mode);
    plugins->Answers(name, answers[name]);
    return file;
  }
  // Start-up's order: the global plug-ins, then the main menu loads.
  void StartUp() {
    LoadGlobalPlugins();
    Run("reloadskin");
  }

  std::vector<std::string> Table() {
    std::vector<std::string> out;
    PluginHost& host = ThePluginHost();
    for (int i = 1; i <= host.Count(); ++i) out.push_back(host.State(i)->Name + ":" + host.State(i)->LoadType);
    return out;
  }
  std::vector<std::string> ManagerLines() { return LogStarting("Plugin Manager: "); }
  std::string Var(const std::string& name) { return app().shell.Variables.Get(name).value_or("<none>"); }
  int Count(const std::string& plugin, const std::string& call) {
    const auto calls = plugins->Calls(plugin);
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  void SkinFile(const std::string& path, const std::string& body) { WriteSkin(path, "audio.bmp", body); }

  std::unique_ptr<test::PluginFolder> plugins;
  std::map<std::string, std::string> answers;
};

TEST_F(PluginManagerTest, GlobalSkinAndSinglePluginsKeepTheirOrderAcrossASkinSwitch) {
  Install("a.so", "a");
  Install("b.so", "b");
  Install("skins/day/s.so", "s");
  Install("single/t.so", "t");
  SkinFile("day/audio_player.skin", "X,t\r\n");
  StartUp();
  Run("load;audio_player.skin");
  EXPECT_THAT(Table(), ElementsAre("a:global", "b:global", "s:skindir", "t:menu.skin"));
  EXPECT_THAT(ManagerLines(), Contains("Plugin Manager: Plugin loaded (SkinDir): s"));
  EXPECT_THAT(ManagerLines(), Contains("Plugin Manager: Plugin loaded (menu.skin): t"));
  Run("pluginmgr;disable|b");

  ClearLog();
  Run("setskin;" + night);
  // The skin's plug-ins are let go once each, the globals not at all.
  EXPECT_THAT(Table(), ElementsAre("a:global", "b:global"));
  EXPECT_EQ(Count("s", "destroy|"), 1);
  EXPECT_EQ(Count("t", "destroy|"), 1);
  EXPECT_EQ(Count("a", "destroy|"), 0);
  EXPECT_TRUE(ThePluginHost().IsActive(1));
  EXPECT_FALSE(ThePluginHost().IsActive(2));
  EXPECT_EQ(ThePluginHost().GlobalPluginCount, 2);
  EXPECT_THAT(ManagerLines(), ElementsAre("Plugin Manager: SKIN Plugins unloaded.",
                                          "Plugin Manager: loading SkinDir Plugins...",
                                          "Plugin Manager: loading SkinDir Plugins Completed."));
  EXPECT_EQ(Var("plugin001"), "a");
  EXPECT_EQ(Var("plugin002"), "b");
  EXPECT_EQ(Var("plugin003"), "s");
  EXPECT_EQ(Var("plugin004"), "t");

  // Back to the day skin: its plug-in comes back at the same place.
  Run("setskin;" + day);
  EXPECT_THAT(Table(), ElementsAre("a:global", "b:global", "s:skindir"));
  EXPECT_FALSE(ThePluginHost().IsActive(2));
  EXPECT_EQ(Count("a", "destroy|"), 0);
}

TEST_F(PluginManagerTest, ALibraryInstalledGloballyAndForTheSkinLoadsOnceAsGlobal) {
  Install("s.so", "s");
  Install("skins/day/s.so", "s");
  StartUp();
  const std::string dup =
      "Plugin Manager: Warning loading s (Attempt load more then once, most likely duped in globals and/or in skin).";
  EXPECT_THAT(Table(), ElementsAre("s:global"));
  EXPECT_THAT(ManagerLines(), Contains(dup));
  ClearLog();
  // The main menu loaded again (the same skin file): the warning again.
  Run("reloadskin");
  EXPECT_THAT(ManagerLines(), ElementsAre("Plugin Manager: SKIN Plugins unloaded.",
                                          "Plugin Manager: loading SkinDir Plugins...", dup,
                                          "Plugin Manager: loading SkinDir Plugins Completed."));
  EXPECT_THAT(Table(), ElementsAre("s:global"));
}

TEST_F(PluginManagerTest, CodeInTheSkinFolderIsNeverOpenedAndFolderLoopsEnd) {
  const std::string marker = dir / "evil-ran";
  skins.Write("day/Plugins/evil.script", "marker=" + marker + "\n");
  const std::string evil = skins.Path() + "day/Plugins/evil.so";
  std::filesystem::copy_file(DW_SCRIPT_PLUGIN, evil);
  // Links that lead back up, in the skin's folder and in the installed one.
  ASSERT_EQ(::symlink("..", (skins.Path() + "day/Plugins/up").c_str()), 0);
  Install("skins/day/s.so", "s");
  ASSERT_EQ(::symlink(".", (plugins->Root() + "/skins/day/loop").c_str()), 0);
  StartUp();
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_FALSE(test::MappedIntoProcess(evil));
  EXPECT_THAT(Table(), ElementsAre("s:skindir"));
  const std::string installed = plugins->Root() + "/skins/day/";
  EXPECT_THAT(ManagerLines(), Contains("Plugin Manager: " + evil + " not opened: install it in " + installed));
  const std::vector<std::string> log = Log();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("not opened") != std::string::npos; }), 1);
}

TEST_F(PluginManagerTest, PluginLinesNameAPluginInTheSingleFolderAndNeverAPath) {
  Install("single/t.so", "t");
  Install("single/libu.so", "u");
  Install("single/g.so", "g", 0664);
  struct Case {
    const char* line;
    std::string logged;  // the manager's one line, "" for none
    std::vector<std::string> table;
  };
  const std::string single = plugins->Root() + "/single/";
  const auto error = [](const std::string& name, const std::string& why) {
    return "Plugin Manager: Error loading (menu.skin): " + name + " (" + why +
           ", check spelling of plugin, or its is COM registration missing.)";
  };
  const std::vector<Case> cases = {
      {"X, t ", "Plugin Manager: Plugin loaded (menu.skin): t", {"t:menu.skin"}},
      {"x,U", "Plugin Manager: Plugin loaded (menu.skin): U", {"u:menu.skin"}},
      {"X,a,b", "", {}},
      {"X,../t", error("../t", "not a plug-in name"), {}},
      {"X,/tmp/t", error("/tmp/t", "not a plug-in name"), {}},
      {"X,t/../u", error("t/../u", "not a plug-in name"), {}},
      {"X,..", error("..", "not a plug-in name"), {}},
      {"X,nosuch", error("nosuch", "no nosuch.so or libnosuch.so in " + single), {}},
      {"X,g", error("g", single + "g.so is writable by its group"), {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    app().command.Plugins.reset();
    // A screen of its own each time: a loaded one is not read again.
    const std::string file = "lines" + std::to_string(++n) + ".skin";
    SkinFile("day/" + file, std::string(c.line) + "\r\n");
    ClearLog();
    Run("load;" + file);
    Run("exit");
    const std::vector<std::string> logged = c.logged.empty() ? std::vector<std::string>{} : std::vector{c.logged};
    EXPECT_EQ(ManagerLines(), logged);
    EXPECT_EQ(Table(), c.table);
  }
  EXPECT_FALSE(test::MappedIntoProcess(single + "g.so"));
}

TEST_F(PluginManagerTest, ManyPluginLinesGetOneLineEachAndBadManifestsAreCut) {
  Install("single/n.so", "n");
  plugins->Write("skins/day/big.tlb", std::string(1 << 20, 'x'));
  plugins->Install("skins/day/big.so", DW_SCRIPT_PLUGIN_BARE);
  plugins->Write("skins/day/nul.tlb", std::string("library=nul\0\0x\nclass=DWExtension\n", 33));
  plugins->Install("skins/day/nul.so", DW_SCRIPT_PLUGIN_BARE);
  std::string lines;
  for (int i = 0; i < 10000; ++i) lines += "X,n\r\n";
  SkinFile("day/menu.skin", lines);
  StartUp();
  EXPECT_THAT(Table(), ElementsAre("n:menu.skin"));
  const auto warnings = LogStarting("WARNING! Plugin Manager: ");
  EXPECT_THAT(warnings, Contains(HasSubstr("big.tlb is larger than 64 KiB; not read.")));
  EXPECT_THAT(warnings, Contains(HasSubstr("nul.so names its library \"nul")));
  const auto dups = LogStarting("Plugin Manager: Warning loading n ");
  EXPECT_EQ(dups.size(), 9999u);
}

TEST_F(PluginManagerTest, EnableAndDisableCompareTheNameExactlyAndTellThePlugin) {
  plugins->Write("m.script", "library=Mixed\n");
  Install("m.so", "Mixed");  // its folder is named as the library names itself
  Install("f.so", "f");
  plugins->Write("f.script", "without=Enabled\n");
  StartUp();
  ASSERT_THAT(Table(), ElementsAre("f:global", "mixed:global"));
  constexpr int kF = 1;
  constexpr int kMixed = 2;
  ClearLog();
  Run("pluginmgr;disable|Mixed");
  EXPECT_TRUE(ThePluginHost().IsActive(kMixed));
  Run("PLUGINMGR;Disable|mixed");
  Run("pluginmgr;disable|mixed");
  Run("pluginmgr;disable");
  EXPECT_FALSE(ThePluginHost().IsActive(kMixed));
  EXPECT_EQ(Count("Mixed", "Enabled|0"), 1);
  Run("pluginmgr;7");
  Run("pluginmgr;enable|mixed");
  EXPECT_TRUE(ThePluginHost().IsActive(kMixed));
  EXPECT_EQ(Count("Mixed", "Enabled|1"), 1);
  // One without Enabled is switched all the same, with a line that says so.
  Run("pluginmgr;disable|f");
  EXPECT_FALSE(ThePluginHost().IsActive(kF));
  Run("pluginmgr;enable|f");
  EXPECT_TRUE(ThePluginHost().IsActive(kF));
  // A name that matches no plug-in, or none at all (the plug-in screen's
  // switch with an empty list), switches nothing and says so.
  EXPECT_THAT(ManagerLines(), ElementsAre("Plugin Manager: no plug-in is named \"Mixed\", so none is switched.",
                                          "Plugin Manager: Plugin Disabled: mixed",
                                          "Plugin Manager: no plug-in is chosen, so none is switched.",
                                          "Plugin Manager: Invalid Command.",
                                          "Plugin Manager: Plugin Enabled: mixed",
                                          "Plugin Manager: Plugin Disabled: f (Plug in does not support new API)",
                                          "Plugin Manager: Plugin Disabled: f (Plug in does not support new API)"));
}

TEST_F(PluginManagerTest, EnablingAPluginKeptOutAfterACrashGivesItItsFolderFirst) {
  const std::string file = Install("c.so", "c");
  std::ofstream(CachePath("plugins-crashed")) << file << "\tc\treturnlabel\n";
  StartUp();
  ASSERT_THAT(Table(), ElementsAre("c:global"));
  EXPECT_FALSE(ThePluginHost().IsActive(1));
  EXPECT_THAT(plugins->Calls("c"), IsEmpty());
  Run("pluginmgr;enable|c");
  EXPECT_TRUE(ThePluginHost().IsActive(1));
  EXPECT_THAT(plugins->Calls("c"), ElementsAre("Initialize|" + plugins->DataFolder("c"), "Enabled|1"));
  EXPECT_FALSE(ThePluginHost().State(1)->CrashMarked);
  std::ifstream crashes(CachePath("plugins-crashed"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(crashes)), {}), "");
  EXPECT_THAT(ManagerLines(), Contains("Plugin Manager: Plugin Enabled: c"));
}

TEST_F(PluginManagerTest, LabelAndIndicatorValuesAnswerFromTheTable) {
  struct Value {
    const char* code;
    const char* label;      // GetLabelText
    const char* indicator;  // GetIndicatorState
  };
  // Nothing loaded yet.
  EXPECT_EQ(GetLabelText("pluginmgr|count", ""), "0");
  EXPECT_EQ(GetLabelText("pluginmgr|status|x", ""), "");
  EXPECT_EQ(PluginIndicatorState("pluginmgr|loaded|x"), "False");
  EXPECT_EQ(PluginIndicatorState("pluginmgr|status|x"), "");

  answers["a"] = "Properties version=1.2\nProperties category=Tools\nProperties supporturl=\n";
  Install("a.so", "a");
  Install("p.so", "p");
  plugins->Write("p.script", "without=Properties\n");
  StartUp();
  Run("pluginmgr;disable|a");
  const std::vector<Value> values = {
      {"pluginmgr|count", "2", ""},
      {"PluginMgr|Version|A", "1.2", ""},  // the resolver lower-cases the code
      {"pluginmgr|category|a", "Tools", ""},
      {"pluginmgr|supporturl|a", "", ""},
      {"pluginmgr|description|a", "Unknown", ""},
      {"pluginmgr|version|p", "Unknown", ""},
      {"pluginmgr|category|p", "TBD", ""},
      {"pluginmgr|loadtype|a", "global", ""},
      {"pluginmgr|status|a", "Disabled", "False"},
      {"pluginmgr|enabled|p", "Enabled", "True"},
      {"pluginmgr|loaded|a", "", "True"},
      {"pluginmgr|loaded|nosuch", "", "False"},
      {"pluginmgr|status|nosuch", "", ""},
      {"pluginmgr|version|nosuch", "", ""},
      {"pluginmgr|other|a", "", ""},
      {"pluginmgr|enabled|a|b", "Disabled", ""},  // a label reads the third field
      {"pluginmgr|version", "", ""},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.code);
    EXPECT_EQ(GetLabelText(v.code, ""), v.label);
    EXPECT_EQ(PluginIndicatorState(text::ToLower(v.code)), v.indicator);
  }
  EXPECT_EQ(GetIndicatorState("pluginmgr|loaded|a", menu), "True");
  EXPECT_EQ(GetIndicatorState("PLUGINMGR|Status|a", menu), "False");
  EXPECT_THAT(ManagerLines(), Not(Contains(HasSubstr("Properties"))));
}

TEST_F(PluginManagerTest, ThePluginScreenListsThePluginsAndNamesTheSelectedOne) {
  Install("a.so", "a");
  Install("b.so", "b");
  StartUp();
  SkinFile("day/pluginmgr.skin",
           "SD,0,0,0,0\r\nS_DL,0,0,80,48,255,255,255,255,255,255,255,255,255,255,255,255,0,255,0,0,0,0,0,16,"
           "\"Arial\"\r\n");
  app().shell.Variables.Set("dlpluginname", "old");
  Run("load;pluginmgr.skin");
  const int slot = FindScreen("pluginmgr.skin");
  ASSERT_GE(slot, 0);
  SkinForm& screen = *app().screen.Screens[static_cast<size_t>(slot)];
  ASSERT_NE(screen.DL, nullptr);
  EXPECT_EQ(screen.DL->GetItem(0), "a");
  EXPECT_EQ(screen.DL->GetItem(1), "b");
  EXPECT_EQ(Var("dlpluginname"), "a");
  // A plug-in loaded meanwhile shows when the list is asked for again.
  Install("single/t.so", "t");
  app().command.PluginManager.LoadPlugin("t", "menu.skin");
  screen.DL->SetValue(1);
  Run("pluginmgr;list", app().screen.Screens[static_cast<size_t>(slot)]);
  EXPECT_EQ(screen.DL->GetItem(2), "t");
  EXPECT_EQ(Var("dlpluginname"), screen.DL->Text());
}

TEST_F(PluginManagerTest, UnloadingAllLetsEveryPluginGoOnceAndTheTableStaysUsable) {
  Install("a.so", "a");
  Install("skins/day/s.so", "s");
  StartUp();
  ClearLog();
  UnloadPlugins(true);
  EXPECT_THAT(Table(), IsEmpty());
  EXPECT_EQ(Count("a", "destroy|"), 1);
  EXPECT_EQ(Count("s", "destroy|"), 1);
  EXPECT_EQ(ThePluginHost().GlobalPluginCount, 0);
  EXPECT_THAT(ManagerLines(), ElementsAre("Plugin Manager: ALL Plugins unloaded."));
  // The libraries stay loaded: a new start creates the plug-ins anew.
  StartUp();
  EXPECT_THAT(Table(), ElementsAre("a:global", "s:skindir"));
}

// A plug-in that has the skin switched from inside its own call is let go
// only once that call has returned and the event loop has unwound.
TEST_F(PluginManagerTest, APluginUnloadedFromInsideItsOwnCallIsLetGoAfterTheCall) {
  answers["s"] = "executewait switch=setskin;" + night + "\n";
  Install("skins/day/s.so", "s");
  StartUp();
  ASSERT_THAT(Table(), ElementsAre("s:skindir"));
  platform::EventLoop& loop = app().runtime->Loop();
  {
    // A touch comes in a handler of the event loop.
    platform::EventLoop::Scope handler(loop);
    std::string code = "switch";
    ThePluginHost().IndicatorClick(1, code);
    EXPECT_THAT(Table(), IsEmpty());
    EXPECT_EQ(Count("s", "destroy|"), 0);
  }
  loop.DoEvents();
  EXPECT_EQ(Count("s", "destroy|"), 1);
}

}  // namespace
}  // namespace dw
