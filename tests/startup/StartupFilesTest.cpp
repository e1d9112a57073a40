/*
 * Checks the readers of the small start-up files and a few value helpers. A test writes a file
 * into its temporary program folder, calls the loader, and compares what the App or the loader
 * window then holds. The loaders are called directly, without the start-up around them, so the
 * fixture sets the file manager and the skin path itself. Several cases repeat with different line
 * ends, and malformed lines show where a reader skips and where it stops.
 */
#include "startup/StartupFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "startup/StartupFixture.h"
#include "startup/LoaderForm.h"

namespace dw {
namespace {

class StartupFilesTest : public test::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // These tests never run the start-up sequence, which would call this through its hook and take
    // the skin path from dw.ini; the loaders take no folder as an argument.
    InitFileManager(prog.Path(), prog.Path());
    app().shell.skinpath = skinFolder;
  }
  // The file written with the line end given (CR LF, or LF alone).
  void WriteLines(const std::string& name, std::initializer_list<std::string> lines, const std::string& end) {
    std::string text;
    for (const std::string& l : lines) text += l + end;
    prog.Write(name, text);
  }
};

TEST_F(StartupFilesTest, DynEQReadsKeysAsWritten) {
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    // Set anew for each line end, so that the checks below see what this pass's file did and not
    // what the pass before left.
    SetDynEQDefaults();
    WriteLines("DynEQ.ini", {"# comment", "eqx=7", "eq10=7", "maxvol = 60", "minvol=12,5", "eq9=4", "eqboost=true",
                             "garbage"}, end);
    LoadDynEQ();
    const DynEQValues& eq = app().startup.DynEQ;
    // Keys count exactly as written. "eqx" has no digit and lands in entry 0; "eq10" leaves entry
    // 1 at 20, so it is not taken for eq1; "maxvol = 60" with blanks around the sign leaves maxvol
    // at 50.
    EXPECT_EQ(eq.EqBoostTable[0], 7);
    EXPECT_EQ(eq.EqBoostTable[1], 20);
    EXPECT_EQ(eq.EqBoostTable[9], 4);
    EXPECT_EQ(eq.maxvol, 50);
    EXPECT_EQ(eq.minvol, 12);
    EXPECT_TRUE(eq.eqboost);
  }
  // Without the blanks the same key is accepted. As with 12,5 above, the part after the comma does
  // not raise the number.
  WriteLines("DynEQ.ini", {"maxvol=60,5"}, "\r\n");
  LoadDynEQ();
  EXPECT_EQ(app().startup.DynEQ.maxvol, 60);
}

TEST_F(StartupFilesTest, ScreenSaverWorksOutTheFadeSteps) {
  struct Case {
    std::string seconds, interval;
    int16_t steps;
  };
  // The steps are seconds divided by interval, with halves going to the even number: 25/10 = 2.5
  // gives 2, 35/10 = 3.5 gives 4. An interval of 0 leaves the 9 set before loading.
  for (const Case& c : {Case{"25", "10", 2}, Case{"35", "10", 4}, Case{"35", "0", 9}}) {
    SCOPED_TRACE(c.seconds + "/" + c.interval);
    app().screen.ScreenSaver.FadeSteps = 9;
    WriteLines("ScreenSaver.ini", {"secondstofade=" + c.seconds, "fadeinterval=" + c.interval}, "\n");
    LoadScreenSaverSettings();
    EXPECT_EQ(app().screen.ScreenSaver.FadeSteps, c.steps);
  }
  app().screen.ScreenSaver.IdleOpacity = 40;
  WriteLines("ScreenSaver.ini", {"defaultopacity=300", "avstransparent= yes ", "fadeonidle=true", "maxopacity=99999"},
             "\r\n");
  LoadScreenSaverSettings();
  // The two visu values are passed on as text: 300 stays unlimited and " yes " only loses its
  // blanks. The numeric maxopacity is limited instead, 99999 ending as 100.
  EXPECT_EQ(app().shell.Variables.Get("opacityvisu"), "300");
  EXPECT_EQ(app().shell.Variables.Get("transparentvisu"), "yes");
  EXPECT_EQ(app().screen.ScreenSaver.IdleOpacity, 40);
  EXPECT_TRUE(app().screen.ScreenSaver.fadeonidle);
  EXPECT_EQ(app().screen.ScreenSaver.maxopacity, 100);
}

