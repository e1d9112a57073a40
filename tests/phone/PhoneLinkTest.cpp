#include "phone/PhoneLink.h"

#include <gtest/gtest.h>

#include "phone/PhoneLinkFixture.h"
#include "support/ForeignListener.h"

namespace dw::test {
namespace {

// ---- the start

TEST_F(PhoneLinkTest, WithoutAProgramTheFirstTickReadsTheInternalBookAndTurnsTheLinkOff) {
  dir.Write("INTERNALPB.XML",
            "<?xml version=\"1.0\"?><AddressBook><AddressBookEntry><Name>Anna</Name></AddressBookEntry></AddressBook>");
  for (const std::string& phocopath : {std::string(), dir / "nothing/here.exe"}) {
    SCOPED_TRACE("phocopath \"" + phocopath + "\"");
    app().phone = PhoneState();
    app().phone.Link.Hooks.EndAwaitedSends = [this] { ++sendsEnded; };
    app().com.PhoneTimeOut->SetInterval(10000);
    app().com.PhoneTimeOut->SetEnabled(true);
    app().shell.phocopath = phocopath;
    const size_t children = ProgramChildren().Count();
    Tick();
    EXPECT_EQ(State(), -1);
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(ProgramChildren().Count(), children) << "no program started";
    EXPECT_EQ(app().phone.Link.winsRozEd, nullptr) << "no socket";
    EXPECT_TRUE(app().phone.IntListLoaded);
    ASSERT_FALSE(app().phone.IntContactList.empty());
    EXPECT_EQ(app().phone.IntContactList[0].Name, "Anna");
  }
  EXPECT_EQ(sendsEnded, 2) << "awaited sends end before each link start";
  EXPECT_EQ(LogTexts("Phone link: phocopath names no program").size(), 1u) << "only the one naming nothing";
}

TEST_F(PhoneLinkTest, AWindowsStylePathIsFoundThroughTheDriveMapAndStartedInItsFolder) {
  const std::string file = "phonetool" + std::to_string(::getpid());
  const std::string program = Script("c/Tools/" + file, "pwd > \"$(dirname \"$0\")/ran.txt\"\n"
                                                        "echo \"$@\" >> \"$(dirname \"$0\")/ran.txt\"\n"
                                                        "exec sleep 60\n");
  app().shell.drivemap = "C=" + dir / "c";
  app().shell.phocopath = "C:\\TOOLS\\" + text::ToUpper(file);
  ScopedEnv port("DW_PHONE_PORT", std::to_string(ClosedLoopbackPort()).c_str());
  Tick();
  EXPECT_EQ(State(), 1);
  EXPECT_EQ(app().phone.PhoneExeName, file);
  EXPECT_EQ(app().phone.PhoneExeFolder, dir / "c/Tools/");
  EXPECT_EQ(Interval(), 1000);
  const pid_t pid = app().phone.PhoneProcessId;
  ASSERT_GT(pid, 0);
  EXPECT_EQ(LogTexts("Phone link: started"),
            std::vector<std::string>{"Phone link: started " + app().shell.phocopath + " (pid " + std::to_string(pid) + ")"});
  // The script runs as its shell, then as sleep: only the link's own child
  // tells that it runs, and no second copy is started.
  // Written by the script as it starts (looked for every 10 ms, 5 s at most).
  const auto lines = [&] {
    const std::string ran = dir.Read("c/Tools/ran.txt");
    return std::count(ran.begin(), ran.end(), '\n');
  };
  for (int i = 0; i < 500 && lines() < 2; ++i) ::usleep(10000);
  EXPECT_EQ(dir.Read("c/Tools/ran.txt"), dir / "c/Tools" + "\n-remote\n");
  Tick();
  EXPECT_EQ(State(), 2);
  EXPECT_EQ(app().phone.PhoneProcessId, pid);
  EXPECT_EQ(LogTexts("Phone link: started").size(), 1u);
  (void)program;
}

TEST_F(PhoneLinkTest, WithoutDesignTheProgramGetsItsOwnSwitch) {
  Script("p/phone", "echo \"$@\" > \"$(dirname \"$0\")/args.txt\"\nexec sleep 60\n");
  app().shell.phocopath = dir / "p/phone";
  app().shell.phoconodesign = true;
  Tick();
  ASSERT_GT(app().phone.PhoneProcessId, 0);
  for (int i = 0; i < 500 && dir.Read("p/args.txt").empty(); ++i) ::usleep(10000);
  EXPECT_EQ(dir.Read("p/args.txt"), "-remoteNoDesign\n");
}

TEST_F(PhoneLinkTest, AProgramThatEndsAtOnceIsStartedSixTimesThenTheLinkIsOff) {
  app().shell.phocopath = Script("quits", "exit 0\n");
  std::vector<pid_t> started;
  for (int tick = 0; tick < 10 && TimerOn(); ++tick) {
    const pid_t before = app().phone.PhoneProcessId;
    Tick();
    const pid_t now = app().phone.PhoneProcessId;
    if (now > 0 && now != before) {
      started.push_back(now);
      WaitForEnd(now);
    }
  }
  EXPECT_EQ(started.size(), 6u);
  EXPECT_EQ(LogTexts("Phone link: started").size(), 6u);
  EXPECT_EQ(State(), -1);
  EXPECT_FALSE(TimerOn());
  EXPECT_EQ(LogTexts("Phone link: " + dir / "quits" + " did not stay running after 6 starts").size(), 1u);
  platform.Loop().DoEvents();
  for (pid_t pid : started) EXPECT_FALSE(IsZombie(pid)) << "reaped " << pid;
}

// A program of the same name is no proof: another copy's phone program, or
// a test's, may run it on another port. The link starts its own.
TEST_F(PhoneLinkTest, AProgramOfTheSameNameNotListeningOnThePortIsNotTakenForThePhoneProgram) {
  const pid_t running = RunOwn(SleeperCopy("prog/" + progName));
  ASSERT_GT(running, 0);
  EXPECT_EQ(FindProcessByExeName(text::ToUpper(progName)), running);
  EXPECT_EQ(FindProcessByExeName(progName.substr(1)), 0);
  EXPECT_EQ(FindProcessByExeName(""), 0);
  app().shell.phocopath = Script("mine/" + progName, "exec sleep 60\n");
  ScopedEnv port("DW_PHONE_PORT", std::to_string(ClosedLoopbackPort()).c_str());
  Tick();
  EXPECT_EQ(State(), 1);
  EXPECT_NE(app().phone.PhoneProcessId, running);
  EXPECT_TRUE(ProgramChildren().Running(app().phone.PhoneProcessId)) << "its own copy";
  EXPECT_EQ(LogTexts("Phone link: started").size(), 1u);
}

// A program of our user listening on the link's port is the phone program,
// whatever its name: found, connected to, and not started again.
TEST_F(PhoneLinkTest, AProgramOfOursListeningOnThePortIsFoundAndNotStarted) {
  ListenOnLinkPort();
  const pid_t serving = RunOwn(SleeperCopy("other/" + progName + "x"), listener);
  ASSERT_GT(serving, 0);
  app().shell.phocopath = SleeperCopy("prog/" + progName);
  // The program holds the socket once it runs (looked for every 10 ms).
  for (int i = 0; i < 500 && !FindPhoneProgram(); ++i) ::usleep(10000);
  Tick();
  EXPECT_EQ(State(), 2) << "from initialise straight to connecting";
  EXPECT_EQ(app().phone.PhoneProcessId, serving);
  EXPECT_EQ(app().phone.PhoneLinkTries, 1) << "the first attempt in the same tick";
  EXPECT_TRUE(LogTexts("Phone link: started").empty());
}

// Ending the phone program reaches a program the link did not start only
// when it runs the very file "phocopath" names: one of the same name from
// another folder (another copy's, a test's) is left alone.
TEST_F(PhoneLinkTest, EndingTheProgramReachesOnlyItsOwnCopyOrOurChild) {
  const std::string phoneFile = SleeperCopy("prog/" + progName);
  ListenOnLinkPort();
  const pid_t stranger = RunOwn(SleeperCopy("elsewhere/" + progName), listener);
  app().shell.phocopath = phoneFile;
  StartLink();
  const auto found = [&](pid_t pid) {
    // The child holds the socket once it runs (looked for every 10 ms).
    for (int i = 0; i < 500 && app().phone.PhoneProcessId != pid; ++i) {
      ::usleep(10000);
      FindPhoneProgram();
    }
    return app().phone.PhoneProcessId == pid;
  };
  // The program on the port runs another file of the same name.
  ASSERT_TRUE(found(stranger));
  EXPECT_FALSE(EndPhoneProgram());
  EXPECT_EQ(WaitExit(stranger, milliseconds(200)), -1);
  EXPECT_FALSE(IsZombie(stranger)) << "still running";
  ::kill(stranger, SIGKILL);
  WaitExit(stranger, milliseconds(5000));
  std::erase(ownSpawns, stranger);

  const pid_t same = RunOwn(phoneFile, listener);
  ASSERT_TRUE(found(same));
  EXPECT_TRUE(EndPhoneProgram());
  EXPECT_EQ(WaitExit(same, milliseconds(5000)), -1) << "ended by its signal";
}

// ---- connecting

TEST_F(PhoneLinkTest, NothingListeningElevenTriesThenATickWithoutSocketThenAFreshOneForEver) {
  const int port = ClosedLoopbackPort();
  ScopedEnv portEnv("DW_PHONE_PORT", std::to_string(port).c_str());
  app().shell.phocopath = Script("prog/" + progName, "exec sleep 60\n");
  Tick();  // its own copy started
  Tick();
  ASSERT_EQ(State(), 2);
  struct Seen {
    int tries;
    bool socket;
  };
  std::vector<Seen> seen;
  for (int tick = 0; tick < 26; ++tick) {
    seen.push_back({app().phone.PhoneLinkTries, app().phone.Link.winsRozEd != nullptr});
    EXPECT_EQ(Interval(), 500);
    Tick();
  }
  // Two whole cycles: tries 1..11 with a socket, 11 without, 0 with a fresh one.
  for (int cycle = 0; cycle < 2; ++cycle) {
    const int base = cycle * 13;
    for (int i = 0; i < 11; ++i) {
      EXPECT_EQ(seen[base + i].tries, i + 1) << base + i;
      EXPECT_TRUE(seen[base + i].socket) << base + i;
    }
    EXPECT_EQ(seen[base + 11].tries, 11);
    EXPECT_FALSE(seen[base + 11].socket);
    EXPECT_EQ(seen[base + 12].tries, 0);
    EXPECT_TRUE(seen[base + 12].socket);
  }
  EXPECT_EQ(State(), 2);

  // A phone program that starts listening late is connected to.
  const int late = ListenOnPort(port);
  ASSERT_GE(late, 0);
  fds.push_back(late);
  for (int tick = 0; tick < 4 && State() != 3; ++tick) Tick();
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(Interval(), 1000);
  const int peer = AcceptWithin(late);
  fds.push_back(peer);
  ASSERT_GE(peer, 0);
  EXPECT_EQ(ReadAvailable(peer), kHideAndReInit);
  EXPECT_EQ(LogTexts("Phone link: connected"), std::vector<std::string>{"Phone link: connected to 127.0.0.1:" + std::to_string(port)});
}

// A port held by a program of another user: the link makes no connection
// to it (so it gets no dialled number, no message), starts no program of
// its own that could not take the port, and says so in one line.
TEST_F(PhoneLinkTest, AListenerOfAnotherUserOnThePortGetsNoConnectionAndOneErrorLine) {
  if (!ForeignListener::Usable()) GTEST_SKIP() << "only root can listen as another user";
  ForeignListener foreign;
  ASSERT_GT(foreign.Port(), 0);
  ScopedEnv port("DW_PHONE_PORT", std::to_string(foreign.Port()).c_str());
  app().shell.phocopath = Script("prog/" + progName, "exec sleep 60\n");
  for (int tick = 0; tick < 30; ++tick) Tick();
  EXPECT_EQ(foreign.Seen(), "");
  EXPECT_EQ(State(), 2);
  EXPECT_EQ(LogTexts("ERROR: Phone link: "),
            std::vector<std::string>{"ERROR: Phone link: port " + std::to_string(foreign.Port()) +
                                     " is served by a program of another user (user id 65534); the link "
                                     "connects to it and sends it nothing"});
  EXPECT_TRUE(LogTexts("Phone link: started").empty());
  EXPECT_TRUE(LogTexts("WARNING! Phone link: ").empty()) << "the error line said why";
}

// Trying without a link from the start on: one line at ten seconds says
// why, none before, and no second one however long it goes on.
TEST_F(PhoneLinkTest, NoLinkForTenSecondsGetsOneLineSayingWhy) {
  const int port = ClosedLoopbackPort();
  ScopedEnv portEnv("DW_PHONE_PORT", std::to_string(port).c_str());
  app().shell.phocopath = Script("prog/" + progName, "exec sleep 60\n");
  const platform::SteadyTime start = platform.Loop().Now();
  StartLink();
  std::vector<std::string> lines;
  platform::SteadyTime said{};
  while (platform.Loop().Now() - start < std::chrono::seconds(30)) {
    Tick();
    if (lines.empty() && !(lines = LogTexts("WARNING! Phone link: ")).empty()) said = platform.Loop().Now();
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(LogTexts("WARNING! Phone link: ").size(), 1u);
  EXPECT_GE(said - start, std::chrono::seconds(10));
  EXPECT_LE(said - start, std::chrono::seconds(11));
  EXPECT_EQ(lines[0], "WARNING! Phone link: no link to the phone program after 10 seconds: nothing listens on port " +
                          std::to_string(port) + ", though the phone program " + app().shell.phocopath +
                          " runs (pid " + std::to_string(app().phone.PhoneProcessId) + ")");
}

// The phone program another copy of the program started takes one link at
// a time: it dropped ours at once for the other copy's. The link says so
// once and leaves it alone while it listens; once it has gone, the link
// starts a phone program of its own. (A program that drops every link
// while it holds none other is tried again: see the dropped connections.)
TEST_F(PhoneLinkTest, APhoneProgramOfAnotherCopyThatTakesOneLinkAtATimeIsLeftToIt) {
  ListenOnLinkPort();
  ASSERT_GT(RunOwn(SleeperCopy("other/" + progName), listener), 0);
  app().shell.phocopath = Script("prog/" + progName, "exec sleep 60\n");
  for (int i = 0; i < 500 && !FindPhoneProgram(); ++i) ::usleep(10000);
  Tick();
  Tick();
  ASSERT_EQ(State(), 3);
  const int taken = AcceptWithin(listener);
  ASSERT_GE(taken, 0);
  // The other copy's link comes, and ours is dropped for it.
  const int otherCopy = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  fds.push_back(otherCopy);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
  ASSERT_EQ(::connect(otherCopy, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  const int otherLink = AcceptWithin(listener);
  ASSERT_GE(otherLink, 0);
  fds.push_back(otherLink);
  ::close(taken);
  ASSERT_TRUE(Until([&] { return State() == 2; }));
  for (int tick = 0; tick < 10; ++tick) Tick();
  EXPECT_EQ(AcceptWithin(listener, 0), -1) << "no second try";
  EXPECT_EQ(LogTexts("WARNING! Phone link: "),
            std::vector<std::string>{"WARNING! Phone link: port " + port + " is served by another copy's phone program"});
  EXPECT_TRUE(LogTexts("Phone link: started").empty());

  // The other copy's phone program ends.
  for (pid_t pid : std::exchange(ownSpawns, {})) {
    ::kill(pid, SIGKILL);
    WaitExit(pid, milliseconds(5000));
  }
  ::close(listener);
  fds.erase(std::find(fds.begin(), fds.end(), listener));
  for (int tick = 0; tick < 3 && LogTexts("Phone link: started").empty(); ++tick) Tick();
  EXPECT_EQ(LogTexts("Phone link: started").size(), 1u);
}

// ---- receiving

TEST_F(PhoneLinkTest, WholeMessagesReachTheHandlerAsUtf8HoweverTheReadsFall) {
  const int peer = RunningLink();
  ASSERT_GE(peer, 0);
  const std::string name = "<PhoneControl.NET><Operator>M\xC3\xBCller</Operator></PhoneControl.NET>";
  // Two messages in one read.
  SendAll(peer, name + "\r\n" + name);
  ASSERT_TRUE(Until([&] { return messages.size() == 2; }));
  // One message in two reads, the cut inside its "ü".
  const size_t cut = name.find('\xBC');
  SendAll(peer, name.substr(0, cut));
  ASSERT_TRUE(Until([&] { return app().phone.Link.Received.Held() == cut; }));
  EXPECT_EQ(messages.size(), 2u);
  SendAll(peer, name.substr(cut));
  ASSERT_TRUE(Until([&] { return messages.size() == 3; }));
  // A message that is not UTF-8 is read as Windows-1252.
  SendAll(peer, "<PhoneControl.NET><Operator>M\xFCller \x80</Operator></PhoneControl.NET>");
  ASSERT_TRUE(Until([&] { return messages.size() == 4; }));
  const std::string utf8 = "<PhoneControl.NET><Operator>M\xC3\xBCller</Operator></PhoneControl.NET>";
  EXPECT_EQ(messages[0], utf8);
  EXPECT_EQ(messages[1], utf8);
  EXPECT_EQ(messages[2], utf8);
  EXPECT_EQ(messages[3], "<PhoneControl.NET><Operator>M\xC3\xBCller \xE2\x82\xAC</Operator></PhoneControl.NET>");
}

TEST_F(PhoneLinkTest, AMessageOver64MiBIsDroppedWithOneWarningAndTheNextIsHandled) {
  const int peer = RunningLink();
  ASSERT_GE(peer, 0);
  std::string flood = "<PhoneControl.NET><PhoneBook>";
  flood.append(std::size_t{65} << 20, 'x');
  size_t sent = 0;
  size_t mostHeld = 0;
  while (sent < flood.size()) {
    const ssize_t n = ::send(peer, flood.data() + sent, flood.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) sent += static_cast<size_t>(n);
    platform.Loop().DoEvents();
    mostHeld = std::max(mostHeld, app().phone.Link.Received.Held());
  }
  const std::string next = "<PhoneControl.NET><Operator>Net</Operator></PhoneControl.NET>";
  SendAll(peer, next);
  ASSERT_TRUE(Until([&] { return !messages.empty(); }, milliseconds(10000)));
  EXPECT_EQ(messages, std::vector<std::string>{next});
  EXPECT_LE(mostHeld, (std::size_t{64} << 20) + (std::size_t{1} << 20)) << "the buffer stays near its cap";
  EXPECT_EQ(app().phone.Link.Received.Held(), 0u);
  EXPECT_EQ(LogTexts("WARNING! Phone link:"),
            std::vector<std::string>{"WARNING! Phone link: message over 64 MiB dropped"});
  EXPECT_EQ(State(), 3) << "the connection stays";
}

// A handler that lets pending events run (as screen changes do) gets the
// data that arrived meanwhile after it returns, in order, not inside it.
TEST_F(PhoneLinkTest, DataArrivingWhileAMessageIsHandledIsFetchedAfterIt) {
  const int peer = RunningLink();
  ASSERT_GE(peer, 0);
  int depth = 0, deepest = 0;
  app().phone.Link.Hooks.OnPhoneMessage = [&](const std::string& m) {
    ++depth;
    deepest = std::max(deepest, depth);
    messages.push_back(m);
    if (messages.size() == 1) {
      SendAll(peer, "<PhoneControl.NET><B/></PhoneControl.NET>");
      platform.Loop().DoEvents();
      platform.Loop().DoEvents();
    }
    --depth;
  };
  SendAll(peer, "<PhoneControl.NET><A/></PhoneControl.NET>");
  ASSERT_TRUE(Until([&] { return messages.size() == 2; }));
  EXPECT_EQ(messages[0], "<PhoneControl.NET><A/></PhoneControl.NET>");
  EXPECT_EQ(messages[1], "<PhoneControl.NET><B/></PhoneControl.NET>");
  EXPECT_EQ(deepest, 1);
}

// ---- losing the connection

class PhoneLinkDropTest : public PhoneLinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PhoneLinkDropTest, APeerThatClosesOrResetsIsSeenAtOnceAndConnectedToAgain) {
  const bool reset = GetParam();
  const int peer = RunningLink();
  ASSERT_GE(peer, 0);
  PhoneState& phone = app().phone;
  phone.PhoneLinkUp = true;
  phone.PhoneOperator = "Net";
  phone.PhoneSignal = 80;
  phone.IntContactList.assign(1, Contact());
  phone.IntContactList[0].Name = "Anna";
  const int ended = sendsEnded;
  const Socket* old = phone.Link.winsRozEd.get();
  if (reset)
    ResetClose(std::exchange(fds.back(), -1));
  else
    ::shutdown(peer, SHUT_RDWR);
  ASSERT_TRUE(Until([&] { return State() == 2; }));
  EXPECT_FALSE(phone.PhoneLinkUp);
  EXPECT_EQ(phone.PhoneOperator, "");
  EXPECT_EQ(phone.PhoneSignal, 0);
  EXPECT_EQ(sendsEnded, ended + 1);
  EXPECT_EQ(phone.PhoneLinkTries, 0);
  ASSERT_NE(phone.Link.winsRozEd, nullptr);
  EXPECT_NE(phone.Link.winsRozEd.get(), old) << "a fresh socket";
  EXPECT_EQ(Interval(), 500);
  ASSERT_EQ(phone.IntContactList.size(), 1u);
  EXPECT_EQ(phone.IntContactList[0].Name, "Anna") << "the lists stay";
  EXPECT_EQ(LogTexts("Phone link: connection lost: ").size(), 1u);

  // The phone program still listens: the link is back.
  Tick();
  Tick();
  EXPECT_EQ(State(), 3);
  const int again = AcceptWithin(listener);
  fds.push_back(again);
  ASSERT_GE(again, 0);
  EXPECT_EQ(ReadAvailable(again), kHideAndReInit);
}

INSTANTIATE_TEST_SUITE_P(Peer, PhoneLinkDropTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Resets" : "Closes"; });

// A phone program that takes every connection and drops it again soon
// after, for three minutes: the log gets a line pair a minute and a count,
// and no descriptor is left behind.
TEST_F(PhoneLinkTest, AConnectionDroppedAgainAndAgainLogsAPairAMinuteAndLeaksNothing) {
  const int peer = RunningLink();
  ASSERT_GE(peer, 0);
  std::deque<std::pair<int, platform::SteadyTime>> taken = {{peer, platform.Loop().Now()}};
  fds.clear();
  fds.push_back(listener);
  const int before = OpenDescriptors();
  const auto watch = platform.Loop().WatchFd(listener, POLLIN, [&](short) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) taken.emplace_back(fd, platform.Loop().Now());
  });
  platform::Timer dropper(platform.Loop(), 100, true);
  dropper.SetOnTimer([&] {
    while (!taken.empty() && platform.Loop().Now() - taken.front().second >= milliseconds(1200)) {
      ResetClose(taken.front().first);
      taken.pop_front();
    }
  });
  int connects = 0;
  bool wasRunning = true;
  const auto end = platform.Loop().Now() + std::chrono::minutes(3);
  while (platform.Loop().Now() < end) {
    platform.Loop().RunFor(milliseconds(100));
    if (State() == 3 && !wasRunning) ++connects;
    wasRunning = State() == 3;
  }
  platform.Loop().Unwatch(watch);
  for (auto& [fd, when] : taken) ResetClose(fd);
  taken.clear();
  platform.Loop().RunFor(milliseconds(100));
  EXPECT_GT(connects, 30) << "the link kept reconnecting";
  const auto connected = LogTexts("Phone link: connected");
  EXPECT_GE(connected.size(), 3u);
  EXPECT_LE(connected.size(), 4u);
  EXPECT_FALSE(LogTexts("Phone link: connection lost: ").empty());
  bool counted = false;
  for (const std::string& line : LogTexts("Phone link: connection lost: "))
    counted = counted || line.find(" more connections lost)") != std::string::npos;
  EXPECT_TRUE(counted);
  EXPECT_LE(OpenDescriptors(), before + 1) << "at most the socket of the attempt under way";
}

// ---- sending

TEST_F(PhoneLinkTest, ASendDuringASendGoesOutAfterItAndNothingGoesOutUnconnected) {
  const int peer = RunningLink();
  ASSERT_GE(peer, 0);
  ReadAvailable(peer);
  Socket& socket = *app().phone.Link.winsRozEd;
  bool inner = false;
  socket.OnSendProgress = [&](int32_t, int32_t) {
    if (inner) return;
    inner = true;
    EXPECT_TRUE(SendPhoneMessage("<Second/>")) << "queued counts as handed on";
  };
  EXPECT_TRUE(SendPhoneMessage("<First/>"));
  EXPECT_TRUE(app().phone.PhoneSendQueue.empty());
  EXPECT_FALSE(app().phone.PhoneSendBusy);
  EXPECT_EQ(ReadAvailable(peer),
            "<PhoneControl.NET><First/></PhoneControl.NET>\r<PhoneControl.NET><Second/></PhoneControl.NET>\r");

  app().phone.Link.winsRozEd.reset();
  EXPECT_FALSE(SendPhoneMessage("<Third/>"));
  EXPECT_EQ(ReadAvailable(peer), "");
}

}  // namespace
}  // namespace dw::test
