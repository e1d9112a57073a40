// Finding the plug-ins of the plug-ins folder: which libraries load, in which
// order, what the table and the log then hold, and what is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "command/CommandFixture.h"
#include "extensions/PluginHost.h"
#include "extensions/PluginManager.h"
#include "support/PluginFolder.h"

namespace dw {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Each test starts with a plug-ins folder of its own below the test's directory. SetUp must run
// the base fixture first, because the folder helper uses dir and app().
class PluginLoadTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    UsePluginsFolder(dir / "Plugins");
  }
  // Points both the helper and the program at one folder. root comes without a trailing slash,
  // since the variable adds it. A later call replaces the earlier folder, which lets one test work
  // through several.
  void UsePluginsFolder(const std::string& root) {
    folder = std::make_unique<test::PluginFolder>(root, dir.Path() + "Dashwright/Plugins/");
    app().shell.Variables.Set("pluginspath", root + "/");
  }
  // Lists the table in load order. Slots count from 1 up to and including Count().
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    PluginHost& host = ThePluginHost();
    for (int i = 1; i <= host.Count(); ++i) out.push_back(host.State(i)->Name);
    return out;
  }
  std::vector<std::string> ManagerLines() { return LogStarting("Plugin Manager: "); }
  std::vector<std::string> Warnings() { return LogStarting("WARNING! Plugin Manager: "); }
  std::string Var(const std::string& name) { return app().shell.Variables.Get(name).value_or("<none>"); }

  std::unique_ptr<test::PluginFolder> folder;
};

TEST_F(PluginLoadTest, FilesLoadInNameOrderBeforeSubfoldersAndOnlyDWExtensionClassesAreCreated) {
  folder->Install("b.so");
  folder->Install("a.so");
  folder->Install("sub/c.so");
  // A library can also be described by a .tlb manifest beside it. d and e differ in the case of
  // the class name: "DWExtension" is taken, "dwextension" is not. d's manifest also ends its lines
  // with CR LF, which must not become part of the name.
  folder->Install("d.so", DW_SCRIPT_PLUGIN_BARE);
  folder->Write("d.tlb", "library=d\r\nclass=DWExtension\r\n");
  folder->Install("e.so", DW_SCRIPT_PLUGIN_BARE);
  folder->Write("e.tlb", "library=e\nclass=dwextension\n");
  // The script plug-in takes its name from its file's stem, so this second a.so also calls itself
  // "a" and meets the one already loaded from the top folder.
  const std::string copy = folder->Install("sub/a.so");
  const std::string skins = folder->Install("skins/s.so");
  const std::string single = folder->Install("single/t.so");
  // The length is given because the text holds a NUL that would otherwise end it: 1 + 18 + 3 = 22
  // bytes. "\x7f" stands apart because the E after it is a hex digit and would be read into the
  // escape.
  folder->Write("x.so", std::string("\x7f" "ELF but not really\0\1\2", 22));

  LoadGlobalPlugins();

  // b was installed before a, so this order comes from the names, and c follows d because it lies
  // in a subfolder. The second "a" uses up no slot: c is number 4, not 5.
  EXPECT_THAT(Names(), ElementsAre("a", "b", "d", "c"));
  EXPECT_EQ(ThePluginHost().GlobalPluginCount, 4);
  EXPECT_EQ(Var("plugin001"), "a");
  EXPECT_EQ(Var("plugin003"), "d");
  EXPECT_EQ(Var("plugin004"), "c");
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(ThePluginHost().IsActive(i)) << i;
  const auto lines = ManagerLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Plugin Manager: loading Global Plugins...");
  EXPECT_EQ(lines.back(), "Plugin Manager: loading Global Plugins Completed.");
  EXPECT_THAT(lines, Contains("Plugin Manager: Plugin Found: d(.NET)"));
  EXPECT_THAT(lines, Contains("Plugin Manager: Plugin loaded (Global): d"));
  EXPECT_THAT(lines, Contains("Plugin Manager: Warning loading a (Attempt load more then once, most likely duped in "
                              "globals and/or in skin)."));
  EXPECT_THAT(lines, Not(Contains(HasSubstr("Found: e"))));
  // The bytes that are no library get one line; the skins' own folders are
  // never looked into.
  const auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("x.so is not a library that can be loaded ("));
  // A library's start-up code runs as it is loaded, so being absent from the table is not enough;
  // these two must not have been mapped at all.
  EXPECT_FALSE(test::MappedIntoProcess(skins));
  EXPECT_FALSE(test::MappedIntoProcess(single));
  EXPECT_TRUE(test::MappedIntoProcess(copy));  // read to learn its name, then not added
}

