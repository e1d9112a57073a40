/*
 * Checks how the program settles its folders and builds paths from them. InitFileManager takes the
 * program folder and the documents folder, chooses Legacy or Profile mode by looking for dw.ini in
 * the first, and keeps the result in app().files, from which the path builders answer. It
 * therefore has to run before a builder is asked. Other tests cover shipped files, the XDG folders
 * and the Winamp play list, with environment variables changed for one scope only.
 */
#include "shell/FileManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "shell/App.h"
#include "shell/Paths.h"
#include "shell/ShippedFiles.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"

namespace dw {
namespace {

// Sets an environment variable (or removes it for nullptr) for one scope.
class ScopedEnv {
 public:
  // The old value is copied before setenv runs, because the pointer from getenv may not survive
  // the change. Only the pointer to the name is kept, so the name must outlive the object, as a
  // string literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // A variable that was not set before is removed again, not left empty. Objects in one scope are
  // destroyed in reverse order, so several for the same name end with the value found by the
  // first.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The folder without its trailing "/".
std::string Bare(const test::TempDir& dir) {
  std::string p = dir.Path();
  p.pop_back();
  return p;
}

class FileManagerTest : public test::AppTest {
 protected:
  test::TempDir prog;
  test::TempDir docs;
  std::string Profile() const { return docs.Path() + "Dashwright/"; }
};

TEST_F(FileManagerTest, DwIniInTheProgramFolderMeansLegacyMode) {
  prog.Write("dw.ini", "debugmode=true\r\n");
  InitFileManager(prog.Path(), Bare(docs));
  EXPECT_EQ(app().files.FileMode, FileModes::Legacy);
  EXPECT_EQ(ConfigPath("dw.ini"), prog.Path() + "dw.ini");
  EXPECT_EQ(CachePath("resume.ini"), prog.Path() + "resume.ini");
  EXPECT_EQ(DataPath("Skins\\"), prog.Path() + "Skins/");
  EXPECT_EQ(LogFilePath("debug.txt"), prog.Path() + "debug.txt");
  EXPECT_EQ(ConfigFolder(), prog.Path());
  EXPECT_EQ(CacheFolder(), prog.Path());
  // ProfileFilePath does not follow the mode: even in Legacy mode it names a place under the
  // documents folder. Backslashes become slashes, as in the other builders.
  EXPECT_EQ(ProfileFilePath("Plugins\\x\\"), Profile() + "Plugins/x/");
  EXPECT_FALSE(paths::FolderExists(Profile()));  // Legacy mode creates nothing
}

TEST_F(FileManagerTest, WithoutDwIniTheProfileUnderTheDocumentsFolderHoldsTheFiles) {
  // Writing this file also creates the profile folder. The Cache folder expected at the end
  // depends on that, since nothing is made when the profile folder is missing.
  docs.Write("Dashwright/Config/dw.ini", "");
  InitFileManager(prog.Path(), docs.Path());
  EXPECT_EQ(app().files.FileMode, FileModes::Profile);
  EXPECT_EQ(ConfigPath("dw.ini"), Profile() + "Config/dw.ini");
  EXPECT_EQ(CachePath("resume.ini"), Profile() + "Cache/resume.ini");
  EXPECT_EQ(DataPath(""), Profile());
  // The App builders stay with the program folder in Profile mode too, as the program's own files
  // do not move to the profile.
  EXPECT_EQ(AppPath("null.cur"), prog.Path() + "null.cur");
  EXPECT_EQ(AppFilePath("RadioArt\\a.jpg"), prog.Path() + "RadioArt/a.jpg");
  EXPECT_EQ(AppFolderPath("gamma\\gapa"), prog.Path() + "gamma/gapa");
  EXPECT_TRUE(paths::FolderExists(Profile() + "Cache"));  // made on the way
}

TEST_F(FileManagerTest, NothingIsCreatedWhenTheProfileFolderIsMissing) {
  InitFileManager(prog.Path(), docs.Path());
  EXPECT_EQ(app().files.FileMode, FileModes::Profile);
  EXPECT_FALSE(paths::FolderExists(Profile()));
  EXPECT_FALSE(paths::FolderExists(Profile() + "Cache"));
}

TEST_F(FileManagerTest, OnlyAnOrdinaryDwIniSelectsLegacyMatchedWithoutRegardToCase) {
  struct Case { const char* name; bool isFolder; FileModes want; };
  const Case cases[] = {
      {"DW.INI", false, FileModes::Legacy},
      {"Dw.Ini", false, FileModes::Legacy},
      {"dw.ini", true, FileModes::Profile},   // a folder of that name
      {".dw.ini", false, FileModes::Profile}, // another (hidden) name
  };
  for (const auto& c : cases) {
    // A new folder for each row, as a dw.ini left by an earlier one would select Legacy mode for
    // those after it.
    test::TempDir folder;
    // Writing a file below the name turns the name itself into a folder.
    if (c.isFolder) folder.Write(std::string(c.name) + "/x", "");
    else folder.Write(c.name, "");
    InitFileManager(folder.Path(), docs.Path());
    EXPECT_EQ(app().files.FileMode, c.want) << c.name;
  }
}

TEST_F(FileManagerTest, FoldersEndInOneSlash) {
  InitFileManager(Bare(prog), Bare(docs));
  EXPECT_EQ(app().files.mypath, prog.Path());
  EXPECT_EQ(app().files.ProfilePath, Profile());
  // The root already ends in its slash; adding another would give "//" and paths such as
  // "//null.cur".
  InitFileManager("/", docs.Path());
  EXPECT_EQ(app().files.mypath, "/");
  EXPECT_EQ(AppPath("null.cur"), "/null.cur");
}

TEST_F(FileManagerTest, WithoutADocumentsFolderTheProfileLivesBesideTheProgram) {
  InitFileManager(prog.Path(), "");
  EXPECT_EQ(app().files.ProfilePath, prog.Path() + "Dashwright/");
  EXPECT_EQ(ConfigPath("dw.ini"), prog.Path() + "Dashwright/Config/dw.ini");
}

TEST_F(FileManagerTest, FolderVariablesMatchTheBuilders) {
  for (bool legacy : {true, false}) {
    ResetApp();
    test::TempDir folder;
    if (legacy) folder.Write("dw.ini", "");
    InitFileManager(folder.Path(), docs.Path());
    SetFolderVariables();
    const VariableStore& v = app().shell.Variables;
    EXPECT_EQ(v.Get("dwpath"), AppFolderPath(""));
    EXPECT_EQ(v.Get("dwdatapath"), DataPath(""));
    EXPECT_EQ(v.Get("dwconfigpath"), ConfigFolder());
    EXPECT_EQ(v.Get("dwcachepath"), CacheFolder());
    // The variables and the builders could agree on a wrong folder, so this one is also compared
    // with a path spelled out here.
    EXPECT_EQ(v.Get("dwconfigpath"), legacy ? folder.Path() : Profile() + "Config/");
    const DefaultFolders d = DefaultFoldersFromFileManager();
    EXPECT_EQ(d.programFolder, folder.Path());
    EXPECT_EQ(d.dataFolder, legacy ? folder.Path() : Profile());
  }
}

TEST_F(FileManagerTest, PathDefaultsLieUnderTheSettledFolders) {
  docs.Write("Dashwright/Config/dw.ini", "");
  InitFileManager(prog.Path(), docs.Path());
  app().shell.Variables.Set("kept", "1");
  ApplyFolderDefaults();
  // The skin and launch folders are user data and follow the profile, while the player path stays
  // beside the program.
  EXPECT_EQ(app().shell.skinpath, Profile() + "Skins/Nightpanel_Dynamic/");
  EXPECT_EQ(app().shell.launchpath, Profile() + "Launch/");
  EXPECT_EQ(app().shell.mpcpath, prog.Path() + "mplayerc.exe");
  EXPECT_EQ(app().shell.Variables.Get("kept"), "1");  // only the typed settings change
}

TEST_F(FileManagerTest, LogFileManagerWritesThreeLinesOnlyWhileDebugmodeIsOn) {
  prog.Write("dw.ini", "");
  InitFileManager(prog.Path(), docs.Path());
  LogFileManager();
  EXPECT_FALSE(paths::FileExists(prog / "debug.txt"));
  app().shell.debugmode = true;
  app().log.now = [] { return std::tm{}; };  // midnight: date alone
  LogFileManager();
  const std::string log = prog.Read("debug.txt");
  // The search begins at the ": " that ends the stamp and runs to the line end, so the date does
  // not matter but the whole text does.
  EXPECT_NE(log.find(": FileManager: FileMode = Legacy\n"), std::string::npos) << log;
  EXPECT_NE(log.find(": FileManager: mypath = " + prog.Path() + "\n"), std::string::npos);
  EXPECT_NE(log.find(": FileManager: ProfilePath = " + Profile() + "\n"), std::string::npos);
}

// The files the program ships with: beside the program when they are there
// (the build folder), else in the installed share folder beside bin/ (an
// installed program), else named beside the program for the error.
TEST_F(FileManagerTest, AShippedFileIsTheOneBesideTheProgramElseTheInstalledOne) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // written under the install prefix
    std::string want;                // under the install prefix
  };
  const Case cases[] = {
      {"installed only", {"share/dashwright/weather/32.png"}, "share/dashwright/weather/32.png"},
      {"beside the program only", {"bin/weather/32.png"}, "bin/weather/32.png"},
      {"both: the one beside the program", {"bin/weather/32.png", "share/dashwright/weather/32.png"},
       "bin/weather/32.png"},
      {"installed, its name in another case", {"share/dashwright/Weather/32.PNG"}, "share/dashwright/Weather/32.PNG"},
      {"neither", {}, "bin/weather/32.png"},
      {"only another program's share folder", {"share/other/weather/32.png"}, "bin/weather/32.png"},
  };
  for (const Case& c : cases) {
    test::TempDir prefix;
    prefix.Write("bin/dashwright", "");
    for (const std::string& file : c.files) prefix.Write(file, "picture");
    // The program folder is bin under the prefix, given without a trailing slash. The shared
    // folder is found by going up one level and down into share/dashwright/.
    InitFileManager(prefix / "bin", docs.Path());
    EXPECT_EQ(SharedFolder(), prefix / "share/dashwright/") << c.name;
    // When only the case differs, the answer carries the spelling on disk: asked for
    // weather/32.png, it gives Weather/32.PNG. With no file anywhere it still names the place
    // beside the program, so an error message has a path to show.
    EXPECT_EQ(ShippedFilePath("weather/32.png"), prefix / c.want) << c.name;
  }
  // A program in the root folder looks in /share/dashwright/.
  InitFileManager("/", docs.Path());
  // The root has no folder above it, so the step up stays where it is.
  EXPECT_EQ(SharedFolder(), "/share/dashwright/");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // The running program is the test binary itself, so this name must change along with the name of
  // its build target.
  EXPECT_TRUE(paths::FileExists(folder + "dwtests"));
}

TEST(GetSpecialFolder, FollowsTheXdgFolders) {
  test::TempDir home;
  // HOME points to an empty folder, and XDG_CONFIG_HOME is removed below, so the settings of
  // whoever runs the tests play no part.
  ScopedEnv h("HOME", home.Path().c_str());
  ScopedEnv c("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), home / ".config");
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), home / "Documents");
  EXPECT_EQ(GetSpecialFolder(0), "");

