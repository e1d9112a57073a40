/*
 * Checks the way from the text of dw.ini to the typed fields of the shell state and to its
 * Variables collection. The fixture makes a temporary program folder and runs the start-up steps;
 * Load then writes the file and calls LoadSettings, and the tests look at fields, entries and the
 * log in prog/debug.txt. The state is global and is reached through app(), so a test that needs
 * fresh defaults calls ResetApp and StartUp before it loads again. The device tests at the end
 * also watch the platform, for display mode changes and for the GPS server object.
 */
#include "shell/SettingsReader.h"

#include <gtest/gtest.h>

#include <functional>

#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Text.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"

namespace dw {
namespace {

// A program folder holding dw.ini: every folder is the program folder.
class SettingsReaderTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    prog = dir.Path() + "prog/";
    // Has to exist before StartUp: without a dw.ini in the program folder InitFileManager goes
    // into profile mode, and the folders the tests expect under prog would lie elsewhere.
    dir.Write("prog/dw.ini", "");
    StartUp();
  }
  // The start-up's order: folders, their variables, defaults, collection defaults.
  void StartUp() {
    // Comes first because the later steps build on its folders, for example the default skin path
    // prog + "Skins/Nightpanel_Dynamic/".
    InitFileManager(prog, dir.Path() + "docs");
    SetFolderVariables();
    ApplyFolderDefaults();
    AddCollectionDefaults();
  }
  void Load(std::string_view ini) {
    // Neither the app nor the start-up values are reset here, so a test that compares against
    // defaults has to do that itself before a second Load.
    dir.Write("prog/dw.ini", ini);
    LoadSettings();
  }
  ShellState& s() { return app().shell; }
  std::string Var(std::string_view key) { return s().Variables.Get(key).value_or("<missing>"); }

  test::TempDir dir;
  std::string prog;
};

TEST_F(SettingsReaderTest, KeysAreExactTextBeforeTheFirstEquals) {
  // A line is cut at its first "=" and nothing is trimmed from the key. "voice = true" therefore
  // gives the key "voice " with the value " true": it misses the voice switch but is kept in the
  // collection. "mapcity=a=b" keeps "a=b" as its value, and a line with no key or no "=" leaves no
  // entry.
  Load("voice = true\r\nmapcity=a=b\r\n #x=1\r\n=nokey\r\nradiomode\r\n");
  EXPECT_FALSE(s().voice);
  EXPECT_EQ(Var("voice "), " true");
  EXPECT_FALSE(s().Variables.Has("voice"));
  EXPECT_EQ(s().mapcity, "a=b");
  EXPECT_EQ(Var(" #x"), "1");  // a blank first: no comment
  EXPECT_FALSE(s().Variables.Has(""));
  EXPECT_FALSE(s().Variables.Has("radiomode"));
  Load("Voice=true\n");
  EXPECT_TRUE(s().voice);
}

TEST_F(SettingsReaderTest, AByteOrderMarkDoesNotHideTheFirstLine) {
  // The literal is split after \xBF because a hex escape runs on over hex digits and would swallow
  // the "deb" of debugmode. If the mark were kept as text, the first key would not match and
  // debugmode would stay off.
  Load("\xEF\xBB\xBF" "debugmode=true\r\nvoice=true\r\n");
  EXPECT_TRUE(s().debugmode);
  EXPECT_EQ(Var("debugmode"), "true");
  EXPECT_TRUE(s().voice);
}

// The check also gets the program folder, since relative skin and launch paths are expected below
// a temporary folder whose name is known only at run time.
struct LineCase {
  const char* line;
  std::function<void(ShellState&, const std::string& prog)> check;
  const char* name;
};

