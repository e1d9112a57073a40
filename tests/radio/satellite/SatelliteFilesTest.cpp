// The satellite cache and favourites files, written and read by the
// receivers' power-off and power-on in a profile's Config and Cache
// folders: the exact bytes, the log lines, the damaged and huge files, the
// favourites that stay deleted, and a write that fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "radio/satellite/SatelliteChannels.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "support/ChildProcess.h"
#include "support/SatelliteChannelFixture.h"

namespace dw::test {
namespace satellitefiles {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using namespace std::chrono_literals;

// Each test puts files in place, calls XMLoadIn, XMSaveOut or their SR twins, and then compares
// three things: the bytes on disk, the radio state and the texts in the debug log. The files are
// handled as raw bytes, so a changed line end or blank counts as a failure.
class SatelliteFilesTest : public SatelliteChannelTest {
 protected:
  // The base class comes first because dir is used right after it. The debug log is closed before
  // InitFileManager moves the folders, so that later lines go to the profile's own log, the one
  // ProfileLog reads.
  void SetUp() override {
    SatelliteChannelTest::SetUp();
    // A profile: the config and cache folders apart from the debug log.
    fs::create_directories(dir / "docs/Dashwright/Config");
    fs::create_directories(dir / "docs/Dashwright/Cache");
    fs::create_directories(dir / "prog");
    CloseDebugLog();
    InitFileManager(dir / "prog", dir / "docs");
  }