TEST_F(PluginLoadTest, APluginIsSwitchedOnAndGivenItsDataFolderWhichIsNotMade) {
  folder->Install("a.so");
  folder->Install("b.so");
  // The script plug-in records calls only when its data folder holds an answers.ini that asks for
  // it. b is given no answers, so its folder can show that loading creates none.
  folder->Answers("a", "");
  LoadGlobalPlugins();
  // Enabled comes before Initialize, which reads the answers: only that
  // call is recorded.
  EXPECT_THAT(folder->Calls("a"), ElementsAre("Initialize|" + dir.Path() + "Dashwright/Plugins/a/"));
  EXPECT_FALSE(std::filesystem::exists(folder->DataFolder("b")));
  EXPECT_THAT(ManagerLines(), ElementsAre("Plugin Manager: loading Global Plugins...",
                                          "Plugin Manager: Plugin Found: a", "Plugin Manager: Plugin loaded (Global): a",
                                          "Plugin Manager: Plugin Found: b", "Plugin Manager: Plugin loaded (Global): b",
                                          "Plugin Manager: loading Global Plugins Completed."));
}

TEST_F(PluginLoadTest, APluginWithoutEnabledAndInitializeLoadsActiveWithAWarningForEach) {
  folder->Install("f.so");
  // Each member named here becomes a NULL entry in the plug-in's function table.
  folder->Write("f.script", "without=Enabled,Initialize\n");
  LoadGlobalPlugins();
  // The list is exact, so it also fixes the order: both warnings fall between "Found" and
  // "loaded", Enabled first.
  EXPECT_THAT(ManagerLines(), ElementsAre("Plugin Manager: loading Global Plugins...", "Plugin Manager: Plugin Found: f",
                                          "Plugin Manager: Warning Plugin f does not support Enabled Method",
                                          "Plugin Manager: Warning Plugin f does not support Initialize Method",
                                          "Plugin Manager: Plugin loaded (Global): f",
                                          "Plugin Manager: loading Global Plugins Completed."));
  ASSERT_THAT(Names(), ElementsAre("f"));
  EXPECT_TRUE(ThePluginHost().IsActive(1));
}

TEST_F(PluginLoadTest, WithoutAPluginsFolderOnlyTheTwoLoadingLinesAppear) {
  // Replaces the path that SetUp stored.
  app().shell.Variables.Set("pluginspath", dir / "NoSuchFolder/");
  LoadGlobalPlugins();
  EXPECT_THAT(ManagerLines(), ElementsAre("Plugin Manager: loading Global Plugins...",
                                          "Plugin Manager: loading Global Plugins Completed."));
  EXPECT_THAT(Warnings(), IsEmpty());
  EXPECT_EQ(app().command.Plugins, nullptr);  // no table: nothing to ask
}

