// TV mode entered and left as the TV screen's show and the screen change
// call it: the music list parked and given back byte for byte, the channel
// kept in channels.ini, the player's switches, the TV sound line, and what
// is left to the log when a file is missing or wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "playback/tv/TvModeFixture.h"
#include "shell/App.h"
#include "support/ChildProcess.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

// Whether the calls hold want, in that order (others may come between).
bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& want) {
  auto at = calls.begin();
  for (const std::string& w : want) {
    at = std::find(at, calls.end(), w);
    if (at == calls.end()) return false;
    ++at;
  }
  return true;
}

TEST_F(TvModeTest, EnteringParksTheMusicListAndPlaysTheChannelLastWatched) {
  Folder().Write("tv/channels.ini", "2\r\n");
  TVEnter(*screen);

  EXPECT_EQ(Folder().Read("music.m3u"), MusicText());
  EXPECT_THAT(tv->Names(), ElementsAre("ch1.mp3", "ch2.mp3", "ch3.mp3"));
  EXPECT_EQ(tv->GetPlaylistPos(), 2);
  EXPECT_EQ(tv->Status(), "PLAYING");
  EXPECT_TRUE(InOrder(tv->calls, {"Shuffle off", "Repeat on", "ClearPlaylist", "SetPlaylistPos 2", "Play"}));
  EXPECT_TRUE(app().player.PlaylistStale);
  // The player's list file now holds the channels.
  EXPECT_THAT(Folder().Read("winamp.m3u"), HasSubstr("ch3.mp3"));
  EXPECT_EQ(LogCount("WARNING! TV: "), 0u);
}

TEST_F(TvModeTest, LeavingKeepsTheChannelAndGivesTheMusicBackWithItsPlaceAndSwitches) {
  TVEnter(*screen);
  Folder().Write("resume.ini", "2\r\n0\r\nFalse\r\nTrue\r\n");
  tv->calls.clear();
  LeaveAtRow(1);

  EXPECT_EQ(Folder().Read("tv/channels.ini"), "1\r\n");
  EXPECT_EQ(Folder().Read("winamp.m3u"), MusicText());
  EXPECT_FALSE(Exists(ParkedFile()));
  EXPECT_THAT(tv->Names(), ElementsAre("a.mp3", "b.mp3", "c.mp3"));
  EXPECT_EQ(tv->GetPlaylistPos(), 2);
  EXPECT_TRUE(InOrder(tv->calls, {"StopTrack", "ClearPlaylist", "SetPlaylistPos 2", "Shuffle on", "Repeat off"}));
  EXPECT_THAT(LogStarting("TVExit: "), ElementsAre("TVExit: STOPPED"));
  EXPECT_EQ(app().player.PlaylistPaths.size(), 3u);  // the titles were built again
  EXPECT_FALSE(app().player.PlaylistStale);

  // The next visit starts at the channel left.
  TVEnter(*screen);
  EXPECT_EQ(tv->GetPlaylistPos(), 1);
  EXPECT_EQ(Folder().Read("music.m3u"), MusicText());
}

TEST_F(TvModeTest, LeavingResumesMusicOrTheTrafficRadioAsTheSettingsAsk) {
  std::vector<std::string> neighbours;
  app().player.ScreenChange.CheckResume = [&] { neighbours.push_back("CheckResume"); };
  app().player.Sources.StartRadio = [&](bool ta) { neighbours.push_back(ta ? "StartRadio True" : "StartRadio False"); };
  struct Case {
    int16_t resumemusic;
    bool rdsTa, radioOn;
    std::vector<std::string> calls;
  };
  for (const Case& c : std::vector<Case>{{0, false, false, {}},
                                         {1, true, true, {}},
                                         {2, false, false, {"CheckResume"}},
                                         {2, true, false, {"CheckResume", "StartRadio True"}},
                                         {1, true, false, {"StartRadio True"}}}) {
    neighbours.clear();
    app().shell.resumemusic = c.resumemusic;
    app().startup.RDSTA = c.rdsTa;
    app().radio.RadioPowered = c.radioOn;
    TVEnter(*screen);
    TVExit(*screen);
    EXPECT_EQ(neighbours, c.calls) << "resumemusic " << c.resumemusic << " RDSTA " << c.rdsTa << " radio "
                                   << c.radioOn;
  }
}

TEST_F(TvModeTest, TheTvSoundLineIsUnmutedForTvAndMutedAfterOnlyWhenNeeded) {
  app().shell.tvline = 3;
  struct Case {
    const char* name;
    bool mutedBefore;
    bool entering;
    bool mutedAfter;
    bool written;
  };
  for (const Case& c : {Case{"muted on entry", true, true, false, true},
                        Case{"unmuted on entry", false, true, false, false},
                        Case{"unmuted on exit", false, false, true, true},
                        Case{"muted on exit", true, false, true, false}}) {
    OpenCard(FakeMixerBackend::WithSources(4, false));
    SetSourceMute(3, c.mutedBefore);
    card->writes.clear();
    if (c.entering) TVEnter(*screen);
    else TVExit(*screen);
    EXPECT_EQ(GetSourceMute(3), c.mutedAfter) << c.name;
    EXPECT_EQ(card->writes.empty(), !c.written) << c.name;
    EXPECT_EQ(card->lines[3].mute, c.mutedAfter ? 1 : 0) << c.name;
    CloseMixer();
  }
}

TEST_F(TvModeTest, WithoutAParkedMusicListLeavingRemovesTheTvList) {
  TVEnter(*screen);
  std::filesystem::remove(ParkedFile());
  LeaveAtRow(0);
  EXPECT_FALSE(Exists(Folder() / "winamp.m3u"));
  EXPECT_EQ(tv->GetPlaylistLength(), 0);
  EXPECT_THAT(LogStarting("TVExit: "), ElementsAre("TVExit: STOPPED"));
}

