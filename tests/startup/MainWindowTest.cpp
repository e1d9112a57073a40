// The main window: the relay for the earlier name, the bus it owns while
// loaded (only as the lock holder, only in a private folder), the close
// handler, its timers, and other programs driving it through dwsend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "command/CommandFixture.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "shell/MainWindowHook.h"
#include "startup/InstanceLock.h"
#include "startup/Startup.h"
#include "startup/MainWindow.h"
#include "support/Processes.h"
#include "support/RealTimePump.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gives the main window runtime folders of the test's own and puts the environment back
// afterwards. Outside programs started by the tests find the bus through the same XDG_RUNTIME_DIR.
class MainWindowTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv below, which may make the pointer from getenv invalid. The flag beside
    // it tells a variable that was unset from one that was empty.
    if (old) oldRuntime = old;
    hadRuntime = old != nullptr;
    std::filesystem::create_directories(dir / "run");
    ::chmod((dir / "run").c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    // The second runtime folder lies below TMPDIR: kept inside the test's
    // own folder, never the machine's /tmp.
    if (const char* tmp = std::getenv("TMPDIR")) oldTmp = tmp;
    hadTmp = std::getenv("TMPDIR") != nullptr;
    std::filesystem::create_directories(dir / "tmp");
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    ClearLog();
  }
  void TearDown() override {
    // The program's state is dropped while the test's folders are still in the environment; the
    // variables are put back after that.
    ResetApp();
    // No value means that nobody has said who holds the lock, which is a third state beside true
    // and false: no bus, and no warning about it.
    SetBusOwner(std::nullopt);
    if (hadRuntime)
      ::setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    if (hadTmp)
      ::setenv("TMPDIR", oldTmp.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    CommandTest::TearDown();
  }
  std::string BusPath() const { return dir / "run/dashwright/bus"; }

  // Lets the loop run in real time until done (the fake clock stands still
  // while outside programs take real time).
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return PumpInRealTime(platform.Loop(), done, limit);
  }
  // The whole environment for outside programs. DWSEND and MARKER are there for the shell line in
  // the bus test, which reads them as variables.
  std::vector<std::string> Env() const {
    return {"XDG_RUNTIME_DIR=" + dir / "run", "PATH=/usr/bin:/bin", "DWSEND=" DW_BINARY_DIR "/dwsend",
            "MARKER=" + dir / "marker"};
  }
  // Runs dwsend with args while the loop goes on; its exit status.
  int Dwsend(std::vector<std::string> args, std::string* out = nullptr) {
    args.insert(args.begin(), DW_BINARY_DIR "/dwsend");
    const pid_t pid = Spawn(args, Env(), dir / "dwsend.out");
    int status = -1;
    // Asks with a zero wait on each turn and returns to the loop in between. Blocking here would
    // stop the loop that has to answer dwsend, and both would wait for each other.
    PumpUntil([&] {
      bool ended = false;
      status = WaitExit(pid, std::chrono::milliseconds(0), &ended);
      return ended;
    });
    // Read after the loop above has seen the program end, when its output is complete.
    if (out) *out = dir.Read("dwsend.out");
    return status;
  }

  std::string oldRuntime;
  bool hadRuntime = false;
  std::string oldTmp;
  bool hadTmp = false;
};

TEST_F(MainWindowTest, WithoutTrailhoundExeTheRelayIsMade) {
  LoadMainWindow();
  EXPECT_TRUE(app().com.Hooked);
  EXPECT_TRUE(app().com.RelayMade);
  // The relay is a hidden window that carries the earlier name as its caption, where other
  // programs can find it.
  platform::Form* relay = platform.Desktop().Get(platform.Desktop().Find("STATIC", "Trailhound"));
  ASSERT_NE(relay, nullptr);
  EXPECT_FALSE(relay->Visible());
  platform::Form* main = platform.Desktop().Get(app().startup.MainWindow);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Caption(), "Dashwright");
  // The right edge lies left of 0: the main window is entirely off the screen.
  EXPECT_LT(main->Bounds().x + main->Bounds().w, 0);
  // Never said who holds the lock: no bus, no line.
  EXPECT_FALSE(app().com.Bus);
  EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(MainWindowTest, AWindowCalledTrailhoundMeansNothingMoreIsDone) {
  // The caption is in capitals, so the search for the earlier name has to ignore case.
  platform.Desktop().CreateForm("Other", "TRAILHOUND");
  LoadMainWindow();
  EXPECT_FALSE(app().com.RelayMade);
  EXPECT_TRUE(app().com.Hooked);
}