// Each refusal: one warning that names the file or folder and why, and no
// plug-in in the table.
TEST_F(PluginLoadTest, LibrariesThatAreNotSafeOrNotOfThisInterfaceAreRefusedWithOneWarning) {
  struct Case {
    const char* name;
    std::function<std::string(test::PluginFolder&)> install;  // the path the warning names
    const char* named;  // what the warning names, below the plug-ins folder
    std::string warning;
    // True where the refusal rests on what the library says of itself, which can be asked only
    // once it is loaded. Refusals over permissions come before that, so none of its code runs.
    bool opened;          // whether the library reached the loader
    std::string managerLine;  // a line of the manager's own, or ""
  };
  const std::vector<Case> cases = {
      {"interface version 2",
       [](test::PluginFolder& f) {
         f.Write("v.script", "abi=2\n");
         return f.Install("v.so");
       },
       "v.so", " is built for plug-in interface 2; this program has interface 1.", true,
       "Plugin Manager: Plugin Found: v plugin found but will be unable to create (most likely NOT registered)[skipped]."},
      {"a library name that climbs",
       [](test::PluginFolder& f) {
         f.Write("n.script", "library=../x\n");
         return f.Install("n.so");
       },
       "n.so", " names its library \"../x\", which is no plug-in name", true, ""},
      {"a group-writable library",
       [](test::PluginFolder& f) { return f.Install("a.so", DW_SCRIPT_PLUGIN, 0664); },
       "a.so", " is writable by its group; not loaded.", false, ""},
      {"a library in a world-writable folder",
       [](test::PluginFolder& f) {
         // Only the folder is opened to everyone, so the warning names "open" and not w.so.
         const std::string file = f.Install("open/w.so");
         ::chmod((f.Root() + "/open").c_str(), 0777);
         return file;
       },
       "open", " is writable by every user; nothing in it is loaded.", false, ""},
      {"a library whose dw_plugin_info answers NULL",
       [](test::PluginFolder& f) {
         f.Write("z.script", "noinfo=1\n");
         return f.Install("z.so");
       },
       "z.so", " answers no description (dw_plugin_info gives NULL); not loaded.", true, ""},
      {"a link to a library in a world-writable folder",
       [](test::PluginFolder& f) {
         // A sibling of the plug-ins folder, so the library is reached only through the link.
         const std::string elsewhere = f.Root() + "-elsewhere";
         test::PluginFolder::MakeFolder(elsewhere, 0777);
         const std::string target = elsewhere + "/l.so";
         std::filesystem::copy_file(DW_SCRIPT_PLUGIN, target);
         ::chmod(target.c_str(), 0644);
         std::filesystem::create_symlink(target, f.Root() + "/l.so");
         // The target, not the link, so that the mapping check asks about the library itself.
         return target;
       },
       "l.so", "-elsewhere is writable by every user; not loaded.", false, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case (case1, case2 and so on) keeps the files of earlier cases from
    // being found again. The table and the log are emptied too, since both are counted below.
    UsePluginsFolder(dir / ("case" + std::to_string(++n)));
    app().command.Plugins.reset();
    ClearLog();
    const std::string file = c.install(*folder);
    LoadGlobalPlugins();
    EXPECT_EQ(ThePluginHost().Count(), 0);
    const auto warnings = Warnings();
    // A failure here ends the whole test, not just this case, because the lines below read
    // warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(c.warning));
    EXPECT_THAT(warnings[0], HasSubstr(folder->Root() + "/" + c.named));
    EXPECT_EQ(test::MappedIntoProcess(file), c.opened);
    if (!c.managerLine.empty()) {
      EXPECT_THAT(ManagerLines(), Contains(c.managerLine));
    }
  }
}

// A link to a library whose own folder keeps to the rule loads as the
// library itself would.
TEST_F(PluginLoadTest, ALinkToALibraryInASafeFolderLoads) {
  const std::string elsewhere = folder->Root() + "-elsewhere";
  // 0755 leaves writing to the owner alone; with 0777 the same arrangement is refused in the test
  // above.
  test::PluginFolder::MakeFolder(elsewhere, 0755);
  std::filesystem::copy_file(DW_SCRIPT_PLUGIN, elsewhere + "/k.so");
  ::chmod((elsewhere + "/k.so").c_str(), 0644);
  std::filesystem::create_symlink(elsewhere + "/k.so", folder->Root() + "/k.so");
  LoadGlobalPlugins();
  EXPECT_THAT(Names(), ElementsAre("k"));
  EXPECT_THAT(Warnings(), IsEmpty());
}

}  // namespace
}  // namespace dw