TEST_F(SettingsReaderTest, LinesGiveTheirSettings) {
  // Path keys get a closing "/", even when empty, while playerpath fills the same field as
  // winamppath without one. Numbers round halves to even, so 2.5 gives 2 and 3.5 gives 4; 40000 is
  // too big for 16 bits, so the default 4 stays. A screenlimit of 1, empty or "abc" is raised to
  // 3, and a transitiontime of "0,5" is read as 0 up to the comma and then raised to 0.2.
  const LineCase cases[] = {
      {"musicpath=/media/m", [](ShellState& s, auto&) { EXPECT_EQ(s.musicpath, "/media/m/"); }, "path key"},
      {"musicpath=", [](ShellState& s, auto&) { EXPECT_EQ(s.musicpath, "/"); }, "empty path key"},
      {"musicpath=D:\\Music", [](ShellState& s, auto&) { EXPECT_EQ(s.musicpath, "D:/Music/"); }, "backslashes"},
      {"playerpath=/opt/p", [](ShellState& s, auto&) { EXPECT_EQ(s.winamppath, "/opt/p"); }, "alias no slash"},
      {"winamppath=/opt/p", [](ShellState& s, auto&) { EXPECT_EQ(s.winamppath, "/opt/p/"); }, "winamppath"},
      {"skinpath=/home/u/Skins/N", [](ShellState& s, auto&) { EXPECT_EQ(s.skinpath, "/home/u/Skins/N/"); }, "abs skin"},
      {"skinpath=\\", [](ShellState& s, auto& p) { EXPECT_EQ(s.skinpath, p + "Skins/Nightpanel_Dynamic/"); }, "skin sep"},
      {"skinpath=", [](ShellState& s, auto& p) { EXPECT_EQ(s.skinpath, p + "Skins/Nightpanel_Dynamic/"); }, "skin empty"},
      {"nightskin=\\", [](ShellState& s, auto&) { EXPECT_EQ(s.nightskin, ""); }, "no night skin"},
      {"nightskin=Dark", [](ShellState& s, auto& p) { EXPECT_EQ(s.nightskin, p + "Skins/Dark/"); }, "night skin"},
      {"launchpath=Apps", [](ShellState& s, auto& p) { EXPECT_EQ(s.launchpath, p + "Launch/Apps/"); }, "launch rel"},
      {"launchpath=\\", [](ShellState& s, auto& p) { EXPECT_EQ(s.launchpath, p + "Launch/"); }, "launch default"},
      {"screenlimit=1", [](ShellState& s, auto&) { EXPECT_EQ(s.screenlimit, 3); }, "limit 1"},
      {"screenlimit=", [](ShellState& s, auto&) { EXPECT_EQ(s.screenlimit, 3); }, "limit empty"},
      {"screenlimit=abc", [](ShellState& s, auto&) { EXPECT_EQ(s.screenlimit, 3); }, "limit abc"},
      {"screenlimit=12", [](ShellState& s, auto&) { EXPECT_EQ(s.screenlimit, 12); }, "limit 12"},
      {"videohidetime=2.5", [](ShellState& s, auto&) { EXPECT_EQ(s.videohidetime, 2); }, "half even"},
      {"videohidetime=3.5", [](ShellState& s, auto&) { EXPECT_EQ(s.videohidetime, 4); }, "half even up"},
      {"videohidetime=4s", [](ShellState& s, auto&) { EXPECT_EQ(s.videohidetime, 4); }, "leading number"},
      {"videohidetime=40000", [](ShellState& s, auto&) { EXPECT_EQ(s.videohidetime, 4); }, "does not fit"},
      {"transitiontime=0.1", [](ShellState& s, auto&) { EXPECT_DOUBLE_EQ(s.transitiontime, 0.2); }, "min 0.2"},
      {"transitiontime=0,5", [](ShellState& s, auto&) { EXPECT_DOUBLE_EQ(s.transitiontime, 0.2); }, "comma"},
      {"transitiontime=1.5", [](ShellState& s, auto&) { EXPECT_DOUBLE_EQ(s.transitiontime, 1.5); }, "decimal"},
      {"audiorepeat=True", [](ShellState& s, auto&) { EXPECT_FALSE(s.audiorepeat); }, "case-sensitive"},
      {"audiorepeat=on", [](ShellState& s, auto&) { EXPECT_TRUE(s.audiorepeat); }, "on"},
      {"audiorepeat=last", [](ShellState& s, auto&) { EXPECT_FALSE(s.audiorepeat); }, "last, no resume"},
      {"lastscreenswitchtime=45", [](ShellState& s, auto&) {
         // The cap reaches both places: 45 becomes 30 in the field and in the collection entry.
         EXPECT_EQ(s.lastscreenswitchtime, 30);
         EXPECT_EQ(*s.Variables.Get("lastscreenswitchtime"), "30");
       }, "max 30"},
      {"localdatacaptureinterval=5", [](ShellState& s, auto&) {
         // 5 is taken as minutes and stored as 5 * 60 = 300 seconds, while the collection keeps
         // the text as written. The next case shows that 3 is stored unchanged.
         EXPECT_EQ(s.localdatacaptureinterval, 300);
         EXPECT_EQ(*s.Variables.Get("localdatacaptureinterval"), "5");
       }, "minutes"},
      {"localdatacaptureinterval=3", [](ShellState& s, auto&) { EXPECT_EQ(s.localdatacaptureinterval, 3); }, "3"},
      {"gammaday=200:180", [](ShellState& s, auto&) {
         EXPECT_EQ(s.gammadayred, 200);
         EXPECT_EQ(s.gammadaygreen, 180);
         EXPECT_EQ(s.gammadayblue, 0);
       }, "gamma parts"},
      {"gammanight=1:x:3", [](ShellState& s, auto&) {
         // A part that is no number counts as 0 and does not stop the parts after it from being
         // read.
         EXPECT_EQ(s.gammanightred, 1);
         EXPECT_EQ(s.gammanightgreen, 0);
         EXPECT_EQ(s.gammanightblue, 3);
       }, "gamma bad part"},
      {"hormdrive=XY", [](ShellState& s, auto&) { EXPECT_EQ(s.hormdrive, ""); }, "horm"},
      {"ipoddrive=G:", [](ShellState& s, auto&) { EXPECT_EQ(s.ipoddrive, "G"); }, "ipod"},
      {"gpsgammamodeoffset=abc", [](ShellState& s, auto&) { EXPECT_EQ(s.gpsgammamodeoffset, 30); }, "strict"},
      {"overspeed=abc", [](ShellState& s, auto&) { EXPECT_EQ(s.overspeed, 0); }, "number abc"},
      {"gammamode=", [](ShellState& s, auto&) { EXPECT_EQ(s.gammamode, 0); }, "number empty"},
      {"voice=", [](ShellState& s, auto&) { EXPECT_FALSE(s.voice); }, "switch empty keeps"},
      {"autogammamode=300", [](ShellState& s, auto&) {
         // 300 does not fit a byte, so the default 2 stays. AutoGammaState is still set from it,
         // although it starts at 0.
         EXPECT_EQ(s.autogammamode, 2);
         EXPECT_EQ(s.AutoGammaState, 2);
       }, "byte too big"},
      {"screentype=4:3", [](ShellState& s, auto&) { EXPECT_EQ(s.screentype, 0); }, "4:3"},
      {"weatherunits=usa", [](ShellState& s, auto&) { EXPECT_EQ(s.weatherunits, "u"); }, "usa"},
      {"weatherunits=metric", [](ShellState& s, auto&) { EXPECT_EQ(s.weatherunits, "m"); }, "metric"},
      {"temp1=c", [](ShellState& s, auto&) { EXPECT_TRUE(s.TempSensorCelsius[1]); }, "celsius"},
      {"tvpresets=/tv/", [](ShellState& s, auto&) { EXPECT_EQ(s.tvpresets, "/tv"); }, "tv presets"},
      {"builtinvideo=true", [](ShellState& s, auto&) { EXPECT_TRUE(s.BuiltinVideoNow); }, "builtin video"},
      {"lineinpar= line://a=b,c ", [](ShellState& s, auto&) { EXPECT_EQ(s.lineinpar, "line://a=b,c"); }, "rest"},
      {"audiofiles=", [](ShellState& s, auto&) { EXPECT_NE(s.audiofiles, ""); }, "keeps list"},
      {"ilswaplr= True ", [](ShellState& s, auto&) { EXPECT_EQ(*s.Variables.Get("ilswaplr"), "True"); }, "ilswaplr"},
  };
  for (const auto& c : cases) {
    // Each line starts from fresh defaults, or a value left by the case before could make a line
    // that does nothing look right.
    ResetApp();
    StartUp();
    Load(std::string(c.line) + "\r\n");
    SCOPED_TRACE(c.name);
    c.check(s(), prog);
  }
}

