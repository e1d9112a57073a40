// The RDS values as the radio reads them: the station's bytes as text, the
// programme-type tables with RDS.ini and RBDS.ini, the decoder read on the
// simulated tuner's group stream, records that end early, the USB radio's
// trimmed name and text, and the station logos.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "command/ScreenWordsFixture.h"
#include "platform/loop/EventLoop.h"
#include "radio/ProgrammeTypes.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "radio/RdsCharacters.h"
#include "radio/RdsDecoder.h"
#include "radio/RdsValues.h"
#include "radio/Tuning.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "shell/Text.h"

namespace dw::test {
namespace rdsvalues {

using ::testing::ElementsAre;

// DecodeUtf8At moves i past the character it has read, which is why the loop has no step of its
// own. The first sequence that does not decode ends the check with false; an empty string counts
// as valid.
bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();)
    if (!text::DecodeUtf8At(s, i)) return false;
  return true;
}

// ---- The station's characters ----

TEST(RdsCharacters, EveryByteIsOneCharacterOfValidText) {
  struct Case {
    uint8_t byte;
    const char* shown;
  };
  // Three kinds of byte are covered: printable ASCII that stands for itself, codes from 0x80 up
  // that have their own place in the RDS character set, and bytes without a visible character
  // (0x00, 0x0D, 0x7F, 0xFF), which show as a blank.
  const Case cases[] = {
      {'A', "A"},     {' ', " "},     {'~', "~"},     {0x00, " "}, {0x0D, " "}, {0x7F, " "},
      {0x80, "á"},    {0x8A, "Ñ"},    {0x91, "ä"},    {0x97, "ö"}, {0x99, "ü"}, {0x8D, "β"},
      {0xA9, "€"},    {0xAA, "£"},    {0xBB, "°"},    {0xC9, "Ù"}, {0xD7, "Ö"}, {0xE2, "Æ"},
      {0xF7, "ø"},    {0xFF, " "},
  };
  // int{} makes a failure print the byte's number; a plain uint8_t would be streamed as a
  // character.
  for (const Case& c : cases) EXPECT_EQ(RdsCharacter(c.byte), c.shown) << "byte " << int{c.byte};

  // All byte values go through in one string. 256 characters out of 256 bytes means that no byte
  // is dropped and none becomes two characters, although many take more than one byte in UTF-8.
  std::vector<uint8_t> all(256);
  for (size_t b = 0; b < all.size(); ++b) all[b] = static_cast<uint8_t>(b);
  const std::string shown = RdsBytesToUtf8(all);
  EXPECT_TRUE(ValidUtf8(shown));
  EXPECT_EQ(text::CharCount(shown), 256u);
  EXPECT_EQ(shown.find('\0'), std::string::npos) << "a zero byte would cut a label or a bus answer";
}

TEST(RdsCharacters, AHostileNameAndTextKeepTheirLength) {
  // Zeros at the start and in the middle must not end the name, so the conversion has to go by the
  // vector's length: 8 bytes in, 8 characters out.
  const std::vector<uint8_t> ps = {0x00, 0x80, 0xFF, 'A', 0x00, 0xC0, 0x9F, 0xFE};
  const std::string name = RdsBytesToUtf8(ps);
  EXPECT_TRUE(ValidUtf8(name));
  EXPECT_EQ(text::CharCount(name), 8u);
  const std::string rt = RdsBytesToUtf8(std::vector<uint8_t>(64, 0xFF));
  EXPECT_TRUE(ValidUtf8(rt));
  EXPECT_EQ(text::CharCount(rt), 64u);
}

// ---- Programme-type names ----