// A music.m3u found on entry is the music of a TV visit that never ended
// (power lost on the TV screen): moving the list file over it would lose it.
TEST_F(TvModeTest, AMusicListLeftByAnEarlierVisitIsKeptAndComesBack) {
  const std::string earlier = "#EXTM3U\r\n/music/kept.mp3\r\n";
  Folder().Write("music.m3u", earlier);
  TVEnter(*screen);
  EXPECT_EQ(Folder().Read("music.m3u"), earlier);
  EXPECT_EQ(LogCount("WARNING! TV: "), 1u);
  LeaveAtRow(0);
  EXPECT_EQ(Folder().Read("winamp.m3u"), earlier);
  EXPECT_THAT(tv->Names(), ElementsAre("kept.mp3"));
}

// The player's list file on another file system than the cache folder: the
// music goes back through a copy, never leaving the player without a list.
TEST_F(TvModeTest, TheMusicListComesBackAcrossFileSystems) {
  struct stat shm {}, here {};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(Folder().Path().c_str(), &here) != 0 || shm.st_dev == here.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  const std::string other = "/dev/shm/dwtest-tv-" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(other);
  app().shell.winamppath = other;
  TVEnter(*screen);
  EXPECT_EQ(Folder().Read("music.m3u"), MusicText());
  EXPECT_FALSE(Exists(other + "winamp.m3u.tmp"));
  LeaveAtRow(0);
  std::ifstream in(other + "winamp.m3u", std::ios::binary);
  const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, MusicText());
  EXPECT_FALSE(Exists(ParkedFile()));
  EXPECT_THAT(tv->Names(), ElementsAre("a.mp3", "b.mp3", "c.mp3"));
  std::filesystem::remove_all(other);
}

TEST_F(TvModeTest, AChannelFileThatCannotBeWrittenStaysAsItWas) {
  TVEnter(*screen);
  Folder().Write("tv/channels.ini", "2\r\n");
  ::chmod((Folder() / "tv").c_str(), 0555);
  const int code = RunInChild({.obeyFileModes = true}, [&] {
    LeaveAtRow(1);
    return 0;
  });
  ::chmod((Folder() / "tv").c_str(), 0755);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(Folder().Read("tv/channels.ini"), "2\r\n");
  const auto errors = LogStarting("ERROR: TV: ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("channels.ini"));
}

TEST_F(TvModeTest, TheChannelFileIsFoundInAnyLetterCase) {
  Folder().Write("tv/Channels.INI", "1\r\n");
  TVEnter(*screen);
  EXPECT_EQ(tv->GetPlaylistPos(), 1);
  LeaveAtRow(2);
  EXPECT_EQ(Folder().Read("tv/Channels.INI"), "2\r\n");
  EXPECT_FALSE(Exists(Folder() / "tv/channels.ini"));
}

struct ChannelFileCase {
  const char* name;
  std::optional<std::string> bytes;  // none: no channels.ini
  int32_t handedOver;                // what the player is given
  size_t warnings;
  // A file this many bytes long, all '7', made when the case runs: every
  // test process registers the cases, and most never run this one.
  size_t sevens = 0;
  std::optional<std::string> File() const { return sevens ? std::string(sevens, '7') : bytes; }
};

void PrintTo(const ChannelFileCase& c, std::ostream* os) { *os << c.name; }

class TvChannelFileTest : public TvModeTest, public ::testing::WithParamInterface<ChannelFileCase> {};

TEST_P(TvChannelFileTest, StartsAtTheChannelItNames) {
  const ChannelFileCase& c = GetParam();
  if (const auto bytes = c.File()) Folder().Write("tv/channels.ini", *bytes);
  TVEnter(*screen);
  EXPECT_TRUE(InOrder(tv->calls, {"ClearPlaylist", "SetPlaylistPos " + std::to_string(c.handedOver), "Play"}));
  // An index outside the list leaves the first channel selected.
  EXPECT_EQ(tv->GetPlaylistPos(), c.handedOver >= 0 && c.handedOver < 3 ? c.handedOver : 0);
  EXPECT_EQ(LogCount("WARNING! TV: "), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TvChannelFileTest,
    ::testing::Values(ChannelFileCase{"missing", std::nullopt, 0, 0}, ChannelFileCase{"empty", "", 0, 0},
                      ChannelFileCase{"one", "1", 1, 0}, ChannelFileCase{"with_blanks", "  2 \r\n", 2, 0},
                      ChannelFileCase{"not_a_number", "abc\r\n", 0, 1},
                      ChannelFileCase{"negative", "-5\r\n", -5, 0},
                      ChannelFileCase{"past_the_list", "7\r\n", 7, 0},
                      ChannelFileCase{"too_big_for_32_bits", "99999999999\r\n", 0, 1},
                      ChannelFileCase{"ten_megabytes", "", 0, 1, 10 << 20},
                      ChannelFileCase{"binary", std::string("\x00\xff\r\n", 4), 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TvModeTest, AMissingPresetsFolderLeavesAnEmptyListAndNoCrash) {
  app().shell.tvpresets = Folder() / "no-such-folder";
  TVEnter(*screen);
  EXPECT_EQ(tv->GetPlaylistLength(), 0);
  EXPECT_TRUE(InOrder(tv->calls, {"ClearPlaylist", "SetPlaylistPos 0"}));
  EXPECT_THAT(LogStarting("WARNING! TV: "), ElementsAre(HasSubstr("no-such-folder")));
  LeaveAtRow(0);
  EXPECT_EQ(Folder().Read("winamp.m3u"), MusicText());
  EXPECT_FALSE(Exists(Folder() / "no-such-folder"));
}

}  // namespace
}  // namespace dw::test
