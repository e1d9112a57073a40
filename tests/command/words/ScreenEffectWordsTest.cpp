// "effect;", "dimmer;", "setskin;", "pluginmgr;" and "screenshot;" through
// the dispatcher: the numbers they take and refuse, the dimmer shown only
// while the screen can be seen, the skin folder switch they lead to, and the
// picture files written or refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command/words/ScreenEffectWords.h"
#include "command/words/ScreenshotCommand.h"
#include "draw/DimmerWindow.h"
#include "platform/pictures/BmpWriter.h"
#include "platform/forms/Form.h"
#include "platform/pictures/Picture.h"
#include "platform/pixels/PixelLoops.h"
#include "skin/SkinSwitchFixture.h"

namespace dw::test::screen_effect_commands {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::Rect;

// Every test starts with a shown menu of one flat colour, 800 by 480, so the dimmer has a screen
// to cover and the colours in a screenshot can be told in advance.
class ScreenEffectWordsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The window's bounds and the screen's own W and H are set apart from each other. The
    // screenshot tests change only PosX, PosY, W and H, so the picture's area comes from the
    // screen's fields and not from the window.
    platform::Form& window = menu->Window();
    window.SetBackColour(0x202020);
    window.SetBounds(0, 0, 800, 480);
    window.Cls();
    window.Show();
    menu->W = 800;
    menu->H = 480;
  }
  // Without a screen the command acts on the menu, as the effect test shows by reading
  // menu->Effect after it.
  void Command(const std::string& text, ScreenHandle screen = {}) { Run("\"" + text + "\"", screen); }
  std::vector<std::string> Invalid() { return LogStarting("Command not executed"); }
  const platform::Form* DimmerForm() { return app().draw.Dimmer.LoadedWindow(); }
  // The window may not be loaded yet, so the pointer is tested before its visibility. Not loaded
  // and loaded but hidden both count as not dimmed.
  bool Dimmed() { return DimmerForm() && DimmerForm()->Visible(); }
};

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Blanks around the number are
// allowed, but trailing letters, no number at all, or a value outside -32768 to 32767 leave the
// effect as it was.
TEST_F(ScreenEffectWordsTest, EffectRoundsHalvesToEvenAndIgnoresWhatIsNoSixteenBitNumber) {
  struct Case {
    const char* command;
    int16_t effect;  // from 5
  };
  const Case cases[] = {{"effect;2.5", 2},  {"effect;3.5", 4},    {"effect;-1", -1},  {"effect; 7 ", 7},
                        {"effect;10", 10},  {"effect;99999", 5},  {"effect;x", 5},    {"effect;", 5},
                        {"effect;3x", 5},   {"effect;-32769", 5}, {"effect;32767", 32767}};
  for (const Case& c : cases) {
    // Set again for each case, so that a refused text shows as an unchanged 5 and not as the
    // result of the case before.
    menu->Effect = 5;
    Command(c.command);
    EXPECT_EQ(menu->Effect, c.effect) << c.command;
  }
  // The issuing screen's, not the current one's.
  ScreenHandle other = AddScreen("other.skin");
  other->Effect = 5;
  Command("effect;8", other);
  EXPECT_EQ(other->Effect, 8);
  // 32767 is what the last row of the table left on the menu, so a new last row changes this
  // expectation too.
  EXPECT_EQ(menu->Effect, 32767);
  // A refused number still counts as a command that was recognised, so the log holds no complaint
  // about it.
  EXPECT_THAT(Invalid(), IsEmpty());
}

