// The resume state: resume.ini written from the player and the switches,
// and read back at start-up to continue the music (or bring back a radio
// source), with the wait for the player on the fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "playback/FakePlayer.h"
#include "playback/PlaylistFixture.h"
#include "playback/Resume.h"
#include "playback/ResumeHooks.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/SettingsReader.h"
#include "shell/Text.h"
#include "startup/StartupHooks.h"
#include "support/ChildProcess.h"
#include "support/TextCount.h"

namespace dw::test {
namespace {

using Calls = std::vector<std::string>;
using namespace std::chrono_literals;


// The fake adapter, recording the calls that change it, with the fake
// clock's time of the seek; it can report no position at all for a while.
class ResumePlayer : public FakePlayer {
 public:
  // Three entries go to the base as 2 and are named entry0 to entry2. Each lasts 600000 ms, so
  // places such as 35000 or 61000 lie well inside a track.
  ResumePlayer(int32_t entries, platform::FakeClock& clock) : FakePlayer(entries - 1), clock_(clock) {
    for (int32_t i = 0; i < entries; ++i) lengths["/fake/entry" + std::to_string(i) + ".mp3"] = 600'000;
    // Qualified, because the plain call would run the override below and leave an entry in `calls`
    // before a test has begun.
    FakePlayer::SetPlaylistPos(0);
  }

  // The changing calls as text, in order, so a test can compare the whole sequence and not just
  // the end state.
  Calls calls;
  // GetTrackPosition answers 0 until this long after Play; nullopt: as the
  // fake player (0 while nothing has passed).
  std::optional<std::chrono::milliseconds> positionAfter;
  // Empty until the first seek. From then on GetTrackPosition gives the fake's real position
  // again, even when positionAfter is set.
  std::optional<platform::SteadyTime> seekAt;
  platform::SteadyTime playAt{};
  // GetResumeData answers these, so its use can be told from the others.
  std::optional<std::pair<int32_t, int32_t>> resumeData;

  // This and the next four overrides note the call and then pass it on, so the fake's state stays
  // true. Setting up through FakePlayer:: leaves no note.
  void SetPlaylistPos(int32_t i) override {
    calls.push_back("SetPlaylistPos(" + std::to_string(i) + ")");
    FakePlayer::SetPlaylistPos(i);
  }
  void SetVolume(int32_t v) override {
    calls.push_back("SetVolume(" + std::to_string(v) + ")");
    FakePlayer::SetVolume(v);
  }
  void Play() override {
    calls.push_back("Play");
    playAt = clock_.Now();
    FakePlayer::Play();
  }
  void Pause() override {
    calls.push_back("Pause");
    FakePlayer::Pause();
  }
  void SetTrackPosition(int32_t ms) override {
    calls.push_back("SetTrackPosition(" + std::to_string(ms) + ")");
    seekAt = clock_.Now();
    FakePlayer::SetTrackPosition(ms);
  }
  int32_t GetTrackPosition() override {
    // With 300 ms set, the answer is 0 until 300 ms after Play and then 1, the smallest position
    // that shows the player has started. A pause makes no difference to it.
    if (positionAfter && !seekAt) return clock_.Now() - playAt >= *positionAfter ? 1 : 0;
    return FakePlayer::GetTrackPosition();
  }
  void GetResumeData(int32_t& index, int32_t& position) override {
    if (!resumeData) return FakePlayer::GetResumeData(index, position);
    index = resumeData->first;
    position = resumeData->second;
  }

 private:
  // Held by reference, so the clock has to outlive the player.
  platform::FakeClock& clock_;
};

class ResumeIni : public PlaylistTest {
 protected:
  void SetUp() override {
    PlaylistTest::SetUp();
    // The hooks are shared by the whole program, so they are put back to their defaults before
    // three of them are replaced by ones that note their call in radioCalls.
    ResetResumeHooks();
    resumeHooks().StartRadio = [this](bool ta) { radioCalls.push_back(ta ? "StartRadio(True)" : "StartRadio(False)"); };
    resumeHooks().XMActive = [this] { radioCalls.push_back("XMActive"); };
    resumeHooks().SRActive = [this] { radioCalls.push_back("SRActive"); };
  }
  void TearDown() override {
    // The replaced hooks hold `this`; left in place, they would reach into a fixture that is gone.
    ResetResumeHooks();
    PlaylistTest::TearDown();
  }

