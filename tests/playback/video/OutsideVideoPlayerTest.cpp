// The outside video player on mpv's IPC socket, with a scripted peer in
// place of mpv and a fake X window of class "mpv": the time labels and the
// status, the window laid over the video rectangle, resuming before the
// player answers, seeking, zoom, the DVD, closing on unload, bad peers, and
// the options every start of the player gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "playback/video/MpvIpcLine.h"
#include "playback/video/MpvOutsidePlayer.h"
#include "playback/video/VideoFormFixture.h"
#include "support/FakeMpvIpc.h"
#include "support/RealTimePump.h"
#include "support/ScopedEnv.h"
#include "support/WindowScene.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace std::chrono_literals;
using platform::Rect;

// Checks the video form against a player in another process from both sides: the scripted peer
// answers property questions on the socket and records commands, while the fake X window shows
// where the player was laid. SetUp installs the player on the socket path but starts no peer, so
// each test decides when answers begin. Settle() and Tick() pump the loop in real time, one
// through SetHandles(), the other through TimerUpdate_Timer(). The plain tests check the zoom
// table and the JSON lines without a form, and the start tests check the command line and the
// socket path it names.
class OutsideVideoPlayerTest : public WindowScene<VideoFormFixture> {
 protected:
  void SetUp() override {
    WindowScene<VideoFormFixture>::SetUp();
    app().shell.builtinvideo = false;
    // `dir` is the window scene's folder here; the one with the resume files and videos.m3u is
    // reached through `cache`.
    socket = dir / "video-ipc";
    InstallOutsideVideoPlayer(socket);
    AddPlayerWindow();
  }
  void TearDown() override {
    // The peer goes while everything the base fixture set up still stands. Left to the member's
    // destructor, it would outlive the base TearDown.
    peer.reset();
    WindowScene<VideoFormFixture>::TearDown();
  }

  void AddPlayerWindow() { x->Add(7, "a.avi - mpv", {"mpv", "mpv"}, Rect{0, 0, 640, 480}); }
  // Values are raw JSON, so texts carry their own quotes and numbers do not. The defaults read as
  // 00:05:10 (5 * 60 + 10 = 310) and 01:02:03 (3600 + 2 * 60 + 3 = 3723).
  FakeMpvIpc& StartPeer(const std::string& timePos = "310", const std::string& duration = "3723") {
    // The old peer must be gone before the new one is built on the same path; assigning over it
    // would construct the new one first and destroy the old one afterwards.
    peer.reset();
    peer = std::make_unique<FakeMpvIpc>(socket);
    peer->Set("time-pos", timePos);
    peer->Set("duration", duration);
    peer->Set("path", "\"/films/a.avi\"");
    peer->Set("media-title", "\"a.avi\"");
    return *peer;
  }
  // Lets the form read the player until done, in real time (the fake clock
  // stands, so no answer times out meanwhile).
  bool Settle(const std::function<bool()>& done) {
    return PumpInRealTime(
        platform.Loop(),
        [&] {
          form().SetHandles();
          return done();
        },
        3000ms);
  }
  bool Reads(const std::string& position, const std::string& total, const std::string& status) {
    return Settle([&] { return form().Position == position && form().TotalTime == total && form().Status == status; });
  }
  // Timer ticks in real time until done.
  bool Tick(const std::function<bool()>& done) {
    // With a condition that stays false this runs the full three seconds, which is how tests give
    // an unwanted command time to show up.
    return PumpInRealTime(
        platform.Loop(),
        [&] {
          form().TimerUpdate_Timer();
          return done();
        },
        3000ms);
  }
  // Looks for the exact text among the commands recorded so far, so a test that expects the same
  // command twice has to call ClearCommands() in between or the earlier one satisfies it.
  bool PeerGot(const std::string& command) {
    return Tick([&] {
      const std::vector<std::string> got = peer->Commands();
      return std::find(got.begin(), got.end(), command) != got.end();
    });
  }
  size_t CountOf(const std::string& command) {
    const std::vector<std::string> got = peer->Commands();
    return static_cast<size_t>(std::count(got.begin(), got.end(), command));
  }