// A lone plus adds 5 and stops at 85, so 80 gives 85 and 89 is pulled back to 85. A lone minus
// takes 10 and stops at 0, so 5 gives 0. A sign with digits is a plain number: "-20" is stored as
// -20. The opacity is level * 255 / 100 cut to a whole number: 75 gives 191.25, so 191.
TEST_F(ScreenEffectWordsTest, DimmerStepsAndSetsTheLevelAndShowsItOnlyWhileTheScreenCanBeSeen) {
  struct Case {
    const char* command;
    int16_t before;
    int16_t after;
    int opacity;  // of the dimmer window afterwards; -1 hidden
  };
  // A level above 85 or below 0 is stored but not shown: the window keeps
  // the last level it showed (85 is 216 of 255, 2 is 5).
  const Case steps[] = {
      {"dimmer;+", 80, 85, 216},   {"dimmer;+", 85, 85, 216},    {"dimmer;-", 85, 75, 191},
      {"dimmer;-", 5, 0, -1},      {"dimmer;40", 0, 40, 102},    {"dimmer;2.5", 40, 2, 5},
      {"dimmer;99", 2, 99, 5},     {"dimmer;-", 99, 89, 5},      {"dimmer;+", 89, 85, 216},
      {"dimmer;x", 85, 85, 216},   {"dimmer;99999", 85, 85, 216}, {"dimmer;", 85, 85, 216},
      {"dimmer;-20", 85, -20, 216},
  };
  // The rows depend on their order, because the dimmer window lives on between them. The opacity 5
  // expected for level 99 was left by the row before it, which set level 2.
  for (const Case& c : steps) {
    // This changes only the stored level and does not touch the window. An opacity that differs
    // from the row before is therefore the command's work.
    app().skin.dimmerlevel = c.before;
    Command(c.command);
    EXPECT_EQ(app().skin.dimmerlevel, c.after) << c.command;
    EXPECT_EQ(Dimmed() ? DimmerForm()->Opacity() : -1, c.opacity) << c.command;
  }
  EXPECT_THAT(Invalid(), IsEmpty());
}

TEST_F(ScreenEffectWordsTest, ALevelSetWhileTheScreenCannotBeSeenIsOnlyStored) {
  app().screen.ScreenChanging = true;  // no screen is on the desktop meanwhile
  Command("dimmer;50");
  EXPECT_EQ(app().skin.dimmerlevel, 50);
  EXPECT_FALSE(Dimmed());

  app().screen.ScreenChanging = false;
  // The menu window is still shown here, only fully covered. Being seen is thus more than the
  // window's own visible flag.
  platform.MakeForm(Rect{0, 0, 800, 480}, 0xFFFFFF, "TestForm");  // an opaque window over all of it
  Command("dimmer;60");
  EXPECT_EQ(app().skin.dimmerlevel, 60);
  EXPECT_FALSE(Dimmed());
}

TEST_F(ScreenEffectWordsTest, PluginMgrIsAVerbOfItsOwn) {
  // The plug-in manager's table is not there yet: the words are taken and
  // change nothing.
  for (const char* c : {"pluginmgr;list", "pluginmgr;enable|Weather", "pluginmgr;disable|Weather"})
    Command(c);
  EXPECT_THAT(Invalid(), IsEmpty());
}

// ---- screenshot ----

TEST_F(ScreenEffectWordsTest, ScreenshotWritesTheIssuingScreensAreaAsComposed) {
  // The area starts at (100, 50) on the desktop, so picture pixel (60, 60) is desktop pixel (160,
  // 110), the one sampled below inside the half transparent form.
  menu->PosX = 100;
  menu->PosY = 50;
  menu->W = 300;
  menu->H = 200;
  platform::Form& over = platform.MakeForm(Rect{150, 100, 20, 20}, 0x0000C0, "TestForm");
  over.SetOpacity(128);  // layered forms are in the picture
  // Read from the composed frame before the command runs, so the test need not repeat the blending
  // arithmetic.
  const uint32_t blended = platform.FrameRgb(160, 110);
  // A file whose name differs only in case is the file named: it is replaced.
  const std::string file = dir / "Shot.BMP";
  dir.Write("Shot.BMP", "old");
  Command("screenshot;shot.bmp");
  // Four bytes a pixel make 240000 bytes after the header. The three bytes written before cannot
  // pass for that.
  ASSERT_EQ(std::filesystem::file_size(file), platform::kBmpHeaderBytes + 4u * 300 * 200) << "replaced";
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.bmp")) << "no second file beside it";
  auto shot = platform::LoadPicture(file, platform::PictureMode::Alpha);
  ASSERT_TRUE(shot.Ok());
  EXPECT_EQ(shot.picture.Width(), 300);
  // The mask drops the top byte, so only the colour is compared.
  EXPECT_EQ(shot.picture.Pixel(0, 0) & 0xFFFFFFu, 0x202020u);
  EXPECT_EQ(shot.picture.Pixel(60, 60) & 0xFFFFFFu, blended);
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
}

