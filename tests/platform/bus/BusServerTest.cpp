// The bus server on real sockets: answers, the bad-input table (each bad
// peer closed with one line while the others are still answered), the peer
// limit, other users, and waiting for a peer's answer.
#include <gtest/gtest.h>

#include <ostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/un.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/loop/FakeClock.h"
#include "platform/pictures/PictureMemory.h"
#include "support/BusFixture.h"

namespace dw::test {
namespace {

using platform::BusClient;
using platform::BusKind;
using platform::BusPacket;

std::string Le(uint32_t n) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return s;
}

TEST_F(BusTest, ATextIsAnsweredOneBeforeItIsHandedOn) {
  Open();
  auto c = Connect();
  bool ackedFirst = false;
  // The answer is already waiting on the client's socket when the text runs.
  onText = [&](const BusPacket&) { ackedFirst = c->Receive(std::chrono::milliseconds(0)).has_value(); };
  ASSERT_TRUE(c->Send(platform::MakeCopyData("Dashwright", 1, std::string("play\0", 5))));
  ASSERT_TRUE(PumpUntil([&] { return !texts.empty(); }));
  EXPECT_TRUE(ackedFirst);
  EXPECT_EQ(texts[0].bytes, std::string("play\0", 5));
  EXPECT_TRUE(lines.empty());
}

TEST_F(BusTest, CloseRequestsAndAnnouncementsAreAnswered) {
  Open();
  auto c = Connect();
  auto a = Ask(*c, platform::MakeAnnounce("Cls", "Probe"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, BusKind::Ack);
  EXPECT_NE(server->FindWindow("PROBE"), 0u);
  EXPECT_EQ(server->WindowClass(server->FindWindow("probe")), "Cls");
  EXPECT_EQ(server->FindWindow("Prob"), 0u);
  ASSERT_TRUE(Ask(*c, platform::MakeClose()));
  EXPECT_EQ(closeRequests, 1);
  // A window lasts as long as its connection.
  c->Disconnect();
  ASSERT_TRUE(PumpUntil([&] { return server->PeerCount() == 0; }));
  EXPECT_EQ(server->FindWindow("Probe"), 0u);
  EXPECT_TRUE(lines.empty());
}

TEST_F(BusTest, ACallIsAnsweredByOneReplyAndNeverByAnAck) {
  std::vector<std::string> calls;
  onCall = [&](uint64_t peer, const BusPacket& p) {
    calls.push_back(p.title);
    // A result too big for one packet still answers the caller.
    server->SendReply(peer, platform::MakeReply(0, std::string(p.title == "Big" ? platform::kBusMaxPacket : 2, 'r')));
  };
  Open();
  auto c = Connect();
  auto small = Ask(*c, platform::MakeCall("Small", {}));
  ASSERT_TRUE(small);
  EXPECT_EQ(small->kind, BusKind::Reply);
  EXPECT_EQ(small->bytes, "rr");
  auto big = Ask(*c, platform::MakeCall("Big", {}));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->number, 6);
  EXPECT_EQ(big->bytes, "Overflow");
  EXPECT_FALSE(c->Receive(std::chrono::milliseconds(20)).has_value());
  EXPECT_EQ(calls, (std::vector<std::string>{"Small", "Big"}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("does not fit in one packet"), std::string::npos) << lines[0];
  // A reply is the program's to send: a peer sending one is closed.
  ASSERT_TRUE(c->Send(platform::MakeReply(0, "")));
  EXPECT_TRUE(ClosedByServer(*c));
  EXPECT_NE(lines.back().find("a reply packet, which only the program sends"), std::string::npos) << lines.back();
  // Gone before its reply: nothing is sent and nothing is said.
  lines.clear();
  EXPECT_FALSE(server->SendReply(12345, platform::MakeReply(0, "")));
  EXPECT_TRUE(lines.empty());
}

TEST_F(BusTest, WithoutAnAutomationObjectACallIsAnsweredInvalid) {
  Open();
  auto c = Connect();
  auto a = Ask(*c, platform::MakeCall("GetInfo", {"time"}));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, BusKind::Reply);
  EXPECT_EQ(a->number, 5);
}

TEST_F(BusTest, InputIsTakenOnlyWhenAllowed) {
  platform::BusServer::Options options;
  options.allowInput = true;
  Open(options);
  auto c = Connect();
  ASSERT_TRUE(Ask(*c, platform::MakeInput(platform::BusInputAction::PointerDown, 3, 4)));
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0].x, 3);
}