  std::string socket;
  std::unique_ptr<FakeMpvIpc> peer;
  // The program's config and cache folder (the window scene has a folder of its own).
  TempDir& cache = VideoFormFixture::dir;
};

// ---- What the labels read ----

TEST_F(OutsideVideoPlayerTest, TheTimeLabelsAndTheStatusFollowThePlayer) {
  form().Show();
  struct Case {
    const char* name;
    bool peer;
    bool window;
    const char* timePos;
    const char* duration;
    const char* position;
    const char* total;
    const char* status;
  };
  // Both an answering socket and a window are needed for times to show: with either one missing
  // the row expects zeros and "STOP". Fractions are cut, not rounded, so 59.9 reads 00:00:59.
  const Case cases[] = {
      {"playing", true, true, "310", "3723", "00:05:10", "01:02:03", "PLAY"},
      {"fractions are cut", true, true, "59.9", "61.2", "00:00:59", "00:01:01", "PLAY"},
      {"at the start of nothing", true, true, "0", "0", "00:00:00", "00:00:00", "STOP"},
      {"no socket", false, true, "", "", "00:00:00", "00:00:00", "STOP"},
      {"no window", true, false, "310", "3723", "00:00:00", "00:00:00", "STOP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer.reset();
    if (c.peer) StartPeer(c.timePos, c.duration);
    if (!c.window) x->Remove(7);
    // No row expects "?", so a match proves the form has written all three labels in this round
    // and not kept them from the row before.
    form().Position = form().TotalTime = form().Status = "?";
    EXPECT_TRUE(Reads(c.position, c.total, c.status))
        << form().Position << " / " << form().TotalTime << " " << form().Status;
    // The window goes back so that rows after this one, and the pause check below the loop, find a
    // player to attach to.
    if (!c.window) AddPlayerWindow();
  }
  // "PAUSE", which the pause word sets, stays while the player plays on.
  StartPeer("310", "3723");
  ASSERT_TRUE(Reads("00:05:10", "01:02:03", "PLAY"));
  form().Status = "PAUSE";
  // The moved position proves that the form has read the player again; without it the kept "PAUSE"
  // could simply mean that nothing was read since.
  peer->Set("time-pos", "311");
  EXPECT_TRUE(Reads("00:05:11", "01:02:03", "PAUSE"));
}

TEST_F(OutsideVideoPlayerTest, TheWindowIsAttachedOnlyOnceThePlayerAnswersAndLiesOverTheVideoRectangle) {
  form().Show();
  // Five reads with no peer: the window is found and its handle kept in MPH, yet Attached stays
  // false and the frame stays on.
  for (int i = 0; i < 5; ++i) form().SetHandles();
  EXPECT_EQ(form().MPH, static_cast<int64_t>(X(7)));
  EXPECT_FALSE(form().Attached) << "a window without an answering socket is not ready";
  EXPECT_TRUE(x->windows[7].framed);
  // The video screen's video window is 320 x 240 at (100, 60): the player's
  // 2-pixel edge lies outside it.
  EXPECT_EQ(x->windows[7].bounds, (Rect{98, 58, 324, 244}));

  // The first answers are what turns Attached on and takes the frame off.
  StartPeer();
  EXPECT_TRUE(Settle([&] { return form().Attached; }));
  EXPECT_FALSE(x->windows[7].framed);
}

// ---- Resuming and seeking ----

TEST_F(OutsideVideoPlayerTest, AResumeBeforeThePlayerAnswersWaitsAndIsAppliedOnce) {
  form().Show();
  // Nobody listens yet, so the time is held as text in PendingPosition() until a tick finds an
  // answering player.
  form().ResumeMPC("00:05:10");
  EXPECT_EQ(form().PendingPosition(), "00:05:10");
  for (int i = 0; i < 3; ++i) form().TimerUpdate_Timer();
  EXPECT_EQ(form().PendingPosition(), "00:05:10") << "kept while nobody answers";

  StartPeer("0", "3723");
  // 00:05:10 becomes 5 * 60 + 10 = 310 seconds. Once the seek has gone out the pending text is
  // empty, which keeps later ticks from sending it again.
  ASSERT_TRUE(PeerGot("seek 310 absolute"));
  EXPECT_EQ(form().PendingPosition(), "");
  // More ticks bring no second seek.
  Tick([] { return false; });
  EXPECT_EQ(CountOf("seek 310 absolute"), 1u);
}

TEST_F(OutsideVideoPlayerTest, SeeksGoToTheSecondTheLengthGivesAndALengthOfZeroEndsTheWait) {
  form().Show();
  StartPeer("0", "3723");
  ASSERT_TRUE(Settle([&] { return form().Attached; }));
  struct Case {
    int32_t percent;
    const char* command;
  };
  // Halves round to even: 50 % of 3723 s is 1861.5.
  for (const Case& c : {Case{50, "seek 1862 absolute"}, Case{0, "seek 0 absolute"}, Case{100, "seek 3723 absolute"},
                        Case{150, "seek 3723 absolute"}, Case{-20, "seek 0 absolute"}}) {
    SCOPED_TRACE(c.percent);
    // Needed because neighbouring rows expect equal texts: the seek of the 100 row would otherwise
    // pass for that of the 150 row.
    peer->ClearCommands();
    form().SeekMPC(c.percent);
    EXPECT_TRUE(PeerGot(c.command));
  }
  // A resume past the end goes no further than the end.
  peer->ClearCommands();
  // Nine hours are 32400 seconds, well past the 3723 of the film, so the seek stops at 3723.
  form().ResumeMPC("09:00:00");
  EXPECT_TRUE(PeerGot("seek 3723 absolute"));

  peer->Set("duration", "0");
  // Waits until the form has taken in the new length; a resume sent earlier could still be worked
  // out from the old 3723 seconds.
  ASSERT_TRUE(Reads("00:00:00", "00:00:00", "STOP"));
  peer->ClearCommands();
  form().ResumeMPC("00:05:10");
  // With a known length of zero there is nothing to seek in, so the request is dropped at once
  // instead of waiting, and three seconds of ticks send no command.
  EXPECT_EQ(form().PendingPosition(), "");
  Tick([] { return false; });
  EXPECT_THAT(peer->Commands(), IsEmpty());
}

// ---- Zoom ----

TEST_F(OutsideVideoPlayerTest, ZoomedModesSetThePlayersPictureAndTheOthersMoveItsWindow) {
  form().Show();
  StartPeer();
  ASSERT_TRUE(Settle([&] { return form().Attached; }));
  app().shell.screentype = 0;
  // ChangeZoom() steps the mode before applying it, so each ARMode set in this test is one short
  // of the mode wanted: 2 gives 3, the 16:9 crop.
  form().ARMode = 2;
  peer->ClearCommands();
  form().ChangeZoom(true);
  EXPECT_EQ(form().VideoRect, (Rect{100, 60, 320, 240}));
  // Waits for the last of the three settings, so that the comparison below sees the complete list
  // in its order.
  EXPECT_TRUE(PeerGot("set video-zoom 0"));
  EXPECT_THAT(peer->Commands(), ElementsAre("set video-aspect-override 16:9", "set panscan 1", "set video-zoom 0"));

  // "-16:9": the window itself takes the 16:9 rectangle and its edge.
  form().ARMode = 0;
  peer->ClearCommands();
  form().ChangeZoom(true);
  // 320 wide at 16:9 is 180 high, and (240 - 180) / 2 = 30 moves the top from 60 to 90. The window
  // adds its 2-pixel edge: 98, 88, 324 and 181 + 4 = 185.
  EXPECT_EQ(form().VideoRect, (Rect{100, 90, 320, 181}));
  EXPECT_EQ(x->windows[7].bounds, (Rect{98, 88, 324, 185}));

  // "Full" undoes the player's own zoom.
  form().ARMode = 4;
  peer->ClearCommands();
  form().ChangeZoom(true);
  EXPECT_TRUE(PeerGot("set video-zoom 0"));
  EXPECT_THAT(peer->Commands(), ElementsAre("set video-aspect-override no", "set panscan 0", "set video-zoom 0"));
}

TEST(OutsideZoomProperties, EachKeyRowOfTheCycleHasItsCrop) {
  using P = std::vector<std::pair<std::string, std::string>>;
  // A reset names all three properties, because a crop left over from an earlier mode would
  // otherwise remain in the player.
  const P reset = {{"video-aspect-override", "no"}, {"panscan", "0"}, {"video-zoom", "0"}};
  const auto crop = [](const char* aspect) {
    return P{{"video-aspect-override", aspect}, {"panscan", "1"}, {"video-zoom", "0"}};
  };
  struct Case {
    int16_t screentype;
    int16_t mode;
    P properties;
  };
  // Empty rows are modes that set nothing in the player; in the test above mode 1 changes the
  // window's rectangle instead. Screen type 1 has one mode more than type 0, and a number outside
  // the cycle, such as 9, also sets nothing.
  const Case cases[] = {
      {0, 0, reset}, {0, 1, {}}, {0, 2, {}}, {0, 3, crop("16:9")}, {0, 4, crop("2.35:1")},
      {1, 0, reset}, {1, 1, {}}, {1, 2, {}}, {1, 3, crop("4:3")},  {1, 4, crop("16:9")}, {1, 5, crop("4:3")},
      {0, 9, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screentype) + "/" + std::to_string(c.mode));
    // The function takes the mode first and the screen type second, the reverse of the table's
    // columns.
    EXPECT_EQ(OutsideZoomProperties(c.mode, c.screentype), c.properties);
  }
}