  // The app shares ownership of the player, so the reference is good until the next MakePlayer
  // puts another in its place. Loops therefore fetch a new one for each case.
  ResumePlayer& MakePlayer(int32_t entries = 3) {
    auto player = std::make_shared<ResumePlayer>(entries, platform.Clock());
    app().player.Player = player;
    return *player;
  }
  std::string ResumeFile() const { return CachePath("resume.ini"); }
  bool ResumeFileExists() const { return std::filesystem::exists(ResumeFile()); }
  void WriteResume(const std::string& bytes) { dir.Write(ResumeFile(), bytes); }
  std::vector<std::string> ResumeLines() const { return text::SplitLines(dir.Read(ResumeFile())); }
  // The log lines that mention CheckResume.
  std::vector<std::string> CheckResumeLog() const {
    // Each line is cut to start at "CheckResume", so whatever the log puts before the message does
    // not matter to the comparison.
    std::vector<std::string> lines;
    for (const std::string& line : text::SplitLines(Log()))
      if (const size_t at = line.find("CheckResume"); at != std::string::npos) lines.push_back(line.substr(at));
    return lines;
  }

  Calls radioCalls;
};

// ---- SaveResume ----

TEST_F(ResumeIni, LinesOneAndTwoComeFromThePlayerByTheWayAsked) {
  enum class State { Playing, Paused, Stopped };
  // keepPosition and fromAdapter are SaveResume's two arguments. Lines one and two are the entry's
  // index and its place in milliseconds, where a minus sign means paused and an index of -1 means
  // nothing was playing.
  struct Case {
    const char* name;
    State state;
    bool keepPosition, fromAdapter;
    std::optional<std::string> oldFile;
    std::string line1, line2;
  } cases[] = {
      {"playing", State::Playing, false, false, {}, "1", "35000"},
      {"paused", State::Paused, false, false, {}, "1", "-35000"},
      {"stopped", State::Stopped, false, false, {}, "-1", "0"},
      {"from the adapter, playing", State::Playing, false, true, {}, "7", "4444"},
      {"from the adapter, paused", State::Paused, false, true, {}, "7", "-4444"},
      {"kept from the old file", State::Playing, true, false, " 5 \r\n-12000\r\nTrue\r\n", " 5 ", "-12000"},
      {"kept beats the adapter", State::Playing, true, true, "2\r\n300\r\n", "2", "300"},
      {"kept, no old file", State::Playing, true, false, {}, "-1", "0"},
      {"kept, old file of one line", State::Playing, true, false, "4\r\n", "4", "0"},
      {"kept, empty old file", State::Playing, true, false, "", "-1", "0"},
  };
  for (const Case& c : cases) {
    // SaveResume in the case before left a file, which would otherwise pass for this case's old
    // one.
    std::filesystem::remove(ResumeFile());
    if (c.oldFile) WriteResume(*c.oldFile);
    ResumePlayer& player = MakePlayer();
    // Index 7 lies outside the three entries, so a 7 in the file can only come from GetResumeData.
    player.resumeData = std::pair<int32_t, int32_t>{7, 4444};
    if (c.state != State::Stopped) {
      int32_t one = 1;
      player.PlayItem(one);
      player.Advance(35000);
      if (c.state == State::Paused) player.Pause();
    } else {
      // A stopped player still stands at an entry, here 1, yet line one must say -1 and not 1.
      player.FakePlayer::SetPlaylistPos(1);
    }
    SaveResume(c.keepPosition, c.fromAdapter);
    const auto lines = ResumeLines();
    // Kept lines are copied as text, so " 5 " keeps its blanks. Whatever the old file lacks is
    // filled with -1 and 0, so a file of one line or none still becomes eleven lines.
    ASSERT_EQ(lines.size(), 11u) << c.name;
    EXPECT_EQ(lines[0], c.line1) << c.name;
    EXPECT_EQ(lines[1], c.line2) << c.name;
  }
}

TEST_F(ResumeIni, WithoutAPlayerNothingIsRememberedAsPlaying) {
  // No player has been made here, so asking the adapter must give the same -1 and 0 as asking for
  // the status.
  for (bool fromAdapter : {false, true}) {
    SaveResume(false, fromAdapter);
    const auto lines = ResumeLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "-1");
    EXPECT_EQ(lines[1], "0");
  }
}

TEST_F(ResumeIni, ElevenLinesFromTheirOwnersEachEndingInCrLf) {
  ShellState& s = app().shell;
  StartupState& st = app().startup;
  // The six switches alternate between True and False in the order they are written, so two
  // neighbours swapped in the file would show.
  s.audiorepeat = true;
  s.audioshuffle = false;
  s.skinpath = "/srv/skins/Night Blue/";
  st.BaseVol = 40000;
  s.videoshuffle = true;
  st.ScanOn = false;
  st.RDSAF = true;
  st.RDSTA = false;
  st.WasRadio = 3;
  ResumePlayer& player = MakePlayer();
  int32_t two = 2;
  player.PlayItem(two);
  player.Advance(1500);
  SaveResume(false, false);
  // The order is index, position, repeat, shuffle, skin folder, base volume, video shuffle,
  // ScanOn, RDSAF, RDSTA, WasRadio. Readers go by line number, so the order has to hold.
  EXPECT_EQ(dir.Read(ResumeFile()),
            "2\r\n1500\r\nTrue\r\nFalse\r\n/srv/skins/Night Blue/\r\n40000\r\nTrue\r\nFalse\r\nTrue\r\nFalse\r\n3\r\n");
  // Negative numbers and a skin folder holding a line break stay one line each.
  st.BaseVol = -7;
  // CR and LF each become one blank, hence the two blanks in "/a  b/". A real break here would
  // move the later values down a line.
  s.skinpath = "/a\r\nb/";
  SaveResume(true, false);
  const auto lines = ResumeLines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[4], "/a  b/");
  EXPECT_EQ(lines[5], "-7");
}