TEST_F(SettingsReaderTest, SkinPathSetsDaySkinAndBothEntries) {
  // A bare skin name is looked for under prog + "Skins/", and the collection gets the finished
  // path rather than the word "Night".
  Load("skinpath=Night\r\n");
  const std::string want = prog + "Skins/Night/";
  EXPECT_EQ(s().skinpath, want);
  EXPECT_EQ(s().dayskin, want);
  EXPECT_EQ(Var("skinpath"), want);
  EXPECT_EQ(Var("dayskin"), want);
}

TEST_F(SettingsReaderTest, RememberedSwitchesComeFromResumeIni) {
  // The third line answers audiorepeat and the fourth audioshuffle. "True" counts as on here,
  // although audiorepeat=True in dw.ini itself does not; the word "last" is matched in any case.
  dir.Write("prog/resume.ini", "a\r\nb\r\nTrue\r\n0\r\n");
  Load("audiorepeat=last\r\naudioshuffle=LAST\r\n");
  EXPECT_TRUE(s().audiorepeat);
  EXPECT_FALSE(s().audioshuffle);
}

TEST_F(SettingsReaderTest, NoFileLeavesDefaultsAndOnlyTheStartupEntries) {
  std::filesystem::remove(prog + "dw.ini");
  ResetApp();
  InitFileManager(prog, dir.Path() + "docs");  // profile mode now, with no dw.ini anywhere
  SetFolderVariables();
  ApplyFolderDefaults();
  AddCollectionDefaults();
  auto before = s().Variables.Entries();
  LoadSettings();
  EXPECT_EQ(s().Variables.Entries(), before);
  // The start-up alone makes 4 + 30 entries, so a change to the start-up entries changes this sum.
  EXPECT_EQ(before.size(), 4u + 30u);
  EXPECT_EQ(Var("opacityvisu"), "40");
  EXPECT_EQ(s().fastmode, -1);
  // The lower limit of 3 belongs to reading a screenlimit line; with no such line the default 0
  // stands.
  EXPECT_EQ(s().screenlimit, 0);
}