// ---- Closing and the DVD ----

TEST_F(OutsideVideoPlayerTest, UnloadingWritesTheResumeFileOfWhatPlaysAndQuitsThePlayer) {
  struct Case {
    const char* name;
    const char* path;  // JSON; none: nothing open
    const char* resumeFile;
    bool listTurned;
  };
  const Case cases[] = {
      {"a DVD", "\"dvd://\"", "dvd.ini", false},
      {"a film", "\"/films/b - part two.avi\"", "video.ini", true},
      {"nothing open", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both resume files and the list are put back for each row, since the film row leaves a
    // video.ini and a turned list behind.
    std::filesystem::remove(cache / "video.ini");
    std::filesystem::remove(cache / "dvd.ini");
    cache.Write("videos.m3u", "/films/a.avi\r\n/films/b - part two.avi\r\n");
    form().Show();
    StartPeer();
    if (c.path) {
      peer->Set("path", c.path);
    } else {
      peer->Unset("path");
    }
    ASSERT_TRUE(Reads("00:05:10", "01:02:03", "PLAY"));
    form().Unload();
    // The command reaches the peer only as the loop runs, so it is pumped after Unload(). Each row
    // has a new peer, so the count starts from zero.
    EXPECT_TRUE(PumpInRealTime(platform.Loop(), [&] { return CountOf("quit") == 1; }, 3000ms));
    for (const char* file : {"video.ini", "dvd.ini"}) {
      const bool written = c.resumeFile && std::string(file) == c.resumeFile;
      EXPECT_EQ(std::filesystem::exists(cache / file), written) << file;
    }
    if (c.resumeFile) {
      // Eight characters of time and the two of the line end make the ten compared; what follows
      // is left open.
      EXPECT_EQ(cache.Read(c.resumeFile).substr(0, 10), "00:05:10\r\n");
    }
    // Turning moves the lines before the playing film to the end, so the second of two films comes
    // first. A DVD or an empty player leaves the list as it was.
    EXPECT_EQ(cache.Read("videos.m3u"), c.listTurned ? "/films/b - part two.avi\r\n/films/a.avi\r\n"
                                                    : "/films/a.avi\r\n/films/b - part two.avi\r\n");
  }
}

TEST_F(OutsideVideoPlayerTest, TheDvdIsOpenedOverTheSocketEvenWhenAskedBeforeItOpens) {
  form().Show();
  // Asked while no socket answers, the request has to be remembered and sent once the peer is
  // there, and sent a single time.
  app().player.ScreenChange.SendDvdKey();
  StartPeer();
  EXPECT_TRUE(PeerGot("loadfile dvd://"));
  EXPECT_EQ(CountOf("loadfile dvd://"), 1u);
}

// ---- Bad peers ----

TEST_F(OutsideVideoPlayerTest, ABadPeerReadsAsNotReadyWithOneWarningAndIsOpenedAgain) {
  form().Show();
  for (FakeMpvIpc::Mode mode : {FakeMpvIpc::Mode::Garbage, FakeMpvIpc::Mode::Huge, FakeMpvIpc::Mode::Silent}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // A fresh minute for the warning.
    platform.Clock().Advance(61s);
    // Counted before the peer turns bad, so that earlier warnings do not matter and the check
    // below asks for exactly one more.
    const size_t warnings = LogStarting("WARNING! Video: ").size();
    StartPeer();
    peer->SetMode(mode);
    // Silence counts once a question waits 1 s on the program's clock.
    const bool failed = PumpInRealTime(
        platform.Loop(),
        [&] {
          form().SetHandles();
          if (mode == FakeMpvIpc::Mode::Silent) platform.Clock().Advance(300ms);
          // A third connection means that the form has given up on two and tried again, all with a
          // single warning.
          return peer->Connections() >= 3;
        },
        5000ms);
    EXPECT_TRUE(failed) << "the socket is opened again after each failure";
    EXPECT_EQ(form().Position, "00:00:00");
    EXPECT_EQ(form().TotalTime, "00:00:00");
    EXPECT_FALSE(form().Attached);
    EXPECT_EQ(LogStarting("WARNING! Video: ").size(), warnings + 1) << "one line a minute";
  }
  // A good player on the same socket is read again (once the question the
  // silent one left has timed out).
  peer->SetMode(FakeMpvIpc::Mode::Answer);
  // Two seconds pass the one-second limit on a waiting question, so the next SetHandles() can drop
  // it and start over with the peer that now answers.
  platform.Clock().Advance(2s);
  form().SetHandles();
  EXPECT_TRUE(Reads("00:05:10", "01:02:03", "PLAY"));
}

TEST(MpvIpcLines, AnswersAreReadAndAnythingElseIsRefused) {
  struct Case {
    const char* line;
    bool ok;
    std::optional<int64_t> id;
    std::optional<double> number;
    std::optional<std::string> text;
  };
  // Kept for the whole table: a pointer into a temporary would dangle.
  const std::string deep = std::string(200, '[') + "1" + std::string(200, ']');
  // An error answer or an event is still a good line, just without a value, and an object as data
  // is read past and gives neither number nor text. Refused are cut-off lines, text after the
  // closing brace and nesting 200 deep.
  const Case cases[] = {
      {R"({"data":310.5,"request_id":4,"error":"success"})", true, 4, 310.5, std::nullopt},
      {R"({"data":"a \"b\" \u00e9","request_id":1,"error":"success"})", true, 1, std::nullopt, "a \"b\" \xC3\xA9"},
      {R"({"request_id":2,"error":"property unavailable"})", true, 2, std::nullopt, std::nullopt},
      {R"({"event":"playback-restart"})", true, std::nullopt, std::nullopt, std::nullopt},
      {R"({"data":{"a":[1,2,{"b":null}]},"request_id":3,"error":"success"})", true, 3, std::nullopt, std::nullopt},
      {"this is not json", false, {}, {}, {}},
      {R"({"data":1,"request_id":3)", false, {}, {}, {}},
      {R"({"data":1} trailing)", false, {}, {}, {}},
      {R"({"data":"unterminated)", false, {}, {}, {}},
      {deep.c_str(), false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<MpvIpcAnswer> a = ReadMpvIpcLine(c.line);
    ASSERT_EQ(a.has_value(), c.ok);
    if (!a) continue;
    EXPECT_EQ(a->requestId, c.id);
    EXPECT_EQ(a->number, c.number);
    EXPECT_EQ(a->text, c.text);
  }
  // The newline inside the argument has to be escaped, because a raw one would end the command
  // early: mpv reads one JSON object per line.
  EXPECT_EQ(MpvIpcCommandLine({"loadfile", "a\"b\\c\n"}, 9),
            "{\"command\":[\"loadfile\",\"a\\\"b\\\\c\\u000a\"],\"request_id\":9}\n");
}