TEST_F(ResumeIni, TheSettingsReaderTakesTheSwitchesBackWithLast) {
  struct Case {
    bool repeat, shuffle, videoShuffle;
  } cases[] = {{true, false, true}, {false, true, false}};
  for (const Case& c : cases) {
    app().shell.audiorepeat = c.repeat;
    app().shell.audioshuffle = c.shuffle;
    app().shell.videoshuffle = c.videoShuffle;
    SaveResume(false, false);
    // All three switches are turned round after the save, so they can only come right again if the
    // reader takes them from resume.ini.
    app().shell.audiorepeat = !c.repeat;
    app().shell.audioshuffle = !c.shuffle;
    app().shell.videoshuffle = !c.videoShuffle;
    dir.Write("dw.ini", "audiorepeat=last\r\naudioshuffle=last\r\nvideoshuffle=last\r\n");
    LoadSettings();
    EXPECT_EQ(app().shell.audiorepeat, c.repeat);
    EXPECT_EQ(app().shell.audioshuffle, c.shuffle);
    EXPECT_EQ(app().shell.videoshuffle, c.videoShuffle);
  }
}

TEST_F(ResumeIni, AResumeFileThatCannotBeWrittenStaysAsItWas) {
  WriteResume("3\r\n-9000\r\nold\r\n");
  // Makes the log before the folder loses its write permission, as no new file can be created in
  // it after that.
  WriteDebugLog("before");
  MakePlayer();
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // A superuser's process is not held back by file modes and the save would succeed, so it runs in
  // a child that has to obey them.
  const int code = RunInChild({.obeyFileModes = true}, [] {
    SaveResume(false, false);
    return 0;
  });
  // Write permission is given back before the ASSERT can end the test, so the folder can still be
  // emptied and removed.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(dir.Read(ResumeFile()), "3\r\n-9000\r\nold\r\n");
  const std::string log = Log();
  // The failure is told once, and the next check shows that this one error names the file.
  EXPECT_EQ(Occurrences(log, "ERROR: "), 1u) << log;
  EXPECT_EQ(Occurrences(log, "ERROR: SaveResume: cannot write " + ResumeFile()), 1u) << log;
}

// ---- CheckResume ----