TEST_F(SettingsReaderTest, CollectionOnlyKeysAreReplacedInAnyCase) {
  Load("pauseonvoice=true\r\n");
  EXPECT_EQ(*s().Variables.Get("PauseOnVoice"), "true");
  size_t count = 0;
  // Get would find an entry even if the load had added a second spelling beside "PauseOnVoice", so
  // the entries are counted without regard to case.
  for (auto& [k, v] : s().Variables.Entries()) count += text::IEquals(k, "pauseonvoice");
  EXPECT_EQ(count, 1u);
}

TEST_F(SettingsReaderTest, DuplicatesAreLoggedOnlyWhenTheLogIsOn) {
  Load("musicpath=/a\r\nmusicpath=/b\r\nwinamppath=/w\r\nplayerpath=/p\r\n");
  EXPECT_EQ(s().musicpath, "/b/");
  EXPECT_EQ(dir.Read("prog/debug.txt"), "");

  ResetApp();
  StartUp();
  // debugmode stands first so that the log is on when the repeats are read. One warning is
  // expected: winamppath and playerpath fill one field but are different keys, and repeated
  // preload lines add to a list. Menu.Skin is not taken into that list.
  Load("debugmode=true\r\nmusicpath=/a\r\nmusicpath=/b\r\nwinamppath=/w\r\nplayerpath=/p\r\n"
       "preload=a.skin\r\npreload=b.skin\r\npreload=Menu.Skin\r\n");
  std::string log = dir.Read("prog/debug.txt");
  const std::string want =
      ": WARNING! Duplicate \"musicpath\" setting. Previously musicpath=/a/, Now musicpath=/b/\n";
  // Guards the subtraction below: with a shorter log the unsigned difference would wrap and substr
  // would throw.
  ASSERT_GE(log.size(), want.size());
  EXPECT_EQ(log.substr(log.size() - want.size()), want);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  EXPECT_EQ(s().preload, (std::vector<std::string>{"", "a.skin", "b.skin"}));
}