TEST(ProgrammeTypeTables, TheTwoTablesDifferWhereTheContinentsDo) {
  // The argument picks the table: false gives the European names, true the North American ones.
  // Code 0 is empty in both.
  const ProgrammeTypeNames rds = DefaultProgrammeTypeNames(false);
  const ProgrammeTypeNames rbds = DefaultProgrammeTypeNames(true);
  EXPECT_EQ(rds[0], "");
  EXPECT_EQ(rbds[0], "");
  EXPECT_EQ(rds[1], "News");
  EXPECT_EQ(rds[10], "Pop music");
  EXPECT_EQ(rds[18], "Children\u2019s programmes");
  EXPECT_EQ(rds[31], "Alarm");
  EXPECT_EQ(rbds[10], "Country music");
  EXPECT_EQ(rbds[29], "Weather");
  for (size_t code = 24; code <= 28; ++code) EXPECT_EQ(rbds[code], "") << code;
  // Adding a bool counts the codes that have a name. The North American table leaves 24 to 28
  // empty, so 31 - 5 = 26 remain.
  size_t rdsNamed = 0, rbdsNamed = 0;
  for (size_t code = 1; code < 32; ++code) {
    rdsNamed += !rds[code].empty();
    rbdsNamed += !rbds[code].empty();
  }
  EXPECT_EQ(rdsNamed, 31u);
  EXPECT_EQ(rbdsNamed, 26u);
}

TEST(ProgrammeTypeTables, TheReplacementFileRenamesByKeyAndStopsAtALineWithoutEquals) {
  struct Case {
    const char* label;
    bool rbds;
    const char* file;
    size_t code;
    const char* name;
    size_t stoppedAt;
  };
  // "#sport=x" needs no comment syntax: it holds a '=', so the reading goes on, and "#sport" is
  // simply no known key. The name is what lies between the first and the second '=', trimmed, so
  // "Neuigkeiten = alt" gives "Neuigkeiten".
  const Case cases[] = {
      {"a key renames its code", false, "news=Nachrichten\n#sport=x\n", 1, "Nachrichten", 0},
      {"a comment renames nothing", false, "news=Nachrichten\n#sport=x\n", 4, "Sport", 0},
      {"trimmed, any case, up to a second '='", false, "  NEWS  =  Neuigkeiten = alt \n", 1, "Neuigkeiten", 0},
      {"blank lines pass", false, "\r\n   \r\nfolk=Volksmusik\r\n", 28, "Volksmusik", 0},
      {"a line without '=' ends the reading", false, "jazz\npop=P\n", 10, "Pop music", 1},
      {"names before it stay", false, "rock=R\n\njazz\npop=P\n", 11, "R", 3},
      {"unknown keys are ignored", false, "polka=Polka\n", 10, "Pop music", 0},
      {"an empty name empties the code", false, "pop=\n", 10, "", 0},
      {"the North American keys", true, "country=Country\nnational=N\n", 10, "Country", 0},
      {"a European key names nothing there", true, "pop=P\n", 10, "Country music", 0},
      {"the apostrophe key", false, "childrens=Kinder\n", 18, "Kinder", 0},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh defaults, because the file is applied in place and a rename
    // would otherwise carry over into the next case.
    ProgrammeTypeNames names = DefaultProgrammeTypeNames(c.rbds);
    EXPECT_EQ(ApplyProgrammeTypeFile(names, c.rbds, c.file), c.stoppedAt) << c.label;
    EXPECT_EQ(names[c.code], c.name) << c.label;
  }
}

// ---- Through the program's own start ----

