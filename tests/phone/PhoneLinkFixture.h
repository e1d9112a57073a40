#pragma once
// The link machine's tests: the main window's phone timer as the program
// makes it, the link's hooks recorded, phone programs of the test's own
// (copies of sleep under a name of this run, scripts), and a link running
// against a loopback peer the test reads.
#include "phone/PhoneLink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command/Exec.h"
#include "phone/PhoneLinkControl.h"
#include "phone/PhoneSend.h"
#include "phone/socket/Socket.h"
#include "phone/state/PhoneStateFixture.h"
#include "platform/loop/ChildTable.h"
#include "platform/loop/Timer.h"
#include "screen/SkinForm.h"
#include "shell/ProgramStarts.h"
#include "shell/ScreenHandle.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "startup/MainWindow.h"
#include "support/DebugLogTexts.h"
#include "support/Processes.h"
#include "support/ScopedEnv.h"
#include "support/SocketFixture.h"
#include "support/SocketPeer.h"

namespace dw::test {

using std::chrono::milliseconds;

// A loopback listener on a port of the test's choosing; -1 when it is taken.
inline int ListenOnPort(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline int AcceptWithin(int listener, int ms = 2000) {
  pollfd p{listener, POLLIN, 0};
  if (::poll(&p, 1, ms) <= 0) return -1;
  return ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

// Returns once the process has ended (it is then a zombie until reaped),
// or after five seconds: an event, not a sleep.
inline void WaitForEnd(pid_t pid) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return;
  pollfd p{fd, POLLIN, 0};
  ::poll(&p, 1, 5000);
  ::close(fd);
}

// Ended and not reaped by its parent.
inline bool IsZombie(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t paren = all.rfind(')');
  return paren != std::string::npos && all.size() > paren + 2 && all[paren + 2] == 'Z';
}

inline const std::string kHideAndReInit =
    "<PhoneControl.NET><Hide/></PhoneControl.NET>\r<PhoneControl.NET><ReInit/></PhoneControl.NET>\r";

class PhoneLinkTest : public PhoneStateTest {
 protected:
  void SetUp() override {
    PhoneStateTest::SetUp();
    // The main window's phone timer as the program makes it: 10 s, on.
    app().com.PhoneTimeOut = std::make_unique<platform::Timer>(platform.Loop(), 10000, true);
    app().com.PhoneTimeOut->SetOnTimer(PhoneTimeOutTick);
    PhoneLinkHooks& hooks = app().phone.Link.Hooks;
    hooks.OnPhoneMessage = [this](const std::string& m) { messages.push_back(m); };
    hooks.EndAwaitedSends = [this] { ++sendsEnded; };
    // A port of the test's own, on which nothing listens: a phone program
    // the user runs on the default port is never found nor talked to. A
    // test that needs a listener or another port sets its own over this.
    UseLinkPort(ClosedLoopbackPort());
  }
  void TearDown() override {
    for (pid_t pid : std::exchange(ownSpawns, {})) {
      ::kill(pid, SIGKILL);
      WaitExit(pid, milliseconds(5000));
    }
    if (app().phone.PhoneProcessId > 0 && ProgramChildren().Running(app().phone.PhoneProcessId)) {
      ::kill(app().phone.PhoneProcessId, SIGKILL);
      WaitForEnd(app().phone.PhoneProcessId);
      ProgramChildren().Reap();
    }
    for (int fd : std::exchange(fds, {})) ::close(fd);
    app().com.PhoneTimeOut.reset();
    PhoneStateTest::TearDown();
  }

  // Runs the loop until the phone timer has fired once more.
  void Tick() {
    platform::Timer& timer = *app().com.PhoneTimeOut;
    ASSERT_TRUE(timer.Enabled());
    platform.Loop().RunFor(milliseconds(timer.Interval()));
  }
  // The link's first step, run at once as the start-up runs it (the timer's
  // first tick comes 10 s later).
  static void StartLink() { PhoneLinkTick(); }
  int32_t State() const { return app().phone.PhoneLinkState; }
  int Interval() const { return app().com.PhoneTimeOut->Interval(); }
  bool TimerOn() const { return app().com.PhoneTimeOut->Enabled(); }
  std::vector<std::string> LogTexts(std::string_view prefix) const { return TextsStarting(DebugLogTexts(Log()), prefix); }

  // A program of its own name that runs until it is ended: a copy of sleep.
  std::string SleeperCopy(const std::string& name) {
    const std::string path = dir / name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file("/bin/sleep", path, std::filesystem::copy_options::overwrite_existing);
    ::chmod(path.c_str(), 0755);
    return path;
  }
  // heldFd: a listening socket the program holds as well, as a phone
  // program holds the port it serves.
  pid_t RunOwn(const std::string& path, int heldFd = -1) {
    const pid_t pid = Spawn({path, "60"}, {}, "", "", heldFd);
    ownSpawns.push_back(pid);
    return pid;
  }
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = dir.Write(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
  }

  // The port the link is told to use (DW_PHONE_PORT). The link takes its
  // port at its start; a look for the program before it (FindPhoneProgram)
  // must see this one, not the default port, which another program on this
  // machine may hold.
  void UseLinkPort(int number) {
    port = std::to_string(number);
    portEnv.reset();  // the variable as it was before the test, put back first
    portEnv = std::make_unique<ScopedEnv>("DW_PHONE_PORT", port.c_str());
    app().phone.Link.Port = number;
  }

  // A listening socket of the test's own on a free port, the port the link
  // is told to use: listener and port.
  void ListenOnLinkPort() {
    listener = ListenOnPort(0);
    fds.push_back(listener);
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    UseLinkPort(ntohs(a.sin_port));
  }

  // The link running against a phone program that is already there, on a
  // port of the test's own (the program holds the test's listening socket):
  // the connection the link made, accepted.
  int RunningLink() {
    ListenOnLinkPort();
    const pid_t phone = RunOwn(SleeperCopy("prog/" + progName), listener);
    EXPECT_GT(phone, 0);
    app().shell.phocopath = dir / "prog/" + progName;
    Tick();  // 0 → 2: the program is found, the first attempt
    Tick();  // connected: 3
    EXPECT_EQ(State(), 3);
    const int peer = AcceptWithin(listener);
    fds.push_back(peer);
    return peer;
  }

  // The bodies the peer has received since it last looked, each message
  // unframed; a message not followed by exactly one CR is given as it came.
  static std::vector<std::string> PeerBodies(int peer) {
    static const std::string open = "<PhoneControl.NET>", close = "</PhoneControl.NET>\r";
    std::vector<std::string> bodies;
    std::string bytes = ReadAvailable(peer);
    for (size_t end; (end = bytes.find(close)) != std::string::npos; bytes.erase(0, end + close.size())) {
      const std::string message = bytes.substr(0, end);
      bodies.push_back(message.starts_with(open) ? message.substr(open.size()) : message);
    }
    if (!bytes.empty()) bodies.push_back(bytes);
    return bodies;
  }

  // Runs the loop until done (time only moves while nothing is ready).
  bool Until(const std::function<bool()>& done, milliseconds limit = milliseconds(3000)) {
    return platform.Loop().RunUntil(done, limit);
  }

  // Unique among the tests that may run beside this one: the link finds a
  // phone program by its name among all of this user's processes.
  const std::string progName = "PhoneProg" + std::to_string(::getpid());
  std::vector<std::string> messages;
  int sendsEnded = 0;
  std::vector<pid_t> ownSpawns;
  std::vector<int> fds;
  int listener = -1;
  std::string port;
  std::unique_ptr<ScopedEnv> portEnv;
};

// A word as a button gives it, on the current screen.
inline void RunWord(const std::string& word) { Exec("\"" + word + "\"", CurrentScreenHandle()); }

// The link with its words installed as the program installs them, the main
// menu current, and the list files in the scratch folder.
class PhoneLinkWordsTest : public PhoneLinkTest {
 protected:
  void SetUp() override {
    PhoneLinkTest::SetUp();
    InstallPhoneLink();
    app().shell.phonelistspath = dir / "";
    app().shell.Variables.Set("presetspath", dir / "MixerPresets/");
    menu = AddScreen("menu.skin");
    app().screen.CurScreen = "menu.skin";
  }

  // A screen as the skin loader leaves it: no phone list shown.
  ScreenHandle AddScreen(const std::string& tag) {
    ScreenHandle h = NewScreen();
    h->Tag = tag;
    h->CurInList = phonelist::kNone;
    app().screen.Screens.push_back(h);
    return h;
  }
  static void Run(const std::string& word) { RunWord(word); }
  // The log's texts but the dispatcher's own trace of the words it ran
  // ("Executing: ", "Enter Exec: ", "Leave Exec: " ...).
  std::vector<std::string> PhoneLogTexts() const {
    std::vector<std::string> texts;
    for (const std::string& t : DebugLogTexts(Log()))
      if (!t.starts_with("Executing: ") && t.find(" Exec: ") == std::string::npos) texts.push_back(t);
    return texts;
  }
  // A running link whose peer has read the first two messages.
  int Running() {
    const int peer = RunningLink();
    EXPECT_THAT(PeerBodies(peer), ::testing::ElementsAre("<Hide/>", "<ReInit/>"));
    return peer;
  }
  // The phone program the running link found, reaped once it has ended.
  bool PhoneProgramEnded() {
    const pid_t phone = ownSpawns.back();
    bool ended = false;
    WaitExit(phone, milliseconds(5000), &ended);
    if (ended) ownSpawns.pop_back();
    return ended;
  }
  // At the peer: the link closed its end.
  static bool PeerSeesTheEnd(int peer) {
    pollfd p{peer, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return false;
    char c;
    return ::recv(peer, &c, 1, MSG_DONTWAIT) == 0;
  }

  ScreenHandle menu;
};

}  // namespace dw::test
