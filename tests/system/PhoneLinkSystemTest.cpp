// The real program, headless, with dwphone as its phone program: the link
// starts it, connects and sends its first two messages; a second start of
// the program finds the phone program running; a phone program that drops
// every connection leaves the program answering and its descriptors flat;
// the keypad on the call screen, and closing the link, which ends the phone
// program; a listener of another user on the port gets no byte; a message
// far larger than a phone sends leaves no memory behind.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/Text.h"
#include "support/ChildState.h"
#include "support/ForeignListener.h"
#include "support/Patience.h"
#include "support/Processes.h"
#include "support/ProgramLauncher.h"
#include "support/SocketPeer.h"

namespace dw::test {
namespace {

using std::chrono::milliseconds;

class PhoneLinkSystemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Closing the link ends the phone program; one a failed test left
    // running is ended here, never left behind.
    for (pid_t pid : PhonePids())
      if (CommandLine(pid).find(p.Folder()) != std::string::npos) ::kill(pid, SIGTERM);
    for (pid_t pid : ownPhones) {
      ::kill(pid, SIGTERM);
      WaitExit(pid, milliseconds(5000));
    }
  }

  // dwphone as installed beside the program, under a name of this run's
  // own: the link finds a phone program by name among all our processes.
  ProgramLauncher::Options Options(const std::string& script = "", const std::string& ini = "") {
    phoneName = "dwphone-" + std::to_string(::getpid());
    port = std::to_string(ClosedLoopbackPort());
    ProgramLauncher::Options options;
    options.ini = "phocopath=" + p.File(phoneName) + "\r\n" + ini;
    options.env = {"DW_PHONE_PORT=" + port, "DWPHONE_LOG=" + p.File("phone.log")};
    // Always a script, an empty one only logs: without one, dwphone started
    // as the link starts it would act as a phone and answer.
    options.env.push_back("DWPHONE_SCRIPT=" + p.dir.Write("phone.script", script));
    p.Prepare(options);
    std::error_code ec;
    std::filesystem::create_hard_link(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phoneName), ec);
    if (ec) std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phoneName));
    return options;
  }

  std::vector<pid_t> PhonePids() const {
    std::vector<pid_t> out;
    for (const std::string& line : p.LogStarting("Phone link: started ")) {
      const size_t at = line.rfind("(pid ");
      if (at != std::string::npos) out.push_back(std::atoi(line.c_str() + at + 5));
    }
    return out;
  }

  // The phone program's log lines once it holds n of them (at most 20 s).
  std::vector<std::string> PhoneLog(size_t n) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) {
      lines = text::SplitLines(p.dir.Read("phone.log"));
      if (lines.size() >= n) break;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return lines;
  }

  bool WaitForLogCount(const std::string& prefix, size_t n) const {
    for (int i = 0; i < 1000; ++i) {
      if (p.LogStarting(prefix).size() >= n) return true;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return false;
  }

  // A dwphone of the test's own, as a user may have started it before the
  // program; it talks on the test's port and logs to the test's log.
  pid_t StartOwnPhone() {
    const std::vector<std::string> env = p.Environment({"DW_PHONE_PORT=" + port, "DWPHONE_LOG=" + p.File("phone.log")});
    const pid_t pid = Spawn({p.File(phoneName)}, env);
    if (pid > 0) ownPhones.push_back(pid);
    return pid;
  }

  // The operator the program shows once it reads wanted (asked for at most
  // limit); what it read last otherwise.
  std::string OperatorOnceItIs(const std::string& wanted, milliseconds limit = milliseconds(20000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string out;
    do {
      out.clear();
      p.Send({"--as", "Probe", "--wait", "2", "request;Probe;operator_rozed"}, &out);
      if (out.find("operator_rozed||" + wanted) != std::string::npos) return wanted;
      std::this_thread::sleep_for(milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return out;
  }

  // Whether the process has ended (gone, or a zombie not reaped yet) within limit.
  static bool EndsWithin(pid_t pid, milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const std::string state = ProcStatus(pid, "State");
      if (state.empty() || state.starts_with("Z")) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(milliseconds(10));
    }
  }

  ProgramLauncher p;
  std::string phoneName;
  std::string port;
  std::vector<pid_t> ownPhones;
};

TEST_F(PhoneLinkSystemTest, ThePhoneProgramIsStartedOnceConnectedAndFoundAgainByTheNextStart) {
  const ProgramLauncher::Options options = Options();
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("Phone link: connected to 127.0.0.1:" + port));
  const std::vector<pid_t> phones = PhonePids();
  ASSERT_EQ(phones.size(), 1u);
  // Each message is followed by one carriage return and nothing else.
  const std::vector<std::string> first = {"<PhoneControl.NET><Hide/></PhoneControl.NET>\\r",
                                          "<PhoneControl.NET><ReInit/></PhoneControl.NET>\\r"};
  EXPECT_EQ(PhoneLog(2), first);
  EXPECT_EQ(p.Stop(), 0);
  // The program's end closed the link: the phone program was told to quit
  // and was ended.
  const std::vector<std::string> closed = PhoneLog(3);
  ASSERT_EQ(closed.size(), 3u);
  EXPECT_EQ(closed[2], "<PhoneControl.NET><Quit/></PhoneControl.NET>\\r");
  EXPECT_TRUE(EndsWithin(phones[0], milliseconds(5000)));

  // One running when the program starts is found, not started again, and
  // ended at the close: it runs the very file phocopath names.
  const pid_t own = StartOwnPhone();
  ASSERT_GT(own, 0);
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(WaitForLogCount("Phone link: connected to 127.0.0.1:" + port, 2));
  EXPECT_EQ(PhonePids(), phones) << "found running, not started again";
  const std::vector<std::string> both = PhoneLog(5);
  ASSERT_EQ(both.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(both.begin() + 3, both.end()), first);
  EXPECT_EQ(p.Stop(), 0);
  bool ended = false;
  WaitExit(own, milliseconds(5000), &ended);
  EXPECT_TRUE(ended);
}

TEST_F(PhoneLinkSystemTest, ANumberToDialNeverReachesTheDebugLog) {
  ASSERT_TRUE(p.Start(Options()));
  ASSERT_TRUE(p.WaitForLog("Phone link: connected to 127.0.0.1:" + port));
  EXPECT_EQ(p.Send({"dial_rozed;0123456"}), 0);
  EXPECT_EQ(p.Send({"play||ROZED_DIAL;0123456"}), 0);
  EXPECT_EQ(p.Send({"setvar;x;dial_rozed;1"}), 0);  // another verb's text stays
  EXPECT_EQ(p.Send({"hangup_call_rozed"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: hangup_call_rozed"));
  const std::vector<std::string> log = p.Log();
  for (const char* line : {"COMReceive: dial_rozed;*", "SDK command: dial_rozed;*", "Executing: dial_rozed;*",
                           "COMReceive: play||ROZED_DIAL;*", "Executing: ROZED_DIAL;*",
                           "COMReceive: setvar;x;dial_rozed;1"})
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  EXPECT_EQ(p.LogText().find("0123456"), std::string::npos) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(PhoneLinkSystemTest, APhoneProgramThatDropsEveryConnectionLeavesTheProgramAnsweringAndItsDescriptorsFlat) {
  ASSERT_TRUE(p.Start(Options("wait 700\nreset\n")));
  ASSERT_TRUE(p.WaitForLog("Phone link: connected to 127.0.0.1:" + port));
  ASSERT_TRUE(WaitForLogCount("Phone link: connection lost: ", 1));
  // The player's library, loaded after the start, opens descriptors of its
  // own: the count is taken once it is in.
  ASSERT_TRUE(p.WaitSettled()) << p.LogText();
  const size_t descriptors = OpenDescriptors(p.Pid()).size();
  const size_t messagesBefore = PhoneLog(0).size();
  // Three more connections, each logged by the phone program as its two
  // first messages.
  for (size_t connection = 1; connection <= 3; ++connection) {
    EXPECT_EQ(p.Send({"debugon"}), 0) << "answers while the link comes and goes";
    ASSERT_GE(PhoneLog(messagesBefore + 2 * connection).size(), messagesBefore + 2 * connection);
  }
  EXPECT_LE(OpenDescriptors(p.Pid()).size(), descriptors + 1);
  // One connected and one lost line in the first minute, however many came.
  EXPECT_EQ(p.LogStarting("Phone link: connected").size(), 1u);
  EXPECT_EQ(p.LogStarting("Phone link: connection lost: ").size(), 1u);
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(PhoneLinkSystemTest, TheKeypadReachesThePhoneOnTheCallScreenAndTheCloseEndsThePhoneProgramASecondLater) {
  const ProgramLauncher::Options options = Options("", "motophone=true\r\n");
  // A call screen: the fixture's second screen under the call screen's name.
  std::filesystem::copy_file(p.File("skin/second.skin"), p.File("skin/call_out.skin"));
  // The internal book as a user may have edited it, read at the link's
  // start; a call log the link never loads; the mixer state of a call.
  const std::string book = "<?xml version=\"1.0\"?>\r\n<AddressBook>\r\n  <AddressBookEntry><Name>Anna</Name>"
                           "</AddressBookEntry>\r\n</AddressBook>\r\n";
  const std::string calls = "<?xml version=\"1.0\"?><AllCalls><Call><name>Bert</name></Call></AllCalls>";
  p.dir.Write("INTERNALPB.XML", book);
  p.dir.Write("CALLS.XML", calls);
  p.dir.Write("MixerPresets/CALLTMP.pst", "[Mixer]\r\n");
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("Phone link: connected to 127.0.0.1:" + port));
  ASSERT_EQ(PhoneLog(2).size(), 2u);
  const std::vector<pid_t> phones = PhonePids();
  ASSERT_EQ(phones.size(), 1u);

  EXPECT_EQ(p.Send({"0"}), 0);  // on the main menu: not a key for the phone
  EXPECT_EQ(p.Send({"load;call_out.skin"}), 0);
  EXPECT_EQ(p.Send({"0"}), 0);
  EXPECT_EQ(p.Send({"#"}), 0);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(p.Send({"close_rozed"}), 0);
  ASSERT_TRUE(EndsWithin(phones[0], milliseconds(10000)));
  EXPECT_GE(std::chrono::steady_clock::now() - asked, milliseconds(1000)) << "the phone program had its second";

  const std::vector<std::string> log = PhoneLog(6);
  EXPECT_EQ(std::vector<std::string>(log.begin() + 2, log.end()),
            (std::vector<std::string>{"<PhoneControl.NET><SendKey>0</SendKey></PhoneControl.NET>\\r",
                                      "<PhoneControl.NET><SendKey>#</SendKey></PhoneControl.NET>\\r",
                                      "<PhoneControl.NET><SendATCommand>H</SendATCommand></PhoneControl.NET>\\r",
                                      "<PhoneControl.NET><Quit/></PhoneControl.NET>\\r"}));
  EXPECT_FALSE(std::filesystem::exists(p.File("MixerPresets/CALLTMP.pst")));
  // Written again from the list read: in the writer's own layout.
  const std::string written = p.dir.Read("INTERNALPB.XML");
  EXPECT_NE(written, book);
  EXPECT_NE(written.find("<AddressBook><AddressBookEntry><Name>Anna</Name>"), std::string::npos) << written;
  EXPECT_EQ(p.dir.Read("CALLS.XML"), calls) << "never loaded, never written";
  // The program answers on; the link is off until resumed.
  EXPECT_EQ(p.Send({"resume_rozed"}), 0);
  ASSERT_TRUE(WaitForLogCount("Phone link: started ", 2)) << "a new start, the phone program started again";
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(PhoneLinkSystemTest, AFloodOfGarbageFromThePhoneProgramLeavesTheProgramAnsweringAndTheNextMessageApplies) {
  std::string script = "send <InitDone stage=\"1\" timedOut=\"False\"/>\nsend <InitDone stage=\"2\"/>\n";
  for (int i = 0; i < 10000; ++i) script += "send <Operator>garbage " + std::to_string(i) + "</Operatr>\n";
  script += "half <Operator>Half\nsend <Operator>After</Operator>\n";
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(p.Start(Options(script)));
  ASSERT_TRUE(p.WaitForLog("Phone link: connected to 127.0.0.1:" + port));
  EXPECT_EQ(p.Send({"load;menu.skin"}), 0) << "answers during the flood";
  std::string out;
  for (int i = 0; i < 100 && out.find("operator_rozed||After") == std::string::npos; ++i) {
    out.clear();
    EXPECT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;operator_rozed"}, &out), 0);
  }
  EXPECT_NE(out.find("operator_rozed||After"), std::string::npos) << out;
  // At most one warning a second, and never a message's text.
  const size_t warnings = p.LogStarting("WARNING! Phone link: message not understood").size();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
  EXPECT_GE(warnings, 1u);
  EXPECT_LE(warnings, static_cast<size_t>(seconds.count()) + 1);
  EXPECT_EQ(p.LogText().find("garbage"), std::string::npos);
  EXPECT_EQ(p.Stop(), 0);
}

// A burst of bad messages, then nothing: the count of those held back is
// written within a few seconds, not left waiting for a bad message that
// never comes, and the lines account for every one.
TEST_F(PhoneLinkSystemTest, TheCountOfABurstOfBadMessagesIsWrittenWithoutALaterBadMessage) {
  constexpr size_t kBad = 20;
  std::string script;
  for (size_t i = 0; i < kBad; ++i) script += "send <Operator>garbage</Operatr>\n";
  ASSERT_TRUE(p.Start(Options(script)));
  ASSERT_TRUE(p.WaitForLog("Phone link: connected to 127.0.0.1:" + port));
  const auto counted = [&] {
    size_t n = 0;
    for (const std::string& line : p.LogStarting("WARNING! Phone link: ")) {
      const std::string_view text = std::string_view(line).substr(21);
      if (text.starts_with("message not understood")) {
        const size_t more = text.find("(and ");
        n += 1 + (more == std::string_view::npos ? 0 : std::strtoul(line.c_str() + 21 + more + 5, nullptr, 10));
      } else if (text.find(" more messages refused since the last warning") != std::string_view::npos) {
        n += std::strtoul(line.c_str() + 21, nullptr, 10);
      }
    }
    return n;
  };
  for (int i = 0; i < 500 && counted() < kBad; ++i) std::this_thread::sleep_for(milliseconds(20));
  EXPECT_EQ(counted(), kBad) << p.LogText();
  EXPECT_EQ(p.LogText().find("garbage"), std::string::npos);
  EXPECT_EQ(p.Stop(), 0);
}


// A program of another user listening on the link's port gets no
// connection and no byte: the program says why in one line within 10 s,
// starts no phone program that could not take the port, and answers on.
TEST_F(PhoneLinkSystemTest, AListenerOfAnotherUserOnThePortGetsNoByte) {
  if (!ForeignListener::Usable()) GTEST_SKIP() << "only root can listen as another user";
  ForeignListener foreign;
  ASSERT_GT(foreign.Port(), 0);
  ProgramLauncher::Options options = Options();
  port = std::to_string(foreign.Port());
  options.env.push_back("DW_PHONE_PORT=" + port);  // in place of the one Options chose
  ASSERT_TRUE(p.Start(options));
  // Timed from the program's answer: a slow start on a busy machine is no
  // slowness of the link's.
  const auto started = std::chrono::steady_clock::now();
  const std::string why = "ERROR: Phone link: port " + port +
                          " is served by a program of another user (user id 65534); the link connects to it and "
                          "sends it nothing";
  ASSERT_TRUE(p.WaitForLog(why, Patience())) << p.LogText();
  EXPECT_LE(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  // Attempts go on every half second: after some more of them, still
  // nothing reached it, and the one line stays the only one.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_EQ(p.Send({"debugon"}), 0);
  EXPECT_EQ(foreign.Seen(), "");
  EXPECT_EQ(p.LogStarting("ERROR: Phone link: ").size(), 1u);
  EXPECT_TRUE(p.LogStarting("WARNING! Phone link: ").empty()) << "the error said why";
  EXPECT_TRUE(PhonePids().empty());
  EXPECT_EQ(p.Stop(), 0);
}

// ---- a peer that sends far more than a message holds

long ResidentKilobytes(pid_t pid) { return std::atol(ProcStatus(pid, "VmRSS").c_str()); }

// What the program holds once it has stopped growing: read until two reads
// 300 ms apart differ by less than 1 MB (at most 10 s).
long SettledResidentKilobytes(pid_t pid) {
  long last = ResidentKilobytes(pid);
  for (int i = 0; i < 33; ++i) {
    std::this_thread::sleep_for(milliseconds(300));
    const long now = ResidentKilobytes(pid);
    if (std::labs(now - last) < 1024) return now;
    last = now;
  }
  return last;
}

// Sends all of bytes to a non-blocking peer, waiting while the reader is
// behind (at most 60 s in all); whether all went.
bool SendWithin60s(int fd, std::string_view bytes) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!bytes.empty() && std::chrono::steady_clock::now() < end) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    pollfd wait{fd, POLLOUT, 0};
    ::poll(&wait, 1, 1000);
  }
  return bytes.empty();
}

struct LargeMessage {
  const char* name;
  size_t bytes;
  // Whether its closing tag comes.
  bool whole;
  // The line the program writes about it; "" for none.
  const char* line;

  friend void PrintTo(const LargeMessage& m, std::ostream* out) { *out << m.name; }
  std::string Text() const {
    return whole ? "<PhoneControl.NET><Nothing>" + std::string(bytes, 'x') + "</Nothing></PhoneControl.NET>\r"
                 : "<PhoneControl.NET><PhoneBook>" + std::string(bytes, 'x');
  }
};

class PhoneLinkMemoryTest : public PhoneLinkSystemTest, public ::testing::WithParamInterface<LargeMessage> {};

// The test is the phone program (a program of the user listening on the
// link's port): a message far larger than any phone sends goes through
// the link, a small one after it applies, and 5 s later the program holds
// no more than 10 MB above what it held before.
TEST_P(PhoneLinkMemoryTest, ALargeMessageLeavesNoMemoryBehind) {
  LoopbackListener phone;
  ProgramLauncher::Options options = Options();
  port = std::to_string(phone.Port());
  options.env.push_back("DW_PHONE_PORT=" + port);  // in place of the one Options chose
  ASSERT_TRUE(p.Start(options));
  int link = -1;
  for (int i = 0; i < 20 && link < 0; ++i) link = phone.Accept();
  ASSERT_GE(link, 0) << p.LogText();
  const std::unique_ptr<int, void (*)(int*)> closed(&link, [](int* fd) { ::close(*fd); });
  std::string received;
  for (int i = 0; i < 500 && received.find("<ReInit/>") == std::string::npos; ++i) {
    std::this_thread::sleep_for(milliseconds(20));
    received += ReadAvailable(link);
  }
  ASSERT_NE(received.find("<ReInit/>"), std::string::npos) << received;
  EXPECT_TRUE(PhonePids().empty()) << "the test's listener is the phone program";
  // "Before" is read once the start-up is over (the first frame drawn, the
  // player's library in), so that it holds all but the message.
  ASSERT_TRUE(p.WaitSettled()) << p.LogText();
  // A message through the whole path first, so that "before" holds what
  // handling one takes.
  ASSERT_TRUE(SendWithin60s(link, "<PhoneControl.NET><Operator>Before</Operator></PhoneControl.NET>\r"));
  ASSERT_EQ(OperatorOnceItIs("Before"), "Before");
  const long before = SettledResidentKilobytes(p.Pid());
  ASSERT_GT(before, 0);

  ASSERT_TRUE(SendWithin60s(link, GetParam().Text()));
  ASSERT_TRUE(SendWithin60s(link, "<PhoneControl.NET><Operator>After</Operator></PhoneControl.NET>\r"));
  if (*GetParam().line) ASSERT_TRUE(p.WaitForLog(GetParam().line, Patience())) << p.LogText();
  ASSERT_EQ(OperatorOnceItIs("After", std::chrono::seconds(60)), "After");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  long after = ResidentKilobytes(p.Pid());
  while (after - before > 10 * 1024 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(milliseconds(100));
    after = ResidentKilobytes(p.Pid());
  }
  EXPECT_LE(after - before, 10 * 1024) << "kB kept: before " << before << " kB, after " << after << " kB";
  EXPECT_EQ(p.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Peer, PhoneLinkMemoryTest,
                         ::testing::Values(LargeMessage{"UnterminatedOverTheCap", size_t{70} << 20, false,
                                                        "WARNING! Phone link: message over 64 MiB dropped"},
                                           LargeMessage{"WholeUnderTheCap", size_t{40} << 20, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw::test