class RdsValuesTest : public ScreenWordsTest {
 protected:
  // The device and its station list are set before any test starts the radio. The first row's
  // fields come back in the tests below: frequency, signal, stereo, programme code, name, text,
  // type, TP, TA and the alternatives. The second row has blanks around its name and text, so that
  // trimming shows, and no alternatives.
  void SetUp() override {
    ScreenWordsTest::SetUp();
    InstallRadio();
    app().shell.radiodevice = "sim";
    dir.Write("radiosim.ini",
              "10110|90|1|0D3A|ALPHA FM|Hello road|10|1|0|10450;9990\n"
              "9470|40|0|D302|  BRAVO |  Some words  |4|0|1\n");
  }
  // The device is released while the base fixture is still whole, since the base's own TearDown
  // runs last.
  void TearDown() override {
    app().radio.Device.reset();
    ScreenWordsTest::TearDown();
  }
  RadioState& radio() { return app().radio; }
  // The back end started with its tuner on freq, as the radio screen does.
  SimulatedRadioDevice* Start(int16_t mode, int16_t freq) {
    // The mode has to stand before StartRadio runs: the tests use 2 for the RDS card with its
    // decoder and 7 for the USB radio.
    app().shell.radiomode = mode;
    dir.Write("rcache.ini", " " + std::to_string(freq) + " \r\n");
    bool taOnly = false;
    StartRadio(taOnly);
    RadioTune(freq, true);
    // The pointer is only borrowed, as radio().Device keeps the ownership. It is null if the start
    // made no simulated device, so callers assert on it before use.
    return dynamic_cast<SimulatedRadioDevice*>(radio().Device.get());
  }
  // The station's groups as the tuner sends them (name and text need two
  // passes before they count).
  void Receive(SimulatedRadioDevice& sim, int groups) {
    for (int g = 0; g < groups; ++g) sim.SendRdsGroup();
  }
};

TEST_F(RdsValuesTest, TheStartFillsTheNamesAndTheFileInTheConfigFolderReplacesThem) {
  dir.Write("RDS.ini", "news=Nachrichten\n#sport=x\n");
  dir.Write("RBDS.ini", "news=Headlines\n");
  InitRadioTables();
  EXPECT_EQ(radio().PTYNames[1], "Nachrichten");
  EXPECT_EQ(radio().PTYNames[4], "Sport");
  EXPECT_EQ(radio().PTYNames[0], "");
  // The tables are filled by InitRadioTables, not when the setting changes, so it has to run again
  // after the switch.
  app().shell.userbds = true;
  InitRadioTables();
  EXPECT_EQ(radio().PTYNames[1], "Headlines");
  // The European table names every code from 1 to 31. An empty code 26 therefore shows that the
  // second run replaced the whole table and did not lay RBDS.ini over the old names.
  EXPECT_EQ(radio().PTYNames[26], "");
}

TEST_F(RdsValuesTest, AFileThatStopsEarlyIsToldAndRandomBytesCostNothing) {
  dir.Write("rds.ini", "rock=R\njazz\npop=P\n");
  InitRadioTables();
  EXPECT_EQ(radio().PTYNames[11], "R") << "found without regard to case";
  EXPECT_EQ(radio().PTYNames[10], "Pop music");
  EXPECT_THAT(LogStarting("WARNING! RDS.ini"),
              ElementsAre("WARNING! RDS.ini: line 2 holds no \"=\"; the lines after it were not read"));

  // The fixed seed gives the same mebibyte of bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string bytes(1 << 20, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  dir.Write("rds.ini", bytes);
  InitRadioTables();
  const ProgrammeTypeNames defaults = DefaultProgrammeTypeNames(false);
  size_t kept = 0;
  // All 32 must equal the defaults, code 11 included, which the earlier file had renamed to "R":
  // the tables are built anew before a file is applied.
  for (size_t code = 0; code < 32; ++code) kept += radio().PTYNames[code] == defaults[code];
  EXPECT_EQ(kept, 32u) << "no line of random bytes names a key";
}