TEST_F(ResumeIni, APausedTrackComesBackPausedAtItsPlaceWithItsVolume) {
  app().shell.resumemusic = 1;
  ResumePlayer& player = MakePlayer();
  player.FakePlayer::SetVolume(200);
  // Entry 1, paused at 35000 ms: the minus sign carries the pause and is taken off before the
  // seek.
  WriteResume("1\r\n-35000\r\nFalse\r\n");
  CheckResume();
  // The volume goes to 0 before Play so that the start of the track is not heard, and comes back
  // only after the seek. Pause comes before the seek, so the track does not run on from the new
  // place.
  EXPECT_EQ(player.calls, (Calls{"SetPlaylistPos(1)", "SetVolume(0)", "Play", "Pause", "SetTrackPosition(35000)",
                                 "SetVolume(200)"}));
  EXPECT_EQ(player.Status(), "PAUSED");
  EXPECT_EQ(player.GetPlaylistPos(), 1);
  EXPECT_EQ(player.GetTrackPosition(), 35000);
  EXPECT_EQ(player.GetVolume(), 200);
  // The file is used up by the resume.
  EXPECT_FALSE(ResumeFileExists());
  EXPECT_EQ(CheckResumeLog(), (std::vector<std::string>{"CheckResume: ResumeMusic=1 WasRadio=0"}));
}

TEST_F(ResumeIni, APlayingTrackComesBackPlaying) {
  app().shell.resumemusic = 1;
  ResumePlayer& player = MakePlayer();
  player.positionAfter = 300ms;
  WriteResume("2\r\n61000\r\n");
  CheckResume();
  // A positive position means there is no Pause. The 255 is the volume the player had before it
  // was turned down to 0.
  EXPECT_EQ(player.calls, (Calls{"SetPlaylistPos(2)", "SetVolume(0)", "Play", "SetTrackPosition(61000)",
                                 "SetVolume(255)"}));
  EXPECT_EQ(player.Status(), "PLAYING");
  EXPECT_EQ(player.GetTrackPosition(), 61000);
  EXPECT_FALSE(ResumeFileExists());
}

TEST_F(ResumeIni, NothingPlayingAtTheSaveMeansNothingPlaysAndTheFileGoes) {
  app().shell.resumemusic = 1;
  ResumePlayer& player = MakePlayer();
  // Any negative index means nothing was playing, not just -1, and blanks around it are ignored.
  for (const char* line1 : {"-1", "-5", " -1 "}) {
    WriteResume(std::string(line1) + "\r\n35000\r\n");
    CheckResume();
    EXPECT_EQ(player.calls, Calls{}) << line1;
    // The file goes even though nothing was resumed.
    EXPECT_FALSE(ResumeFileExists()) << line1;
  }
}

TEST_F(ResumeIni, ARadioSourceComesBackAndThePlayerIsLeftAlone) {
  // WasRadio picks the hook: 1 starts the radio with False, 2 and 3 make the other two sources
  // active, and 4 matches none, so only the first log line is written.
  struct Case {
    int16_t wasRadio;
    Calls radio;
    std::vector<std::string> log;
  } cases[] = {
      {1, {"StartRadio(False)"}, {"CheckResume: ResumeMusic=2 WasRadio=1", "CheckResume: StartRadio"}},
      {2, {"XMActive"}, {"CheckResume: ResumeMusic=2 WasRadio=2", "CheckResume: XMActive"}},
      {3, {"SRActive"}, {"CheckResume: ResumeMusic=2 WasRadio=3", "CheckResume: SRActive"}},
      {4, {}, {"CheckResume: ResumeMusic=2 WasRadio=4"}},
  };
  for (const Case& c : cases) {
    // Each case compares the whole log, so the old file is removed and the open log closed for the
    // next line to start a new one.
    std::filesystem::remove(dir / "debug.txt");
    CloseDebugLog();
    radioCalls.clear();
    app().shell.resumemusic = 2;
    app().startup.WasRadio = c.wasRadio;
    ResumePlayer& player = MakePlayer();
    WriteResume("1\r\n-35000\r\n");
    CheckResume();
    EXPECT_EQ(radioCalls, c.radio) << c.wasRadio;
    EXPECT_EQ(CheckResumeLog(), c.log) << c.wasRadio;
    EXPECT_EQ(player.calls, Calls{}) << c.wasRadio;
    // The radio way ends before the music is looked at, so resume.ini is neither used nor removed.
    EXPECT_TRUE(ResumeFileExists()) << c.wasRadio;
  }
}