  // Binary mode keeps CR and LF exactly as given. The temporary stream is closed at the end of the
  // statement, so the bytes are on disk before the next load.
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so this cannot tell a missing file from
  // an empty one. Where that matters, the tests ask fs::exists.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The debug log's texts from the profile's log, without date stamps.
  static std::vector<std::string> ProfileLog(std::string_view prefix = {}) {
    std::vector<std::string> out;
    for (const std::string& line : text::SplitLines(ReadFile(LogFilePath("debug.txt")))) {
      // The stamp ends at the first colon followed by a blank. Searching from the end would be
      // wrong, because messages hold the same pair again, as in "XM---> XMSaveOut: End Sub". A
      // line without the pair is kept whole, and the prefix is compared after the cut.
      const size_t sep = line.find(": ");
      std::string textOnly = sep == std::string::npos ? line : line.substr(sep + 2);
      if (textOnly.starts_with(prefix)) out.push_back(std::move(textOnly));
    }
    return out;
  }
  // The log is closed before its file is removed, so that the next message starts a new file
  // instead of going to a handle on the deleted one.
  static void ClearProfileLog() {
    CloseDebugLog();
    fs::remove(LogFilePath("debug.txt"));
  }
  // Directory order is unspecified, so an ordered comparison of the result only holds for a folder
  // with a single entry, as in the tests here.
  static std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
  }
};

// ---- The channel cache ----

TEST_F(SatelliteFilesTest, SavingWritesTheLastChannelAndEachEntrysThreeLines) {
  RadioState& r = radio();
  // Entry 0 describes the tuned channel and is not part of the line-up: "Tuned" must not appear in
  // the file. The line-up starts at index 1, and the fourth and fifth fields of its entries are
  // not saved either.
  r.XMChannels = {{12, "Tuned", "x", "A", "T"}, {1, "Channel 1", "Preview", "A", "T"}, {12, "Channel 12", "News", "B", "U"}};
  r.XMCurrentTunedChannel = 12;
  XMSaveOut();
  EXPECT_EQ(ReadFile(CachePath("xmcache.ini")),
            "12\r\n 1 \r\nChannel 1\r\nPreview\r\n 12 \r\nChannel 12\r\nNews\r\n");
  EXPECT_THAT(ProfileLog("XM---> "), ElementsAre("XM---> XMSaveOut: xmcache.ini, XMCurrentTunedChannel=12",
                                                 "XM---> XMSaveOut: End Sub"));

  // Nothing tuned since power-up: the last channel it was loaded with; a
  // negative number prints its sign where the blank stands.
  ClearProfileLog();
  r.XMCurrentTunedChannel = 0;
  r.XMLastChannel = 33;
  r.XMChannels = {ChannelInfo{}, {-5, "Minus", "Odd", "", ""}};
  XMSaveOut();
  EXPECT_EQ(ReadFile(CachePath("xmcache.ini")), "33\r\n-5 \r\nMinus\r\nOdd\r\n");
  // The log names the variable the number came from, so the fallback shows: XMLastChannel=33 here,
  // XMCurrentTunedChannel=12 in the save above.
  EXPECT_THAT(ProfileLog("XM---> "),
              ElementsAre("XM---> XMSaveOut: xmcache.ini, XMLastChannel=33", "XM---> XMSaveOut: End Sub"));

  // Sirius: its own file and words.
  ClearProfileLog();
  r.SRChannels = {ChannelInfo{}, {184, "Preview", "Info", "", ""}};
  r.SRCurrentTunedChannel = 184;
  SRSaveOut();
  // The file name is all lower case, although the log line below spells it SRcache.ini. The two
  // spellings are checked separately.
  EXPECT_EQ(ReadFile(CachePath("srcache.ini")), "184\r\n 184 \r\nPreview\r\nInfo\r\n");
  EXPECT_THAT(ProfileLog("SR---> "), ElementsAre("SR---> SRSaveOut: SRcache.ini, SRCurrentTunedChannel=184",
                                                 "SR---> SRSaveOut: End Sub"));
}

TEST_F(SatelliteFilesTest, LoadingReadsTheLineupOnlyWithTheCacheSettingOn) {
  WriteFile(CachePath("xmcache.ini"), "12\r\n 1 \r\nChannel 1\r\nPreview\r\n 12 \r\nChannel 12\r\nNews\r\n");
  for (const bool useCache : {true, false}) {
    SCOPED_TRACE(useCache ? "xmusecache on" : "xmusecache off");
    ClearProfileLog();
    app().shell.xmusecache = useCache;
    // Two stale entries, so that the load has to blank entry 0 as well as drop the old line-up,
    // with the setting on or off.
    radio().XMChannels = {{9, "stale", "", "", ""}, {9, "stale", "", "", ""}};
    XMLoadIn();
    EXPECT_EQ(radio().XMLastChannel, 12);
    if (useCache) {
      EXPECT_THAT(radio().XMChannels, ElementsAre(ChannelInfo{}, ChannelInfo{1, "Channel 1", "Preview", "", ""},
                                                  ChannelInfo{12, "Channel 12", "News", "", ""}));
      // The logged number leaves out the blank entry 0: two stations are told while the vector
      // holds three elements.
      EXPECT_THAT(ProfileLog("XM---> "),
                  ElementsAre("XM---> XMLoadIn: xmcache.ini, XMLastChannel=12",
                              "XM---> XMLoadIn: xmcache.ini, Cache Loaded, Number of stations=2",
                              "XM---> XMLoadIn: Completed"));
    } else {
      EXPECT_THAT(radio().XMChannels, ElementsAre(ChannelInfo{}));
      EXPECT_THAT(ProfileLog("XM---> "), ElementsAre("XM---> XMLoadIn: xmcache.ini, XMLastChannel=12",
                                                     "XM---> XMLoadIn: Completed"));
    }
  }
}

TEST_F(SatelliteFilesTest, TheFirstLineGivesTheLastChannelOrOne) {
  struct Case {
    const char* file;
    int32_t last;
    bool warned;
  };
  // There are two ways to end at 1. An empty first line or a 0 is warned about; text without a
  // number, or one beyond 16 bits such as 70000, gives 1 silently. In the third case the 5 further
  // down is not taken instead. Negative numbers pass, "&H10" is read as hexadecimal 16, and a line
  // may end in CR, LF, both or nothing.
  const Case cases[] = {
      {"", 1, true},       {"0\r\n", 1, true},   {"\r\n 5 \r\nFive\r\n", 1, true}, {"abc\r\n", 1, false},
      {"70000\r\n", 1, false}, {" 12 \r\n", 12, false}, {"-3\n", -3, false},             {"7", 7, false},
      {"&H10\r", 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
    ClearProfileLog();
    WriteFile(CachePath("xmcache.ini"), c.file);
    XMLoadIn();
    EXPECT_EQ(radio().XMLastChannel, c.last);
    EXPECT_EQ(ProfileLog("XM---> XMLoadIn: Warning-> ").size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_THAT(ProfileLog("XM---> XMLoadIn: Warning-> "),
                  ElementsAre("XM---> XMLoadIn: Warning-> XMLastChannel lost, set XMLastChannel = 1"));
    }
  }
}

TEST_F(SatelliteFilesTest, ADamagedCacheRealignsOnTheNextNumber) {
  app().shell.xmusecache = true;
  WriteFile(CachePath("xmcache.ini"),
            "5\r\n"
            "Name A\r\n"          // a name where a number belongs: passed over
            "\r\n"                // an empty line: passed over
            "70000\r\n"           // beyond 16 bits: passed over
            " 7 \r\nSeven\r\nJazz\r\n"
            " 8.6 \r\nNine\r\n"   // rounded; the file ends before its category
            );
  XMLoadIn();
  EXPECT_THAT(radio().XMChannels, ElementsAre(ChannelInfo{}, ChannelInfo{7, "Seven", "Jazz", "", ""},
                                              ChannelInfo{9, "Nine", "", "", ""}));
}

TEST_F(SatelliteFilesTest, ChannelZeroIsSavedButNotLoadedBack) {
  app().shell.xmusecache = true;
  // Its name reads as a number: it must not turn into a channel of its own.
  radio().XMChannels = {ChannelInfo{}, {0, "7", "8", "", ""}, {3, "Three", "Pop", "", ""}};
  radio().XMCurrentTunedChannel = 3;
  XMSaveOut();
  EXPECT_EQ(ReadFile(CachePath("xmcache.ini")), "3\r\n 0 \r\n7\r\n8\r\n 3 \r\nThree\r\nPop\r\n");
  // The three lines of channel 0 have to be passed over together. If only its number were skipped,
  // "7" would become a channel named "8" with " 3 " as its category, and the real channel 3 would
  // be lost.
  XMLoadIn();
  EXPECT_THAT(radio().XMChannels, ElementsAre(ChannelInfo{}, ChannelInfo{3, "Three", "Pop", "", ""}));
}

TEST_F(SatelliteFilesTest, AMissingCacheIsToldAndMadeAtPowerOff) {
  for (const bool sirius : {false, true}) {
    SCOPED_TRACE(sirius ? "Sirius" : "XM");
    ClearProfileLog();
    sirius ? SRLoadIn() : XMLoadIn();
    EXPECT_EQ(sirius ? radio().SRLastChannel : radio().XMLastChannel, 1);
    if (sirius)
      EXPECT_THAT(ProfileLog("SR---> "),
                  ElementsAre("SR---> SRLoadIn: no SRcache.ini file found, will try to create one on exit",
                              "SR---> SRLoadIn: Completed"));
    else
      EXPECT_THAT(ProfileLog("XM---> "),
                  ElementsAre("XM---> XMLoadIn: no xmcache.ini file found, will try to create one on exit",
                              "XM---> XMLoadIn: Completed"));
    sirius ? SRSaveOut() : XMSaveOut();
    EXPECT_EQ(ReadFile(CachePath(sirius ? "srcache.ini" : "xmcache.ini")), "1\r\n");
  }
}

TEST_F(SatelliteFilesTest, TextsAreReadAsUtf8OrWindows1252AndWrittenOnOneLine) {
  app().shell.xmusecache = true;
  // A lone E9 byte is not valid UTF-8, so that name is read as Windows-1252 and held as C3 A9.
  // "K\xc3\xb6ln" is valid and stays as it is, which shows that one file may mix both encodings.
  // The line ends are mixed on purpose too.
  WriteFile(CachePath("xmcache.ini"), "4\r 4 \rCaf\xe9\rPop\n 5 \nK\xc3\xb6ln\r\nTalk");
  XMLoadIn();
  EXPECT_THAT(radio().XMChannels, ElementsAre(ChannelInfo{}, ChannelInfo{4, "Caf\xc3\xa9", "Pop", "", ""},
                                              ChannelInfo{5, "K\xc3\xb6ln", "Talk", "", ""}));
  // On saving, each CR and each LF becomes one blank, so CR LF leaves two: "Two  Lines". Written
  // as they are, the breaks would add lines to the file and push the following entries out of
  // their groups of three.
  radio().XMChannels.push_back(ChannelInfo{6, "Two\r\nLines", "A\nB", "", ""});
  radio().XMFavs = {"0", "Bad\r\nList,006"};
  XMSaveOut();
  EXPECT_EQ(ReadFile(CachePath("xmcache.ini")),
            "4\r\n 4 \r\nCaf\xc3\xa9\r\nPop\r\n 5 \r\nK\xc3\xb6ln\r\nTalk\r\n 6 \r\nTwo  Lines\r\nA B\r\n");
  EXPECT_EQ(ReadFile(ConfigPath("xmfavs.ini")), "0\r\nBad  List,006\r\n");
}

// ---- The favourites file ----

TEST_F(SatelliteFilesTest, FavouritesLoadWithTheirChannelFieldsSorted) {
  struct Case {
    const char* file;
    std::vector<std::string> favs;
  };
  // Element 0 is the file's first line and is not checked against the lists: "3" loads without
  // any. In each list the name keeps its place and only the fields after it are sorted, so
  // 047,005,012 becomes 005,012,047. An empty file loads as "0".
  const Case cases[] = {
      {"2\r\nJazz,047,005,012\r\nRock,047\r\nEmpty\r\n", {"2", "Jazz,005,012,047", "Rock,047", "Empty"}},
      {"1\nMix,b,A,c\n", {"1", "Mix,A,b,c"}},
      {"0\r\n", {"0"}},
      {"", {"0"}},
      {"3", {"3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
    WriteFile(ConfigPath("xmfavs.ini"), c.file);
    // Stale favourites show that each load replaces what was there, even when the file is empty.
    radio().XMFavs = {"9", "stale"};
    XMLoadIn();
    EXPECT_THAT(radio().XMFavs, ElementsAreArray(c.favs));
  }
  fs::remove(ConfigPath("xmfavs.ini"));
  XMLoadIn();
  EXPECT_THAT(radio().XMFavs, ElementsAre("0"));
}

TEST_F(SatelliteFilesTest, FavouritesAreWrittenOnlyWhenListsStoodThere) {
  const std::string favs = ConfigPath("xmfavs.ini");
  // No list ever, file missing: none is made.
  XMLoadIn();
  XMSaveOut();
  EXPECT_FALSE(fs::exists(favs));

  // A file without lists and none made: not touched, bytes or time.
  WriteFile(favs, "0\n");
  // The time is set back an hour, so that a rewrite would show even if it fell within the clock's
  // resolution. The bare LF helps as well, since a save would write CR LF.
  const auto stamp = fs::last_write_time(favs) - 1h;
  fs::last_write_time(favs, stamp);
  XMLoadIn();
  XMSaveOut();
  EXPECT_EQ(ReadFile(favs), "0\n");
  EXPECT_EQ(fs::last_write_time(favs), stamp);

  // Lists: every line, whole.
  radio().XMFavs = {"2", "Jazz,005,047", "Rock"};
  XMSaveOut();
  EXPECT_EQ(ReadFile(favs), "2\r\nJazz,005,047\r\nRock\r\n");

  // The only list deleted: line 1 alone, and it stays gone after the next
  // power cycle.
  WriteFile(favs, "1\r\nJazz,005\r\n");
  XMLoadIn();
  ASSERT_THAT(radio().XMFavs, ElementsAre("1", "Jazz,005"));
  // XMFavs now looks just like the untouched case above; the difference is that the file held a
  // list. If the save skipped this one too, "Jazz" would be back at the next load.
  radio().XMFavs = {"0"};
  XMSaveOut();
  EXPECT_EQ(ReadFile(favs), "0\r\n");
  XMLoadIn();
  EXPECT_THAT(radio().XMFavs, ElementsAre("0"));
}

// ---- Bounds and failures ----

TEST_F(SatelliteFilesTest, HugeFilesStopAtTheirCapsWithOneWarningEach) {
  app().shell.xmusecache = true;
  {
    std::ofstream out(CachePath("xmcache.ini"), std::ios::binary);
    std::string lines;
    // 524,288 lines of two bytes make 1 MiB, written 50 times over. At three lines to a channel
    // that is more than 8 million entries, far beyond the cap.
    for (int i = 0; i < (1 << 19); ++i) lines += "7\n";
    for (int mb = 0; mb < 50; ++mb) out << lines;
  }
  {
    std::ofstream out(ConfigPath("xmfavs.ini"), std::ios::binary);
    out << "1\r\n";
    for (int i = 0; i < 40000; ++i) out << "List " << i << ",005\r\n";
  }
  XMLoadIn();
  // 32767 channels and the blank entry 0. The favourites come to the same size, with their first
  // line as element 0.
  EXPECT_EQ(radio().XMChannels.size(), 32768u);
  EXPECT_EQ(radio().XMFavs.size(), 32768u);
  // The order matters to ElementsAre: the favourites' warning comes before the cache's.
  EXPECT_THAT(ProfileLog("WARNING! "),
              ElementsAre("WARNING! XMLoadIn: xmfavs.ini holds more than 32767 favourites lists; the rest is not read",
                          "WARNING! XMLoadIn: xmcache.ini holds more than 32767 channels; the rest is not read"));
}

TEST_F(SatelliteFilesTest, LongLinesAreCutWithOneWarningPerFile) {
  app().shell.xmusecache = true;
  const std::string longName = std::string(70000, 'n');
  // A cut inside a two-byte character drops the whole character.
  const std::string longUtf8 = std::string(65535, 'u') + "\xc3\xa9" + "tail";
  WriteFile(CachePath("xmcache.ini"), "5\r\n 5 \r\n" + longName + "\r\n" + longUtf8 + "\r\n 6 \r\nSix\r\nPop\r\n");
  XMLoadIn();
  ASSERT_THAT(radio().XMChannels, SizeIs(3));
  EXPECT_EQ(radio().XMChannels[1].Name, std::string(65536, 'n'));
  EXPECT_EQ(radio().XMChannels[1].Category, std::string(65535, 'u'));
  EXPECT_EQ(radio().XMChannels[2], (ChannelInfo{6, "Six", "Pop", "", ""}));
  EXPECT_THAT(ProfileLog("WARNING! "),
              ElementsAre("WARNING! XMLoadIn: xmcache.ini line 3 is longer than 65536 bytes; only its start is read"));
}

// Run as an ordinary user would, whom a folder's mode stops.
TEST_F(SatelliteFilesTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  const std::string cache = CachePath("xmcache.ini");
  const std::string favs = ConfigPath("xmfavs.ini");
  WriteFile(cache, "5\r\n 5 \r\nOld\r\nOld\r\n");
  WriteFile(favs, "1\r\nOld,005\r\n");
  radio().XMChannels = {ChannelInfo{}, {9, "New", "New", "", ""}};
  radio().XMFavs = {"1", "New,009"};
  radio().XMCurrentTunedChannel = 9;
  const std::string cacheFolder = dir / "docs/Dashwright/Cache";
  const std::string configFolder = dir / "docs/Dashwright/Config";
  // Read and execute without write: the files can still be opened, but nothing can be created,
  // renamed or removed in the folder.
  fs::permissions(cacheFolder, fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(configFolder, fs::perms::owner_read | fs::perms::owner_exec);
  const int code = RunInChild({.obeyFileModes = true}, [] {
    XMSaveOut();
    return 0;
  });
  // The modes are put back before the first check that can leave the test, so the folders can be
  // written and cleaned up again whatever the outcome.
  fs::permissions(cacheFolder, fs::perms::owner_all);
  fs::permissions(configFolder, fs::perms::owner_all);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(cache), "5\r\n 5 \r\nOld\r\nOld\r\n");
  EXPECT_EQ(ReadFile(favs), "1\r\nOld,005\r\n");
  EXPECT_THAT(FolderNames(cacheFolder), ElementsAre("xmcache.ini")) << "no temporary copy left";
  EXPECT_THAT(FolderNames(configFolder), ElementsAre("xmfavs.ini"));
  const std::vector<std::string> errors = ProfileLog("ERROR: ");
  // The favourites' failure does not stop the cache from being tried: both errors are logged,
  // favourites first, and the save still reaches its "End Sub" line.
  ASSERT_THAT(errors, SizeIs(2));
  EXPECT_TRUE(errors[0].starts_with("ERROR: XMSaveOut: xmfavs.ini was not written (")) << errors[0];
  EXPECT_TRUE(errors[1].starts_with("ERROR: XMSaveOut: xmcache.ini was not written (")) << errors[1];
  EXPECT_THAT(ProfileLog("XM---> "), ElementsAre("XM---> XMSaveOut: xmcache.ini, XMCurrentTunedChannel=9",
                                                 "XM---> XMSaveOut: End Sub"));
}

// The real power cycle on the simulated Sirius receiver: the line-up
// fetched, saved at power-off into the cache folder, read back at the
// next power-on.
TEST_F(SatelliteFilesTest, ThePowerCycleKeepsTheLineupInTheCache) {
  // Without this setting the second power-on would read only the last channel from the file and
  // leave the line-up empty.
  app().shell.srusecache = true;
  SRPowerON();
  RunFor(3s);
  ASSERT_TRUE(radio().SRLineupComplete);
  SRPowerOFF();
  const std::string saved = ReadFile(CachePath("srcache.ini"));
  EXPECT_TRUE(saved.starts_with("1\r\n 1 \r\nChannel 1\r\nPop\r\n 2 \r\nChannel 2\r\nRock\r\n")) << saved;
  ClearProfileLog();
  SRPowerON();
  EXPECT_THAT(ProfileLog("SR---> SRLoadIn: SRcache.ini, Cache"),
              ElementsAre("SR---> SRLoadIn: SRcache.ini, Cache Loaded, Number of SRStations=30"));
  // 30 stations and the blank entry 0. No RunFor follows the second power-on, so the count is
  // taken straight after it, without the three seconds the first fetch was given.
  EXPECT_EQ(radio().SRChannels.size(), 31u);
}

}  // namespace satellitefiles
}  // namespace dw::test