TEST_F(StartupFilesTest, VolumeTableKeepsThePairsBeforeABadLine) {
  using Steps = std::vector<VolTableRow>;
  struct Case {
    std::vector<std::string> lines;
    Steps table;
  };
  // Lines starting with a slash and empty lines are skipped, but the first line that is no pair of
  // numbers ends the reading: 50=5 after x=3 is not reached. Without a single pair, or without the
  // file, the table is the one row 0, 0.
  const Case cases[] = {
      {{"/ comment", "20=2", "", "40=4"}, {{20, 2}, {40, 4}}},
      {{"20=2", "x=3", "50=5"}, {{20, 2}}},
      {{"20=2", "no pair"}, {{20, 2}}},
      {{"/ only"}, {{0, 0}}},
  };
  for (const std::string end : {"\r\n", "\n"})
    for (const Case& c : cases) {
      std::string text;
      for (const std::string& l : c.lines) text += l + end;
      prog.Write("voltable.ini", text);
      LoadVolumeTable();
      EXPECT_EQ(app().startup.VolTable, c.table) << text;
    }
  std::filesystem::remove(prog / "voltable.ini");
  LoadVolumeTable();
  EXPECT_EQ(app().startup.VolTable, (Steps{{0, 0}}));
}

TEST_F(StartupFilesTest, TimeZoneOffsetFollowsDaylightSaving) {
  const char* old = std::getenv("TZ");
  // A copy, because setenv may invalidate the text getenv points to.
  const std::string saved = old ? old : "";
  setenv("TZ", "EST5EDT", 1);
  tzset();
  std::tm january{};
  january.tm_hour = 12;
  january.tm_mday = 15;
  january.tm_year = 124;
  std::tm july = january;
  july.tm_mon = 6;
  // timegm reads the fields as UTC, so the moments do not depend on the zone being set. The offset
  // counts hours west of UTC: 5 in winter, 4 in daylight time.
  EXPECT_EQ(GetTimeZoneOffsetHours(timegm(&january)), 5);
  EXPECT_EQ(GetTimeZoneOffsetHours(timegm(&july)), 4);
  old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  tzset();
  EXPECT_EQ(NumberText(5.5f, false), "5.5");
  EXPECT_EQ(NumberText(-1, true), "-1");
  EXPECT_EQ(NumberText(5.5f, true), "5,5");
}

TEST_F(StartupFilesTest, SmallHelpers) {
  EXPECT_EQ(WaveVolumeFromReading(0xFFFF), -1);
  // Only the low 16 bits count, read as a signed number: 0xFFFF is -1, and the 0x1234 above 0x7FFF
  // is dropped.
  EXPECT_EQ(WaveVolumeFromReading(0x12347FFF), 32767);
  EXPECT_EQ(TrimAtNul(std::string("abc\0def", 7)), "abc");
  EXPECT_EQ(TrimAtNul("abc"), "abc");
  EXPECT_EQ(FindWinampPath(), "");
}

// loader.skin: picture line, then label lines.
class LoaderSkinTest : public StartupFilesTest {
 protected:
  void SetUp() override {
    StartupFilesTest::SetUp();
    loader = std::make_unique<LoaderForm>(platform.Desktop());
    prog.Write("skin/pic.bmp", test::Bmp24(std::vector<uint32_t>(300 * 100, 0x102030), 300, 100));
  }
  // The body brings its own line ends, so callers pass the same `end` for both. Only the part of
  // the third line before the comma names the picture.
  void Load(const std::string& body, const std::string& end = "\r\n") {
    prog.Write("skin/loader.skin", "LOADER" + end + "x" + end + "pic.bmp,ignored" + end + body);
    LoadLoaderSkin(*loader);
  }
  std::unique_ptr<LoaderForm> loader;
};