  // The file is rewritten between calls, and each call has to see the new content. $HOME is
  // expanded; an absolute path loses its trailing slash and the \r of its line; a relative path is
  // ignored in favour of Documents.
  home.Write(".config/user-dirs.dirs", "# written by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), home / "Papers");
  home.Write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\r\n");
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), "/srv/docs");
  home.Write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"relative/docs\"\n");
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), home / "Documents");

  test::TempDir config;
  // An absolute value replaces the .config folder and is returned without its trailing slash. The
  // relative one set further down counts as if the variable were not set.
  ScopedEnv c2("XDG_CONFIG_HOME", config.Path().c_str());
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), Bare(config));
  ScopedEnv c3("XDG_CONFIG_HOME", "not/absolute");
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), home / ".config");
}

TEST_F(FileManagerTest, WinampPlaylistPrefersTheCopyUnderApplicationData) {
  test::TempDir config;
  ScopedEnv c("XDG_CONFIG_HOME", config.Path().c_str());
  InitFileManager(prog.Path(), docs.Path());
  app().shell.winamppath = "C:\\Program Files\\Winamp\\";
  app().shell.drivemap = "C=" + prog.Path();
  EXPECT_EQ(WinampPlaylistPath(), prog.Path() + "Program Files/Winamp/winamp.m3u");
  config.Write("winamp/winamp.m3u", "#EXTM3U\r\n");  // asked anew on every call
  EXPECT_EQ(WinampPlaylistPath(), config / "winamp/winamp.m3u");
}

TEST_F(FileManagerTest, WithoutAPlayerFolderThePlayListLivesWithTheCaches) {
  // An empty folder, so that a play list in the real configuration folder cannot be picked first.
  test::TempDir config;
  ScopedEnv c("XDG_CONFIG_HOME", config.Path().c_str());
  InitFileManager(prog.Path(), docs.Path());
  app().shell.winamppath = "";
  EXPECT_EQ(WinampPlaylistPath(), CachePath("winamp.m3u"));
}

}  // namespace
}  // namespace dw