// There are two kinds of failure. A name that is refused gives one warning and no error, while a
// name that passes the checks but cannot be written gives one error.
TEST_F(ScreenEffectWordsTest, ScreenshotRefusesNamesThatAreNoPlainFileOfTheDataFolder) {
  std::filesystem::create_directory(dir / "pictures");
  // With its ending this name has 304 characters, more than the 255 bytes common file systems
  // allow. It holds no folder, so it gets past the name checks and fails only at the write.
  const std::string tooLong(300, 'x');
  struct Case {
    std::string name;
    const char* why;
  };
  constexpr const char* kRefused = "WARNING! screenshot: ";
  constexpr const char* kFailed = "ERROR: screenshot: ";
  const Case cases[] = {
      {"/proc/x.bmp", "the name may not hold a folder: /proc/x.bmp"},
      {"a\\b.bmp", "the name may not hold a folder: a\\b.bmp"},
      {"../x.bmp", "the name may not hold a folder: ../x.bmp"},
      {"..", "the name may not hold a folder: .."},
      {"pictures", "is a folder"},
      {"PICTURES", "is a folder"},
      {"", "no file name given"},
      {" ", "no file name given"},
      {"  \t ", "no file name given"},
  };
  for (const Case& c : cases) {
    // The log is emptied for each name, so the single line counted below belongs to this case.
    ClearLog();
    Command("screenshot;" + c.name);
    EXPECT_THAT(LogStarting(kFailed), IsEmpty()) << c.name;
    const auto refusals = LogStarting(kRefused);
    ASSERT_EQ(refusals.size(), 1u) << "[" << c.name << "]";
    EXPECT_NE(refusals[0].find(c.why), std::string::npos) << refusals[0];
  }
  ClearLog();
  Command("screenshot;" + tooLong + ".bmp");
  const auto errors = LogStarting(kFailed);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("could not write"), std::string::npos) << errors[0];
  std::vector<std::string> left;
  // The listing would also show a half-written or temporary file under any other name, which a
  // check for the wanted name would miss.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    left.push_back(entry.path().filename().string());
  EXPECT_THAT(left, ::testing::UnorderedElementsAre("dw.ini", "debug.txt", "pictures")) << "no file, nothing partial";
  EXPECT_FALSE(std::filesystem::exists("/proc/x.bmp"));
}

TEST_F(ScreenEffectWordsTest, ScreenshotOfAScreenWithoutSizeWritesNothing) {
  menu->W = 0;
  Command("screenshot;shot.bmp");
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.bmp"));
  EXPECT_EQ(LogStarting("ERROR: screenshot: no picture of 0 x 480").size(), 1u);
}

// ---- setskin ----

class SetSkinTest : public SkinSwitchTest {};

// The command only stores the folder and rewrites its own text to "reloadskin". The Rerun result
// then has the dispatcher run that text. The first half checks this step alone, the second the
// whole way to the night menu on the desktop.
TEST_F(SetSkinTest, TheFolderGetsItsSeparatorAndTheReloadLoadsIt) {
  // The last character of night is its separator. It is cut off so that the command has to put it
  // back.
  std::string Cmd = "setskin;" + night.substr(0, night.size() - 1);
  bool repeat = false;
  EXPECT_EQ(SetSkinCommand(Cmd, menu, repeat), StageResult::Rerun);
  EXPECT_EQ(Cmd, "reloadskin");
  EXPECT_EQ(app().shell.skinpath, night);

  // Back to the day folder, or the second half would pass on what the first one stored.
  app().shell.skinpath = day;
  Run("setskin;" + night.substr(0, night.size() - 1));
  EXPECT_EQ(app().shell.skinpath, night);
  EXPECT_EQ(platform.FrameRgb(60, 30), kNightRgb) << "the night folder's main menu";
}

// With C mapped to /srv/car, "C:\Skins\Night\" becomes "/srv/car/Skins/Night/". A separator is
// added only where none ends the path. The command is called directly and the reload never runs,
// so these folders need not exist.
TEST_F(SetSkinTest, BackslashesAndDriveLettersAreMapped) {
  app().shell.drivemap = "C=/srv/car";
  struct Case {
    const char* command;
    const char* skinpath;
  };
  const Case cases[] = {
      {"setskin;C:\\Skins\\Night\\", "/srv/car/Skins/Night/"},
      {"setskin;/skins/Night", "/skins/Night/"},
      {"setskin;/skins/Night/", "/skins/Night/"},
      {"setskin;", "/kept/"},  // no folder: the one in use is reloaded
  };
  for (const Case& c : cases) {
    app().shell.skinpath = "/kept/";
    std::string Cmd = c.command;
    bool repeat = false;
    EXPECT_EQ(SetSkinCommand(Cmd, menu, repeat), StageResult::Rerun) << c.command;
    EXPECT_EQ(Cmd, "reloadskin");
    EXPECT_EQ(app().shell.skinpath, c.skinpath) << c.command;
  }
}

}  // namespace
}  // namespace dw::test::screen_effect_commands