TEST_F(SettingsReaderTest, TheWeatherServiceIsReadAndItsKeyNeverLogged) {
  ResetApp();
  StartUp();
  // The key is given twice to force the duplicate warning, which would otherwise print the old and
  // the new value. Both begin with "k3y", so one search at the end covers them.
  Load("debugmode=true\r\nweatherbase=http://weather.invalid/xml\r\nweatherpartner=0000000000\r\n"
       "weatherkey=k3y9\r\nweatherkey=k3y10\r\n");
  EXPECT_EQ(s().weatherbase, "http://weather.invalid/xml");
  EXPECT_EQ(s().weatherpartner, "0000000000");
  EXPECT_EQ(s().weatherkey, "k3y10");
  const std::string log = dir.Read("prog/debug.txt");
  EXPECT_NE(log.find("Duplicate \"weatherkey\" setting. Previously weatherkey=***, Now weatherkey=***"),
            std::string::npos);
  EXPECT_EQ(log.find("k3y"), std::string::npos);
}

TEST_F(SettingsReaderTest, SkinFoldersReachTheDiskThroughTheDriveMapAndAnyCase) {
  dir.Write("car/Skins/bar/menu.skin", "x");
  const std::string bar = dir / "car/Skins/bar/";
  struct Case { std::string ini; };
  // The expected path has the spelling found on disk. The first two cases put drivemap after and
  // before skinpath, so the order of the lines must not matter, and the blanks and the closing ";"
  // in the first map are allowed. The third has no drive letter and differs in case alone.
  const Case cases[] = {
      {"skinpath=C:\\SKINS\\Bar\\\r\ndrivemap= C = " + dir.Path() + "car ; \r\n"},
      {"drivemap=C=" + dir.Path() + "car\r\nskinpath=c:\\skins\\bar\r\n"},
      {"skinpath=" + dir.Path() + "CAR/SKINS/Bar/\r\n"},
  };
  for (const Case& c : cases) {
    Load(c.ini);
    EXPECT_EQ(s().skinpath, bar) << c.ini;
    EXPECT_EQ(s().dayskin, bar) << c.ini;
    EXPECT_EQ(Var("skinpath"), bar) << c.ini;
  }
}

TEST_F(SettingsReaderTest, EachUnreadableDriveMapItemIsOneWarning) {
  // "C=/c" and "D = /d" can be read; "X" has no "=" and "7" is no drive letter, which makes two
  // warnings.
  Load("debugmode=true\r\ndrivemap=C=/c; X ;D = /d;7=/s\r\n");
  const std::string log = dir.Read("prog/debug.txt");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  EXPECT_NE(log.find("WARNING! drivemap item \"X\""), std::string::npos) << log;
  EXPECT_NE(log.find("WARNING! drivemap item \"7=/s\""), std::string::npos) << log;
}

TEST_F(SettingsReaderTest, RunningTheStartupTwiceGivesTheSameState) {
  const char* ini = "preload=a.skin\r\nkeeploaded=b.skin\r\nskinpath=Night\r\nautogammamode=1\r\n";
  dir.Write("prog/dw.ini", ini);
  LoadSettings();
  auto vars = s().Variables.Entries();
  auto preload = s().preload;
  auto keep = s().keeploaded;
  // The start-up runs again without ResetApp, so lists that were not cut back first would hold
  // a.skin and b.skin twice.
  StartUp();
  LoadSettings();
  EXPECT_EQ(s().Variables.Entries().size(), vars.size());
  EXPECT_EQ(s().preload, preload);
  EXPECT_EQ(s().keeploaded, keep);
  EXPECT_EQ(s().AutoGammaState, 2);
}