TEST_F(MainWindowTest, TrailhoundExeIsStartedInsteadOfTheRelay) {
  // The script adds one line per start, so the marker file counts the starts. The name is in small
  // letters here and "Trailhound.exe" in the next test; both are found.
  dir.Write("trailhound.exe", "#!/bin/sh\necho started >> \"$0.marker\"\n");
  ::chmod((dir / "trailhound.exe").c_str(), 0755);
  LoadMainWindow();
  EXPECT_FALSE(app().com.RelayMade);
  EXPECT_TRUE(app().com.Hooked);
  EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(dir / "trailhound.exe.marker"); }));
  LoadMainWindow();  // a second load changes nothing
  // Gives a wrong second start time to write its line. Without the wait the check could pass
  // before that line arrived.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(dir.Read("trailhound.exe.marker"), "started\n");
}

TEST_F(MainWindowTest, ATrailhoundExeThatCannotStartLeavesTheHookInstalled) {
  // Executable by its mode, but with contents that cannot be run, so the start itself has to fail.
  // The length of 13 is given explicitly.
  dir.Write("Trailhound.exe", std::string("\x7f\x45\x4c\x46garbage\x01\x02", 13));
  ::chmod((dir / "Trailhound.exe").c_str(), 0755);
  LoadMainWindow();
  EXPECT_FALSE(app().com.RelayMade);
  EXPECT_TRUE(app().com.Hooked);
  EXPECT_THAT(Log(), ElementsAre(HasSubstr("Trailhound.exe could not be started")));
  Words({"pla"});
  // The hook drops the last character of what it is sent, so "play" arrives as the word "pla".
  // That it arrives at all shows that the hook works despite the failed start.
  SendCopyData("Dashwright", "play");
  EXPECT_THAT(seen, ElementsAre("pla"));
}

TEST_F(MainWindowTest, ASecondCopyWithoutTheLockOpensNoBus) {
  // False is a definite answer, unlike the unset state, and so the log gets a warning that says
  // why there is no bus.
  SetBusOwner(false);
  LoadMainWindow();
  EXPECT_FALSE(app().com.Bus);
  EXPECT_FALSE(std::filesystem::exists(BusPath()));
  EXPECT_THAT(Log(), ElementsAre(::testing::StartsWith("WARNING! Bus: another copy holds the instance lock")));
}

TEST_F(MainWindowTest, NoPrivateRuntimeFolderMeansNoBus) {
  // Folders others may enter are not ours to serve from: both candidates
  // are open here.
  for (const std::string& folder : RuntimeFolderCandidates()) {
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0777);
  }
  SetBusOwner(true);
  LoadMainWindow();
  EXPECT_FALSE(app().com.Bus);
  EXPECT_THAT(Log(), ElementsAre(::testing::StartsWith("WARNING! Bus: no private runtime folder")));
}

TEST_F(MainWindowTest, TheLockHolderServesTheBusWhileTheWindowIsLoaded) {
  SetBusOwner(true);
  LoadMainWindow();
  ASSERT_TRUE(app().com.Bus);
  EXPECT_TRUE(std::filesystem::exists(BusPath()));
  EXPECT_THAT(Log(), IsEmpty());
  // Unloading the window ends everything that loading set up: the bus, its file in the runtime
  // folder and the hook.
  platform.Desktop().Unload(app().startup.MainWindow);
  EXPECT_FALSE(app().com.Bus);
  EXPECT_FALSE(app().com.Hooked);
  EXPECT_FALSE(std::filesystem::exists(BusPath()));
}

TEST_F(MainWindowTest, TheCloseHandler) {
  std::vector<int> shutdowns;
  Hooks().Shutdown = [&](int code) { shutdowns.push_back(code); };
  CloseMainWindow();  // no main window yet: the shutdown all the same
  LoadMainWindow();
  CloseMainWindow();
  EXPECT_THAT(shutdowns, ElementsAre(0, 0));
  // The shutdown itself unloading the window: only the hook and the relay go.
  app().com.ShuttingDown = true;
  CloseMainWindow();
  EXPECT_EQ(shutdowns.size(), 2u);
  EXPECT_FALSE(app().com.Hooked);
  EXPECT_FALSE(app().com.RelayMade);
}