// ---- Starting the player ----

class OutsidePlayerStartTest : public VideoFormFixture {
 protected:
  void SetUp() override {
    VideoFormFixture::SetUp();
    std::filesystem::create_directories(dir / "run");
    // The XDG base directory rules ask for a runtime folder that its owner alone can enter.
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
    runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", (dir / "run").c_str());
  }
  // Held as a member so that the setting lasts beyond SetUp() into the test body.
  std::unique_ptr<ScopedEnv> runtime;
};

TEST_F(OutsidePlayerStartTest, EveryStartGetsTheSocketTheOptionsAndMpcIniByInclude) {
  const std::string ipc = VideoIpcPath();
  ASSERT_EQ(ipc, dir / "run/dashwright/video-ipc");
  struct Case {
    const char* name;
    bool mpcIni;
    std::vector<std::string> files;
    std::vector<std::string> tail;
  };
  const std::string include = "--include=" + (dir / "mpc.ini");
  // "--" ends the options, so a film called "-odd.avi" is not taken for one. With no files the
  // player is told to stay idle with a window open, ready for the DVD to be loaded over the
  // socket.
  const Case cases[] = {
      {"films", true, {"/c/videos.m3u"}, {"--keep-open=yes", "--no-border", include, "--", "/c/videos.m3u"}},
      {"a DVD", true, {}, {"--keep-open=yes", "--no-border", include, "--idle=yes", "--force-window=yes"}},
      {"no mpc.ini", false, {"-odd.avi"}, {"--keep-open=yes", "--no-border", "--", "-odd.avi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "mpc.ini");
    if (c.mpcIni) dir.Write("mpc.ini", "vo=null\nao=null\n");
    const ProgramLine line = OutsidePlayerLine(c.files);
    // Guards the step to begin() + 2 below: the program and the socket option come first, and the
    // rest is compared as a whole.
    ASSERT_GE(line.argv.size(), 2u);
    EXPECT_EQ(line.argv[1], "--input-ipc-server=" + ipc);
    EXPECT_EQ(std::vector<std::string>(line.argv.begin() + 2, line.argv.end()), c.tail);
  }
}

TEST_F(OutsidePlayerStartTest, TheOldWindowsPlayerNameGivesMpvUnlessThatProgramIsThere) {
  struct Case {
    std::string mpcpath;
    bool exists;
    std::string started;
  };
  // The first two rows differ only in whether the file exists, which alone decides between the
  // configured program and "mpv".
  const Case cases[] = {
      {dir / "mpc/mplayerc.exe", false, "mpv"},
      {dir / "mpc/mplayerc.exe", true, dir / "mpc/mplayerc.exe"},
      {dir / "bin/mpv", true, dir / "bin/mpv"},
      {"mpv", false, "mpv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mpcpath);
    std::filesystem::remove_all(dir / "mpc");
    // Write() takes a name inside the folder, so the folder's own path is cut off the front.
    if (c.exists) dir.Write(c.mpcpath.substr(dir.Path().size()), "");
    app().shell.mpcpath = c.mpcpath;
    EXPECT_EQ(OutsidePlayerProgram(), c.started);
  }
}

TEST_F(OutsidePlayerStartTest, AStaleSocketLeftByAKilledPlayerIsRemovedAndALiveOneKept) {
  const std::string ipc = VideoIpcPath();
  std::filesystem::create_directories(std::filesystem::path(ipc).parent_path());
  {
    // A socket whose listener died without removing it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, ipc.data(), ipc.size());
    // bind() creates the socket file and close() does not remove it, which leaves a path that
    // exists but refuses connections.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
  }
  ASSERT_TRUE(std::filesystem::exists(ipc));
  OutsidePlayerLine({});
  EXPECT_FALSE(std::filesystem::exists(ipc));

  FakeMpvIpc live(ipc);
  // This time a listener accepts the connection, so the file has to stay; removing it would cut a
  // running player off from the program.
  OutsidePlayerLine({});
  EXPECT_TRUE(std::filesystem::exists(ipc));
  // And the next player on that path is spoken to (the look at the
  // socket above was one connection already).
  InstallOutsideVideoPlayer(ipc);
  EXPECT_TRUE(PumpInRealTime(
      platform.Loop(),
      [&] {
        app().screen.frmMP.Outside.Tick();
        return live.Connections() >= 2;
      },
      3000ms));
}

}  // namespace
}  // namespace dw::test