TEST_F(LoaderSkinTest, LabelLinesPlaceTheTwoLabels) {
  for (const std::string end : {"\r\n", "\n"}) {
    Load("S,1,2,30,40,255,128,0,8.5,\"Tahoma:b\",\"STATUS\",\"scroll-right\"" + end +
             "V,5,6,70,80,1,2,3,12,\" Verdana \",\"dwver\",\"Center\"" + end + "short,line" + end +
             "X,9,9,9,9,0,0,0,9,\"Other\",\"nothing\",\"left\"" + end,
         end);
    const platform::Label& status = loader->StatusLabel();
    // The window takes the picture's size and is centred on the 800 by 480 desktop, here at 250,
    // 190.
    EXPECT_EQ(loader->Window()->Bounds(), (platform::Rect{(800 - 300) / 2, (480 - 100) / 2, 300, 100}));
    EXPECT_EQ(status.Bounds(), (platform::Rect{1, 2, 30, 40}));
    // Red is the low byte: 255 + 128 * 256 + 0 = 33023. In the font name ":b" means bold, and the
    // size 8.5 becomes 8.
    EXPECT_EQ(status.ForeColour(), 33023u);
    EXPECT_EQ(status.Font().size, 8);
    EXPECT_EQ(status.Font().name, "Tahoma");
    EXPECT_TRUE(status.Font().bold);
    EXPECT_EQ(status.Align(), platform::Alignment::Right);
    // The last line names no label: it goes on with the version line.
    const platform::Label& version = loader->VersionLabel();
    EXPECT_EQ(version.Bounds(), (platform::Rect{9, 9, 9, 9}));
    EXPECT_EQ(version.Font().name, "Other");
    EXPECT_EQ(version.Align(), platform::Alignment::Left);
  }
}

TEST_F(LoaderSkinTest, TheFirstFailureEndsTheReading) {
  // Only two lines: the built-in look stays.
  prog.Write("skin/loader.skin", "LOADER\r\nx\r\n");
  // This case has to come first: the later ones use the same window and give it the picture's
  // size.
  LoadLoaderSkin(*loader);
  EXPECT_EQ(loader->Window()->Width(), LoaderForm::kWidth);
  EXPECT_EQ(loader->Window()->Height(), LoaderForm::kHeight);

  // Unquoted dwver before any label line ends the reading; the picture stays.
  Load("V,5,6,70,80,1,2,3,12,\"A\",dwver,\"left\"\r\nS,1,2,30,40,0,0,0,8,\"A\",\"status\",\"left\"\r\n");
  EXPECT_EQ(loader->Window()->Width(), 300);
  EXPECT_EQ(loader->VersionLabel().Bounds(), (platform::Rect{328, 4, 85, 17}));
  EXPECT_EQ(loader->StatusLabel().Bounds(), (platform::Rect{4, 151, 409, 17}));

  // A colour that is not a number stops after placing the label.
  Load("S,1,2,30,40,red,0,0,8,\"A\",\"status\",\"left\"\r\nV,5,6,7,8,0,0,0,8,\"A\",\"dwver\",\"left\"\r\n");
  EXPECT_EQ(loader->StatusLabel().Bounds(), (platform::Rect{1, 2, 30, 40}));
  EXPECT_EQ(loader->VersionLabel().Bounds(), (platform::Rect{328, 4, 85, 17}));
}

TEST_F(LoaderSkinTest, AMissingPictureKeepsTheBuiltInLook) {
  // The label line is well formed, yet the missing picture ends the reading before it, so the
  // labels keep their places and fonts too.
  prog.Write("skin/loader.skin", "LOADER\r\nx\r\nnone.bmp\r\nS,1,2,30,40,0,0,0,8,\"A\",\"status\",\"left\"\r\n");
  LoadLoaderSkin(*loader);
  EXPECT_EQ(loader->Window()->Width(), LoaderForm::kWidth);
  EXPECT_EQ(loader->StatusLabel().Bounds(), (platform::Rect{4, 151, 409, 17}));
  EXPECT_EQ(loader->StatusLabel().Font().size, 8.25);
  EXPECT_EQ(loader->VersionLabel().Font().charset, 161);
}

}  // namespace
}  // namespace dw