TEST_F(RdsValuesTest, TheRdsCardsDecoderFillsTheValuesFromTheStationsGroups) {
  InitRadioTables();
  SimulatedRadioDevice* sim = Start(2, 10110);
  ASSERT_NE(sim, nullptr);
  // A marker value: had the read stored an empty name while nothing was decoded, it would be gone.
  radio().RDSName = "before";
  ReadRDSDecoder();
  EXPECT_EQ(radio().RDSName, "before") << "nothing decoded yet: the values stay";
  Receive(*sim, 16);
  ReadRDSDecoder();
  EXPECT_EQ(radio().RDSName, "ALPHA FM");
  EXPECT_EQ(radio().RDSText, "Hello road") << "the 64 characters' padding trimmed, as other tuners give it";
  EXPECT_EQ(radio().RadioPTYText, "Pop music");
  EXPECT_TRUE(radio().RDSTP);
  EXPECT_FALSE(radio().RDSTAOn);
  EXPECT_EQ(radio().RDSPI, 0x0D3A);
  EXPECT_EQ(radio().RDSAFCount, 2);
  // Two alternatives make three entries, because the list is closed by a 0. That is why the
  // comparison below leaves out the last one.
  ASSERT_EQ(radio().RDSAFList.size(), 3u);
  EXPECT_THAT(std::vector<int16_t>(radio().RDSAFList.begin(), radio().RDSAFList.end() - 1),
              ::testing::UnorderedElementsAre(10450, 9990));
  // The scale runs backwards, with 0 for the strongest signal and 15 for none: 90 of 100 is 13.5
  // of 15, cut to 13, and 15 - 13 = 2.
  EXPECT_EQ(radio().RadioSignal, 2) << "signal 90 of 100: 15 - 13.5 cut to 13";
  EXPECT_EQ(radio().RDSErrorLevel, 0);
  GetRadioState();
  EXPECT_TRUE(radio().RadioStereo);

  // Another back end reads nothing from the decoder.
  app().shell.radiomode = 7;
  // The decoder still holds "ALPHA FM" at this point, so a read that did not look at the mode
  // would overwrite the marker.
  radio().RDSName = "kept";
  ReadRDSDecoder();
  EXPECT_EQ(radio().RDSName, "kept");
}

// A record is taken field by field, and a bad field ends it there: what came before is stored,
// what comes after keeps its old value. The three records share one radio state, so their order
// matters.
TEST_F(RdsValuesTest, ARecordEndsAtAnImpossibleTypeOrTooManyAlternatives) {
  InitRadioTables();
  RdsDecoderRecord good;
  good.ProgrammeType = 1;
  good.TP = true;
  good.AFCount = 1;
  // Hertz in the record, steps of 10 kHz in the radio's list: 104'500'000 becomes 10450.
  good.AF[0] = 104'500'000;
  // Above 0x7FFF on purpose: as a signed 16-bit value it is -28672.
  good.PI = 0x9000;
  good.PS = {'N', 'E', 'W', 'S', ' ', ' ', ' ', ' '};
  TakeRdsRecord(good);
  EXPECT_EQ(radio().RadioPTYText, "News");
  EXPECT_EQ(radio().RDSPI, static_cast<int16_t>(0x9000)) << "16-bit signed";
  EXPECT_THAT(radio().RDSAFList, ElementsAre(10450, 0));

  RdsDecoderRecord badType = good;
  // Types run from 0 to 31. The type is looked at first, so with 32 nothing of this record is
  // taken, neither TP nor the programme code.
  badType.ProgrammeType = 32;
  badType.TP = false;
  badType.PI = 0x1111;
  TakeRdsRecord(badType);
  EXPECT_EQ(radio().RadioPTYText, "News");
  EXPECT_TRUE(radio().RDSTP);
  EXPECT_EQ(radio().RDSPI, static_cast<int16_t>(0x9000));

  RdsDecoderRecord manyAlternatives = good;
  manyAlternatives.ProgrammeType = 4;
  // One more than the 25 alternatives a record can carry. Type 4 comes before the count and is
  // stored as "Sport"; the count itself and the programme code after it are not.
  manyAlternatives.AFCount = 26;
  manyAlternatives.PI = 0x2222;
  TakeRdsRecord(manyAlternatives);
  EXPECT_EQ(radio().RadioPTYText, "Sport") << "the fields before the count are taken";
  EXPECT_EQ(radio().RDSAFCount, 1);
  EXPECT_EQ(radio().RDSPI, static_cast<int16_t>(0x9000));
  EXPECT_EQ(radio().RDSName, "NEWS");

  // Right after a tune the code is known before any letter of the name or
  // the text: both read "", not blanks.
  RdsDecoderRecord codeOnly;
  codeOnly.PI = 0x3333;
  TakeRdsRecord(codeOnly);
  // The empty name replaces the "NEWS" left by the earlier records; a station without a name yet
  // must not show the previous one's.
  EXPECT_EQ(radio().RDSName, "");
  EXPECT_EQ(radio().RDSText, "");
}