TEST_F(MainWindowTest, ThePhoneTickRunsEveryTenSecondsUnlessHibernated) {
  int ticks = 0;
  app().startup.Hooks.PhoneLinkTick = [&] { ++ticks; };
  LoadMainWindow();
  // The loop's clock is a fake one, so this takes no real time. Ticks fall at 10 and 20 seconds;
  // the extra half second keeps the end clear of the second one.
  platform.Loop().RunFor(std::chrono::milliseconds(20500));
  EXPECT_EQ(ticks, 2);
  app().screen.Services.shell.Hibernated = true;
  // Two more ticks would fall into these 20 seconds, but the hibernated state holds them back.
  platform.Loop().RunFor(std::chrono::milliseconds(20000));
  EXPECT_EQ(ticks, 2);
}

TEST_F(MainWindowTest, ForegroundBringsTheScreenToTheFront) {
  LoadMainWindow();
  menu->Window().Show();
  // Made after the menu was shown, so it lies on top. The back of the z-order is the front of the
  // screen, as the next check makes sure.
  platform::Form& other = platform.MakeForm({0, 0, 10, 10}, 0);
  ASSERT_EQ(platform.Desktop().ZOrder().back().get(), &other);
  app().screen.Services.shell.SetForeground(menu->hWnd());
  EXPECT_EQ(platform.Desktop().ZOrder().back().get(), &menu->Window());
  EXPECT_EQ(platform.Desktop().Active(), menu->hWnd());
}

// Other programs through the real client.
class MainWindowBusTest : public MainWindowTest {
 protected:
  // The owner has to be set before the window is loaded, because loading decides whether to open
  // the bus. The assertion ends a test here if there is none, before a client is started for
  // nothing.
  void SetUp() override {
    MainWindowTest::SetUp();
    SetBusOwner(true);
    LoadMainWindow();
    ASSERT_TRUE(app().com.Bus);
    ClearLog();
  }
};

// If the answer were sent only after the text had run, dwsend would still be waiting during the
// word, the marker would not be written, and markerSeen would stay false.
TEST_F(MainWindowBusTest, TheSenderIsAnsweredBeforeItsTextRuns) {
  // The word waits for a file that is written only once dwsend has exited 0.
  bool markerSeen = false;
  // Blocks the loop on purpose while it looks for the file, up to 20 seconds, so nothing can be
  // answered during that time.
  cs().Handlers.OwnWords.Add("waitmarker", [&](std::string&, ScreenHandle, bool&) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!markerSeen && std::chrono::steady_clock::now() < end) {
      markerSeen = std::filesystem::exists(dir / "marker");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return StageResult::Done;
  });
  // The "&&" lets touch run only when dwsend has ended with 0; the file thus stands for an answer
  // that was received.
  const pid_t sh = Spawn({"/bin/sh", "-c", "\"$DWSEND\" waitmarker && touch \"$MARKER\""}, Env());
  ASSERT_GT(sh, 0);
  ASSERT_TRUE(PumpUntil([&] { return !LogStarting("Executing: waitmarker").empty(); }));
  EXPECT_TRUE(markerSeen);
  EXPECT_EQ(WaitExit(sh, std::chrono::seconds(10)), 0);
}

// One text carries three requests and a word, separated by "||". Each answer comes back as code,
// "||" and value to the window named by "--as", whose name is matched in any case.
TEST_F(MainWindowBusTest, RequestsAreAnsweredToTheAnnouncedWindow) {
  Hooks().LabelText = [](const std::string& code, const std::string& format) -> std::string {
    return code == "clock" ? "12:00" : code == "date" ? "14.12." + format : "";
  };
  Words({"play"});
  std::string out;
  EXPECT_EQ(Dwsend({"--as", "Probe", "--wait", "2", "request;PROBE;clock||request;Probe;date;x||request;Probe;title||play"}, &out), 0);
  // The format "x" reaches the label function in quotes, hence the quotes in the date. The title
  // has an empty value and gets no line; the word after it still runs.
  EXPECT_EQ(out, "clock||12:00\ndate||14.12.\"x\"\n");
  EXPECT_THAT(seen, ElementsAre("play"));
}

TEST_F(MainWindowBusTest, ACloseRequestRunsTheShutdown) {
  std::vector<int> shutdowns;
  Hooks().Shutdown = [&](int code) { shutdowns.push_back(code); };
  EXPECT_EQ(Dwsend({"--close"}), 0);
  // dwsend may end before the shutdown has run, since a sender is answered first, so the loop goes
  // on until the shutdown is seen.
  PumpUntil([&] { return !shutdowns.empty(); });
  EXPECT_THAT(shutdowns, ElementsAre(0));
}

}  // namespace
}  // namespace dw::test