TEST_F(ResumeIni, ResumeMusicOneResumesTheMusicEvenAfterTheRadio) {
  // With 1 the radio left in WasRadio is passed over; the same WasRadio with a 2 here would call
  // XMActive.
  app().shell.resumemusic = 1;
  app().startup.WasRadio = 2;
  ResumePlayer& player = MakePlayer();
  WriteResume("0\r\n1000\r\n");
  CheckResume();
  EXPECT_EQ(radioCalls, Calls{});
  // Index 0 is a real entry, the first, and must not be taken for "nothing".
  EXPECT_EQ(player.calls.front(), "SetPlaylistPos(0)");
  EXPECT_FALSE(ResumeFileExists());
}

TEST_F(ResumeIni, AnotherSourceOrABusyPlayerStopsAfterTheFirstLine) {
  struct Case {
    const char* name;
    std::function<void(ResumePlayer&)> set;
  } cases[] = {
      {"video", [](ResumePlayer&) { app().touchlist.VideoIsActive = true; }},
      {"radio", [](ResumePlayer&) { app().radio.RadioIsActive = true; }},
      {"xm", [](ResumePlayer&) { app().radio.XMIsActive = true; }},
      {"sirius", [](ResumePlayer&) { app().radio.SRIsActive = true; }},
      {"playing", [](ResumePlayer& p) { int32_t i = 0; p.PlayItem(i); }},
      {"paused", [](ResumePlayer& p) { int32_t i = 0; p.PlayItem(i); p.Pause(); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "debug.txt");
    CloseDebugLog();
    app().touchlist.VideoIsActive = false;
    // Clears the source flag set by the case before, which would otherwise stop this case for the
    // wrong reason.
    app().radio = RadioState{};
    app().shell.resumemusic = 2;
    // Together with resumemusic 2 this would call XMActive, so an empty radioCalls shows that
    // CheckResume stopped before it chose a source.
    app().startup.WasRadio = 2;
    ResumePlayer& player = MakePlayer();
    c.set(player);
    // Setting the state may itself note calls such as Pause, so the list is emptied before
    // CheckResume runs.
    player.calls.clear();
    WriteResume("1\r\n-35000\r\n");
    CheckResume();
    EXPECT_EQ(CheckResumeLog(), (std::vector<std::string>{"CheckResume: ResumeMusic=2 WasRadio=2"})) << c.name;
    EXPECT_EQ(player.calls, Calls{}) << c.name;
    EXPECT_EQ(radioCalls, Calls{}) << c.name;
    EXPECT_TRUE(ResumeFileExists()) << c.name;
  }
}

TEST_F(ResumeIni, NoRequestNoListOrNoFileResumesNothing) {
  struct Case {
    const char* name;
    int16_t resumemusic;
    int32_t entries;
    bool file;
  } cases[] = {
      {"resumemusic 0", 0, 3, true},
      {"resumemusic negative", -1, 3, true},
      {"empty play list", 1, 0, true},
      {"no resume.ini", 1, 3, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(ResumeFile());
    app().shell.resumemusic = c.resumemusic;
    ResumePlayer& player = MakePlayer(c.entries);
    // The list is emptied through the player itself, so CheckResume finds a player that is there
    // but has no entries.
    if (c.entries == 0) player.ClearPlaylist();
    player.calls.clear();
    if (c.file) WriteResume("1\r\n35000\r\n");
    CheckResume();
    EXPECT_EQ(player.calls, Calls{}) << c.name;
    // The file is there afterwards exactly when it was written before: without a resume it is
    // neither removed nor made.
    EXPECT_EQ(ResumeFileExists(), c.file) << c.name;
  }
}

TEST_F(ResumeIni, WithoutAPlayerNothingIsResumed) {
  app().shell.resumemusic = 1;
  WriteResume("1\r\n35000\r\n");
  CheckResume();
  EXPECT_TRUE(ResumeFileExists());
  // The first line is logged before the player is looked at, so it appears even when there is
  // none.
  EXPECT_EQ(CheckResumeLog(), (std::vector<std::string>{"CheckResume: ResumeMusic=1 WasRadio=0"}));
}

TEST_F(ResumeIni, ThePendingFadeKeepsTheVolumeAtZero) {
  // A fade is pending when the target is not 0 and fadeinvolume is not "false" in any case; the
  // volume then stays at 0 for the fade to raise. With "false" and a target of 150 the volume goes
  // straight to 150, and with a target of 0 the old 200 comes back.
  struct Case {
    std::optional<std::string> fadeinvolume;
    int32_t fadeTarget;
    int32_t expected;
  } cases[] = {
      {"false", 0, 200},  {"FALSE", 150, 150}, {"false", 150, 150}, {"true", 0, 200},
      {"true", 150, 0},   {std::nullopt, 0, 200}, {std::nullopt, 150, 0},
  };
  for (const Case& c : cases) {
    // The variable is taken away for the nullopt cases, since one that is not set counts like
    // "true".
    if (c.fadeinvolume) app().shell.Variables.Set("fadeinvolume", *c.fadeinvolume);
    else app().shell.Variables.Remove("fadeinvolume");
    app().player.FadeTargetVolume = c.fadeTarget;
    app().shell.resumemusic = 1;
    ResumePlayer& player = MakePlayer();
    player.FakePlayer::SetVolume(200);
    WriteResume("0\r\n5000\r\n");
    CheckResume();
    EXPECT_EQ(player.GetVolume(), c.expected) << c.fadeinvolume.value_or("(none)") << " " << c.fadeTarget;
    EXPECT_EQ(player.GetTrackPosition(), 5000);
  }
}

// ---- the wait for the player ----

TEST_F(ResumeIni, APlayerThatNeverReportsAPositionIsSoughtAfterTwoSeconds) {
  app().shell.resumemusic = 1;
  ResumePlayer& player = MakePlayer();
  WriteResume("1\r\n-35000\r\n");  // paused at once: its position never moves
  // Times are read from the fake clock, which CheckResume moves on while it waits, so the two
  // seconds do not pass in real time.
  const auto start = platform.Clock().Now();
  CheckResume();
  ASSERT_TRUE(player.seekAt);
  // The position stays at 0, so the wait runs to its limit and the seek is made all the same. The
  // 100 ms above the limit leave room for the steps of the wait.
  EXPECT_GE(*player.seekAt - start, 2000ms);
  EXPECT_LE(*player.seekAt - start, 2100ms);
  EXPECT_LE(platform.Clock().Now() - start, 2200ms);
}

TEST_F(ResumeIni, ThePlayerReportingAPositionEndsTheWaitEarly) {
  app().shell.resumemusic = 1;
  ResumePlayer& player = MakePlayer();
  player.positionAfter = 300ms;
  WriteResume("1\r\n35000\r\n");
  const auto start = platform.Clock().Now();
  CheckResume();
  ASSERT_TRUE(player.seekAt);
  // The position turns to 1 at 300 ms, so the seek comes shortly after that and long before the
  // two-second limit.
  EXPECT_GE(*player.seekAt - start, 300ms);
  EXPECT_LE(*player.seekAt - start, 400ms);
}

TEST_F(ResumeIni, TimersRunDuringTheWaitAndACheckResumeTheyStartReturnsAtOnce) {
  app().shell.resumemusic = 1;
  ResumePlayer& player = MakePlayer();
  WriteResume("1\r\n-35000\r\n");
  int handlerRuns = 0;
  // The handler waits in the loop and runs when CheckResume turns that loop. Its own CheckResume
  // finds one under way and has to return, or the entry would be played and sought twice.
  platform.Loop().Post([&] {
    ++handlerRuns;
    CheckResume();
  });
  CheckResume();
  EXPECT_EQ(handlerRuns, 1);
  int seeks = 0;
  // rfind with start 0 matches at the front only, so it works as "starts with", and the comparison
  // adds 1 for each seek.
  for (const std::string& call : player.calls) seeks += call.rfind("SetTrackPosition", 0) == 0;
  EXPECT_EQ(seeks, 1);
  EXPECT_EQ(std::count(player.calls.begin(), player.calls.end(), "Play"), 1);
  EXPECT_FALSE(ResumeFileExists());
  // Once the wait is over, CheckResume works again.
  WriteResume("2\r\n1000\r\n");
  // The entry came back paused, and a paused player counts as busy, so it is stopped for the
  // second resume to go ahead.
  player.StopTrack();
  CheckResume();
  EXPECT_EQ(player.GetPlaylistPos(), 2);
}

// ---- bad input ----

TEST_F(ResumeIni, BadResumeFilesAreReadAsThePartSaysAndNeverCrash) {
  // Text that is not a number, or is too big for 32 bits, reads as 0. A file without a second line
  // only selects the entry and plays nothing. The lowest position, -2147483648, has no positive
  // 32-bit counterpart, so the seek goes to 2147483647.
  struct Case {
    const char* name;
    std::string bytes;
    Calls calls;
  } cases[] = {
      {"three lines", "1\r\n-5000\r\nTrue\r\n", {"SetPlaylistPos(1)", "SetVolume(0)", "Play", "Pause", "SetTrackPosition(5000)", "SetVolume(255)"}},
      {"blanks around numbers", " 2 \r\n  7000 \r\n", {"SetPlaylistPos(2)", "SetVolume(0)", "Play", "SetTrackPosition(7000)", "SetVolume(255)"}},
      {"line ends LF and CR", "2\n7000\r", {"SetPlaylistPos(2)", "SetVolume(0)", "Play", "SetTrackPosition(7000)", "SetVolume(255)"}},
      {"not a number reads 0", "abc\r\nxyz\r\n", {"SetPlaylistPos(0)", "SetVolume(0)", "Play", "SetTrackPosition(0)", "SetVolume(255)"}},
      {"no second line", "1\r\n", {"SetPlaylistPos(1)"}},
      {"empty file", "", {"SetPlaylistPos(0)"}},
      {"too big for 32 bits", "99999999999\r\n-99999999999\r\n", {"SetPlaylistPos(0)", "SetVolume(0)", "Play", "SetTrackPosition(0)", "SetVolume(255)"}},
      {"the lowest position", "0\r\n-2147483648\r\n", {"SetPlaylistPos(0)", "SetVolume(0)", "Play", "Pause", "SetTrackPosition(2147483647)", "SetVolume(255)"}},
  };
  for (const Case& c : cases) {
    app().shell.resumemusic = 1;
    ResumePlayer& player = MakePlayer();
    // The position shows as 1 straight after Play, so no case has to sit through the two seconds.
    player.positionAfter = 0ms;
    WriteResume(c.bytes);
    CheckResume();
    EXPECT_EQ(player.calls, c.calls) << c.name;
    // Even a file that could not be understood is removed, so it is not read again at the next
    // start.
    EXPECT_FALSE(ResumeFileExists()) << c.name;
  }
  EXPECT_NE(Log().find("ERROR: CheckResume: line 1 of resume.ini is out of range"), std::string::npos);
}

TEST_F(ResumeIni, AHugeFileOrAFolderNamedResumeIniHarmNothing) {
  app().shell.resumemusic = 1;
  ResumePlayer& player = MakePlayer();
  player.positionAfter = 0ms;
  // The second line is ten mebibytes of digits, far outside 32 bits; choosing the entry must still
  // work.
  WriteResume("1\r\n" + std::string(10 * 1024 * 1024, '7') + "\r\n");
  CheckResume();
  EXPECT_EQ(player.calls.front(), "SetPlaylistPos(1)");
  EXPECT_FALSE(ResumeFileExists());

  // A busy player would make CheckResume return before it reached the file, and the folder would
  // not be tried at all.
  player.StopTrack();
  player.calls.clear();
  // Possible because the resume above removed the file of that name. A folder can be neither read
  // as a file nor replaced by one, so both calls must leave it standing.
  std::filesystem::create_directories(ResumeFile());
  CheckResume();
  SaveResume(true, false);
  EXPECT_EQ(player.calls, Calls{});
  EXPECT_TRUE(std::filesystem::is_directory(ResumeFile()));
}

// ---- installed ----

TEST_F(ResumeIni, TheStartUpsHookResumes) {
  app().shell.resumemusic = 1;
  ResumePlayer& player = MakePlayer();
  player.positionAfter = 0ms;
  WriteResume("1\r\n-2000\r\n");
  // StartupHooks made on the spot already carries the real resume as its default, without
  // InstallResume.
  StartupHooks{}.CheckResume();
  EXPECT_EQ(player.Status(), "PAUSED");
  EXPECT_FALSE(ResumeFileExists());

  // An empty hook takes the default's place, so the resume that follows can only come from
  // InstallResume.
  app().startup.Hooks.CheckResume = [] {};
  InstallResume();
  WriteResume("2\r\n-2000\r\n");
  player.StopTrack();
  app().startup.Hooks.CheckResume();
  EXPECT_EQ(player.GetPlaylistPos(), 2);
  EXPECT_FALSE(ResumeFileExists());
}

}  // namespace
}  // namespace dw::test