struct BadInput {
  const char* name;
  std::string bytes;
  const char* line;
  // That many 'x' after the bytes, made when the case runs: every test
  // process registers the cases, and most never run them.
  size_t xs = 0;
  std::string Packet() const { return bytes + std::string(xs, 'x'); }
  friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
};

class BusBadInput : public BusTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BusBadInput, ClosesThatPeerWithOneLineAndRunsNothing) {
  Open();
  auto good = Connect();
  auto bad = Connect();
  ASSERT_TRUE(bad->SendRaw(GetParam().Packet()));
  EXPECT_TRUE(ClosedByServer(*bad));
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(inputs.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("ERROR: Bus: ")) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().line), std::string::npos) << lines[0];
  // The others are still answered.
  auto a = Ask(*good, platform::MakeCopyData("Dashwright", 1, "x"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, BusKind::Ack);
  EXPECT_EQ(texts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusBadInput,
    ::testing::Values(BadInput{"TruncatedHeader", std::string("\x01\x05\x00", 3), "truncated field header"},
                      BadInput{"LengthPastTheEnd", "\x01" + Le(100) + "Dash", "field length past the end"},
                      BadInput{"OneByteOverTheLimit", "\x01", "a packet over 65536 bytes", platform::kBusMaxPacket},
                      BadInput{"FarOverTheLimit", "\x01", "a packet over 65536 bytes", 200000},
                      BadInput{"ZeroBytes", "", "an empty packet"},
                      BadInput{"UnknownKind", "\x09" + Le(0), "unknown kind 9"},
                      BadInput{"InputNotAllowed",
                               platform::EncodeBusPacket(platform::MakeInput(platform::BusInputAction::KeyDown, 13, 0)),
                               "DW_BUS_INPUT=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusTest, TenThousandGarbagePacketsCostOneLine) {
  Open();
  auto bad = Connect();
  int sent = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string garbage(1 + i % 50, static_cast<char>(0x80 + i % 100));
    if (::send(bad->Fd(), garbage.data(), garbage.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0) {
      if (errno != EAGAIN) break;  // the server has closed it
      Pump(std::chrono::milliseconds(1));
      --i;
      continue;
    }
    ++sent;
  }
  EXPECT_GT(sent, 0);
  EXPECT_TRUE(ClosedByServer(*bad));
  EXPECT_EQ(ErrorLines(), 1u);
  EXPECT_TRUE(texts.empty());
}

TEST_F(BusTest, APeerThatNeverReadsItsAnswersIsClosed) {
  Open();
  auto lazy = Connect();
  const std::string packet = platform::EncodeBusPacket(platform::MakeCopyData("Dashwright", 1, "x"));
  for (int i = 0; i < 1000 && !lazy->HungUp(); ++i) {
    while (::send(lazy->Fd(), packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0) {
      if (errno != EAGAIN) break;
      Pump(std::chrono::milliseconds(1));
    }
    if (errno == EPIPE || errno == ECONNRESET) break;
    if (i % 50 == 0) Pump(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(PumpUntil([&] { return server->PeerCount() == 0; }));
  EXPECT_EQ(ErrorLines(), 1u);
  EXPECT_NE(lines.at(0).find("reads none of its answers"), std::string::npos) << lines[0];
  // Every text that ran had been answered; the one whose answer could not
  // go out did not run.
  EXPECT_LT(texts.size(), 1000u);
}

TEST_F(BusTest, SixtyFiveClientsAtOnce) {
  Open();
  std::vector<std::unique_ptr<BusClient>> clients;
  for (int i = 0; i < 70; ++i) {
    clients.push_back(Connect());
    runtime.Loop().DoEvents();
  }
  ASSERT_EQ(server->PeerCount(), 64u);
  // A refused client's send may fail: its connection is gone, its "busy"
  // waits to be read.
  for (auto& c : clients) c->Send(platform::MakeAnnounce("", "w"));
  std::vector<std::optional<BusPacket>> answers(clients.size());
  ASSERT_TRUE(PumpUntil([&] {
    bool all = true;
    for (std::size_t i = 0; i < clients.size(); ++i) {
      if (!answers[i]) answers[i] = clients[i]->Receive(std::chrono::milliseconds(0));
      all = all && answers[i].has_value();
    }
    return all;
  }));
  int served = 0, busy = 0;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    ASSERT_EQ(answers[i]->kind, BusKind::Ack);
    if (answers[i]->number == platform::kBusAnswered) ++served;
    if (answers[i]->number == platform::kBusBusy && ClosedByServer(*clients[i])) ++busy;
  }
  EXPECT_EQ(served, 64);
  EXPECT_EQ(busy, 6);
  EXPECT_EQ(server->PeerCount(), 64u);
  // One line a second at most, however many knock.
  EXPECT_EQ(ErrorLines(), 1u);
  EXPECT_NE(lines.at(0).find("64 are connected already"), std::string::npos);
}

// A full table in which a program has hung up before the loop came to it:
// the newcomer takes its place at once, no "busy", no line.
TEST_F(BusTest, AProgramThatHungUpGivesItsPlaceToTheNextAtOnce) {
  platform::BusServer::Options options;
  options.maxPeers = 2;
  Open(options);
  auto stays = Connect();
  auto gone = Connect();
  ASSERT_TRUE(PumpUntil([&] { return server->PeerCount() == 2; }));
  gone->Disconnect();
  auto newcomer = Connect();
  auto answer = Ask(*newcomer, platform::MakeCopyData("Dashwright", 1, "x"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->number, platform::kBusAnswered);
  answer = Ask(*stays, platform::MakeCopyData("Dashwright", 1, "y"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->number, platform::kBusAnswered);
  EXPECT_EQ(server->PeerCount(), 2u);
  EXPECT_TRUE(lines.empty()) << lines.front();
}

// A full table: the connection silent longest past the idle limit that
// announced no window makes room; a window or a peer heard lately keeps its
// place, and with none idle the newcomer is answered "busy" and closed. The
// clock is moved by hand, so that "lately" holds however slow the machine.
class BusTestOnAClockMovedByHand : public BusTest {
 protected:
  BusTestOnAClockMovedByHand() : BusTest(std::make_unique<platform::FakeClock>()) {}
};

TEST_F(BusTestOnAClockMovedByHand, AFullTableClosesTheIdlestSilentPeerElseAnswersBusy) {
  platform::BusServer::Options options;
  options.maxPeers = 4;
  Open(options);
  auto window = Connect();
  ASSERT_TRUE(Ask(*window, platform::MakeAnnounce("", "Quiet window")));
  auto oldest = Connect();
  Pump();
  auto older = Connect();
  auto talker = Connect();
  ASSERT_TRUE(PumpUntil([&] { return server->PeerCount() == 4; }));
  Pump(options.idleLimit + std::chrono::seconds(1));
  ASSERT_TRUE(Ask(*talker, platform::MakeCopyData("Dashwright", 1, "x")));

  std::vector<std::unique_ptr<BusClient>> clients;
  for (platform::BusClient* gone : {oldest.get(), older.get()}) {
    auto newcomer = Connect();
    auto answer = Ask(*newcomer, platform::MakeCopyData("Dashwright", 1, "y"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->number, platform::kBusAnswered);
    EXPECT_TRUE(ClosedByServer(*gone));
    clients.push_back(std::move(newcomer));
  }
  EXPECT_EQ(server->PeerCount(), 4u);
  EXPECT_NE(server->FindWindow("Quiet window"), 0u);

  // Refused before it sent anything, and after: "busy" either way.
  auto early = Connect();
  Pump();
  EXPECT_EQ(early->Request(platform::MakeCopyData("Dashwright", 1, "z"), std::chrono::milliseconds(500)),
            platform::BusClient::Result::Busy);
  auto late = Connect();
  auto answer = Ask(*late, platform::MakeCopyData("Dashwright", 1, "z"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->kind, BusKind::Ack);
  EXPECT_EQ(answer->number, platform::kBusBusy);
  EXPECT_TRUE(ClosedByServer(*late));
  EXPECT_EQ(texts.size(), 3u) << "nothing a refused program sent runs";

  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("Bus: closed a connection that sent nothing"); }),
            2);
  EXPECT_EQ(ErrorLines(), 1u) << "one line a second at most for the refusals";
}

// A window with a caption of 60,000 characters that misbehaves: the line
// quotes 200 of them.
TEST_F(BusTest, ALineQuotesAtMostTwoHundredCharactersOfACaption) {
  Open();
  auto c = Connect();
  const std::string caption(60000, 'c');
  ASSERT_TRUE(Ask(*c, platform::MakeAnnounce("", caption)));
  ASSERT_TRUE(c->SendRaw("\x09" + Le(0)));
  EXPECT_TRUE(ClosedByServer(*c));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("(window \"" + std::string(200, 'c') + "...\")"), std::string::npos);
  EXPECT_LT(lines[0].size(), 400u);
}

TEST_F(BusTest, APeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as user 65534";
  // A world-open folder, so that the other user can reach the socket at all.
  ::chmod(dir.Path().c_str(), 0777);
  Open();
  ::chmod(Path().c_str(), 0777);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
    BusClient c;
    if (!c.Connect(Path())) ::_exit(11);
    c.Send(platform::MakeCopyData("Dashwright", 1, std::string("play\0", 5)));
    auto answer = c.Receive(std::chrono::milliseconds(5000));
    ::_exit(answer ? 12 : (c.HungUp() ? 0 : 13));
  }
  ASSERT_GT(child, 0);
  int status = -1;
  PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, std::chrono::seconds(10));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10/11: could not become the user or connect, 12: answered";
  EXPECT_TRUE(texts.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("user id 65534"), std::string::npos) << lines[0];
}

TEST_F(BusTest, ATextToAPeerWaitsForItsAnswer) {
  Open();
  auto probe = Connect();
  ASSERT_TRUE(Ask(*probe, platform::MakeAnnounce("", "Probe")));
  const uint64_t peer = server->FindWindow("PROBE");
  ASSERT_NE(peer, 0u);
  // The peer answers from another thread while the server waits.
  std::thread answer([&] {
    auto p = probe->Receive(std::chrono::milliseconds(3000));
    if (p && p->kind == BusKind::CopyData) probe->Send(platform::MakeAck(1));
  });
  EXPECT_EQ(server->SendCopyData(peer, "PROBE", 1, "clock||12:00"), platform::BusServer::SendResult::Acked);
  answer.join();
  EXPECT_TRUE(lines.empty());
}

TEST_F(BusTest, TextsThatComeWhileAnAnswerIsAwaitedRunAfterIt) {
  Open();
  auto probe = Connect();
  ASSERT_TRUE(Ask(*probe, platform::MakeAnnounce("", "Probe")));
  std::thread peer([&] {
    auto p = probe->Receive(std::chrono::milliseconds(3000));
    probe->Send(platform::MakeCopyData("Dashwright", 1, "a"));
    probe->Send(platform::MakeCopyData("Dashwright", 1, "b"));
    if (p && p->kind == BusKind::CopyData) probe->Send(platform::MakeAck(1));
  });
  EXPECT_EQ(server->SendCopyData(server->FindWindow("Probe"), "Probe", 1, "x"),
            platform::BusServer::SendResult::Acked);
  peer.join();
  // Not inside the wait: once the loop runs again, in the order sent.
  EXPECT_TRUE(texts.empty());
  ASSERT_TRUE(PumpUntil([&] { return texts.size() == 2; }));
  EXPECT_EQ(texts[0].bytes, "a");
  EXPECT_EQ(texts[1].bytes, "b");
  EXPECT_TRUE(lines.empty());
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
  return -1;
}

// A peer may send up to 1024 packets of 64 KiB while a text waits for its
// answer; they wait in memory. Once they went with a peer that went away,
// the memory they took goes back to the system, also under the
// program's own allocator settings, which keep up to 128 MB of freed memory
// otherwise. The peer must send its packets within the server's 2 s wait
// for the answer, so the suite runs this test alone.
TEST_F(BusTest, ThePacketsHeldForAPeerThatWentGiveTheirMemoryBack) {
  platform::KeepFreedPictureMemory();
  constexpr int kPackets = 1000;
  Open();
  auto probe = Connect();
  ASSERT_TRUE(Ask(*probe, platform::MakeAnnounce("", "Probe")));
  const BusPacket packet = platform::MakeCopyData("Dashwright", 1, std::string(60 * 1024, 'x'));
  const long before = ResidentKilobytes();
  std::thread peer([&] {
    auto p = probe->Receive(std::chrono::milliseconds(3000));
    // Each packet, whenever the server has room for it again.
    for (int i = 0, tries = 0; i < kPackets && tries < 100000; ++tries) {
      if (probe->Send(packet)) ++i;
      else std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (p && p->kind == BusKind::CopyData) probe->Send(platform::MakeAck(1));
    probe->Disconnect();
  });
  const auto result = server->SendCopyData(server->FindWindow("Probe"), "Probe", 1, "x");
  peer.join();
  EXPECT_EQ(result, platform::BusServer::SendResult::Acked);
  EXPECT_GT(ResidentKilobytes() - before, 15 * 1024) << "the held packets take their room";
  EXPECT_TRUE(PumpUntil([&] { return server->PeerCount() == 0; }));
  EXPECT_LE(ResidentKilobytes() - before, 10 * 1024) << "kB kept";
}

TEST_F(BusTest, APeerThatNeverAnswersIsClosedAfterTwoSeconds) {
  Open();
  auto mute = Connect();
  ASSERT_TRUE(Ask(*mute, platform::MakeAnnounce("", "Mute")));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(server->SendCopyData(server->FindWindow("Mute"), "Mute", 1, "x"),
            platform::BusServer::SendResult::Failed);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(1900));
  EXPECT_LT(waited, std::chrono::milliseconds(4000));
  EXPECT_EQ(server->PeerCount(), 0u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no answer within 2000 ms"), std::string::npos) << lines[0];
}

TEST_F(BusTest, ATextTooLongForOnePacketIsNotSent) {
  Open();
  auto probe = Connect();
  ASSERT_TRUE(Ask(*probe, platform::MakeAnnounce("", "Probe")));
  EXPECT_EQ(server->SendCopyData(server->FindWindow("Probe"), "Probe", 1, std::string(70000, 'x')),
            platform::BusServer::SendResult::TooLong);
  EXPECT_FALSE(probe->Receive(std::chrono::milliseconds(50)));
  EXPECT_EQ(ErrorLines(), 1u);
  EXPECT_EQ(server->PeerCount(), 1u);
}

TEST(BusServerOpen, APathLongerThanASocketAddressIsRefusedNotShortened) {
  platform::Runtime runtime(std::make_unique<platform::SystemClock>(), std::make_unique<platform::HeadlessDisplay>(8, 8),
                            std::make_unique<platform::FakeDisplayModes>(platform::DisplayMode{8, 8, 32, 60}));
  TempDir dir;
  const std::string path = dir / std::string(120, 'b');
  std::string why;
  EXPECT_FALSE(platform::BusServer::Open(runtime.Loop(), path, {}, {}, &why));
  EXPECT_NE(why.find("more than a socket address holds"), std::string::npos) << why;
  EXPECT_FALSE(std::filesystem::exists(path.substr(0, 107)));
}

TEST_F(BusTest, AStaleSocketIsReplacedAndTheSocketGoesWithTheServer) {
  {
    // A socket file left behind by a copy that died.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", Path().c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  Open();
  auto c = Connect();
  EXPECT_TRUE(Ask(*c, platform::MakeClose()));
  server.reset();
  EXPECT_FALSE(std::filesystem::exists(Path()));
}

}  // namespace
}  // namespace dw::test