TEST_F(SettingsReaderTest, LineEndsDoNotMatter) {
  const std::string body[] = {"fastmode=0", "musicpath=/m", "overspeed=70"};
  std::string crlf, lf;
  // Builds the same three lines with both line ends. A "\r" left on a value would show up in the
  // musicpath entry.
  for (auto& l : body) { crlf += l + "\r\n"; lf += l + "\n"; }
  Load(crlf);
  auto a = s().Variables.Entries();
  ResetApp();
  StartUp();
  Load(lf);
  EXPECT_EQ(s().Variables.Entries(), a);
  EXPECT_EQ(s().fastmode, 0);
  EXPECT_EQ(s().overspeed, 70);
}

TEST_F(SettingsReaderTest, BadFilesNeverCrashAndEarlierLinesStand) {
  std::string bad = "overspeed=70\r\n" + std::string(1 << 20, 'x') + "\r\n";
  // The length 17 is given because the text holds a zero byte, at which a plain C string would
  // end: 10 characters, the zero, "junk" and the line end. It must change along with the text.
  bad += std::string("fastmode=0\0junk\r\n", 17);
  const char binary[] = "\xFF\xFE\x00\x01=\x02\r\nscrollmode=2\r\n";
  // The size comes from the array for the same reason, less the closing zero that the compiler
  // adds.
  bad += std::string(binary, sizeof binary - 1);
  Load(bad);
  EXPECT_EQ(s().overspeed, 70);
  EXPECT_EQ(s().scrollmode, 2);

  ResetApp();
  StartUp();
  std::filesystem::remove(prog + "dw.ini");
  // The name now exists but can't be read as a file, and the default overspeed of 55 has to stand.
  std::filesystem::create_directories(prog + "dw.ini");  // a folder named dw.ini
  LoadSettings();
  EXPECT_EQ(s().overspeed, 55);
}

}  // namespace
}  // namespace dw

namespace dw {
namespace {

// Adds nothing to the fixture; it gives the tests that watch the platform a suite name of their
// own.
class SettingsReaderDeviceTest : public SettingsReaderTest {};

TEST_F(SettingsReaderDeviceTest, ResolutionSwitchesTheModeAndRemembersTheOldOne) {
  struct Case { const char* value; bool called; };
  // The separator has to be a small "x" between numbers. Width and height are enough, and depth
  // and rate may follow.
  const Case cases[] = {{"800x600", true}, {"800X600", false}, {"axb", false}, {"800x600x32x0", true}};
  for (const auto& c : cases) {
    ResetApp();
    // Set again after each ResetApp and before the load, so that the mode change arrives at the
    // platform whose calls are counted.
    app().runtime = &platform.Runtime();
    StartUp();
    const size_t before = platform.Modes().Calls().size();
    Load(std::string("resolution=") + c.value + "\r\n");
    SCOPED_TRACE(c.value);
    EXPECT_EQ(s().SavedDisplayMode, "800x480x32x60");
    // The platform's list of calls grows from case to case, hence the difference. The old mode
    // above is remembered even when no switch follows.
    ASSERT_EQ(platform.Modes().Calls().size() - before, c.called ? 1u : 0u);
    if (c.called) {
      // For "800x600" the missing parts become 32 and 0, the same as in the case that spells them
      // out.
      EXPECT_EQ(platform.Modes().Calls().back(), (platform::DisplayMode{800, 600, 32, 0}));
    }
  }
}

struct FakeGpsServer : platform::Object {};

TEST_F(SettingsReaderDeviceTest, GpsServerIsMadeOnlyWhenAskedAndAvailable) {
  Load("usegpsserv=true\r\n");
  EXPECT_FALSE(s().GPSServ);
  // Before this, asking for the server leaves GPSServ empty rather than failing. Once the class is
  // registered, "off" still makes nothing, and "True" in any case makes the object.
  platform.Runtime().Objects().Register("GPSServ.Data", [] { return std::make_unique<FakeGpsServer>(); });
  Load("usegpsserv=off\r\n");
  EXPECT_FALSE(s().GPSServ);
  Load("usegpsserv=True\r\n");
  EXPECT_TRUE(dynamic_cast<FakeGpsServer*>(s().GPSServ.get()));
}

}  // namespace
}  // namespace dw