TEST_F(RdsValuesTest, TheUsbRadiosNameAndTextAreTrimmedAndEmptyBeforeAnyData) {
  SimulatedRadioDevice* sim = Start(7, 9470);
  ASSERT_NE(sim, nullptr);
  EXPECT_EQ(GetRdsStationName(), "");
  EXPECT_EQ(GetRdsText(), "");
  Receive(*sim, 40);
  EXPECT_EQ(GetRdsStationName(), "BRAVO");
  EXPECT_EQ(GetRdsText(), "Some words");
  // The heartbeat stores them on every tick of the shown screen while the
  // USB radio plays.
  menu->Window().Show();
  platform.Loop().RunFor(std::chrono::milliseconds(300));
  EXPECT_EQ(radio().RDSName, "BRAVO");
  EXPECT_EQ(radio().RDSText, "Some words");
}

TEST_F(RdsValuesTest, TheLogoIsTheProgrammeCodesElseTheFrequencys) {
  dir.Write("RadioArt/&hd3a.GIF", "GIF89a");
  dir.Write("RadioArt/10110.gif", "GIF89a");
  // The code's file name is "&H" and the hexadecimal digits without leading zeros, found in any
  // letter case. Code 0 and the negative 0x9000 fall back to the frequency's logo, but the
  // positive 0x0D3B without a file gives no path, although 10110.gif exists.
  struct Case {
    int32_t pi;
    int32_t frequency;
    std::string path;
  };
  const Case cases[] = {
      {0x0D3A, 10110, dir / "RadioArt/&hd3a.GIF"},
      {0, 10110, dir / "RadioArt/10110.gif"},
      {static_cast<int16_t>(0x9000), 10110, dir / "RadioArt/10110.gif"},
      {0x0D3B, 10110, ""},
      {0, 9470, ""},
  };
  for (const Case& c : cases) {
    radio().RadioPI = static_cast<int16_t>(c.pi);
    EXPECT_EQ(GetRadioArtPath(c.frequency), c.path) << c.pi << " " << c.frequency;
  }
}

TEST_F(RdsValuesTest, TheLogoIsLookedUpOncePerStation) {
  dir.Write("RadioArt/10110.gif", "GIF89a");
  radio().RadioPI = 0;
  ASSERT_EQ(GetRadioArtPath(10110), dir / "RadioArt/10110.gif");
  // The same station again is not searched for on the disk.
  std::filesystem::remove(dir / "RadioArt/10110.gif");
  // The file is already gone, so this answer can only come from memory. The path is not checked
  // again while code and frequency stay the same.
  EXPECT_EQ(GetRadioArtPath(10110), dir / "RadioArt/10110.gif");
  // Another station is, and so is the first one when it comes back.
  dir.Write("RadioArt/9470.gif", "GIF89a");
  EXPECT_EQ(GetRadioArtPath(9470), dir / "RadioArt/9470.gif");
  // Only the last station is remembered. 9470 took the place of 10110, so this is a new search,
  // and it finds nothing.
  EXPECT_EQ(GetRadioArtPath(10110), "");
  radio().RadioPI = 0x0D3A;
  dir.Write("RadioArt/&HD3A.gif", "GIF89a");
  // The frequency is the same as in the call before, which gave "". The new programme code alone
  // makes it another station and starts a new search.
  EXPECT_EQ(GetRadioArtPath(10110), dir / "RadioArt/&HD3A.gif");
}

}  // namespace rdsvalues
}  // namespace dw::test
