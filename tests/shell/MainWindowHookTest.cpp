// The main window's hook: copy-data texts (terminators, dwData, character
// sets), power notices, the nesting count, and sending texts to our own
// windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

#include "command/CommandFixture.h"
#include "shell/MainWindowHook.h"
#include "startup/MainWindow.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every test starts with the window hooked and an empty log. The log is cleared last because
// several tests compare all of it, and lines written during the setup would spoil them.
class MainWindowHookTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    HookWindow();
    ClearLog();
  }
  // Hands the bytes straight to the hook without going through the bus. The default dwData of 1 is
  // the value whose texts are run; the table below shows 2 being ignored.
  void SendBytes(std::string bytes, int32_t dwData = 1) {
    CopyDataStruct message{dwData, std::move(bytes)};
    DeliverText(message);
  }
};

struct Terminator {
  const char* name;
  int32_t dwData;
  std::string bytes;
  std::vector<std::string> received;  // the COMReceive lines
  // The test library finds this by argument type and prints the case name instead of the raw bytes
  // of the struct.
  friend void PrintTo(const Terminator& c, std::ostream* os) { *os << c.name; }
};

class MainWindowHookTerminators : public MainWindowHookTest, public ::testing::WithParamInterface<Terminator> {};

TEST_P(MainWindowHookTerminators, TheLastCharacterIsDropped) {
  SendBytes(GetParam().bytes, GetParam().dwData);
  std::vector<std::string> expected;
  // A case with no received texts leaves the expected list empty, so the test then demands that no
  // COMReceive line was logged at all.
  for (auto& t : GetParam().received) expected.push_back("COMReceive: " + t);
  EXPECT_EQ(LogStarting("COMReceive: "), expected);
}

// The last character goes whatever it is: a zero is lost harmlessly, but play without one becomes
// pla. No bytes run nothing, while a single zero still runs an empty text. E9 alone is not valid
// UTF-8 and is read as Windows-1252. The explicit lengths matter because a string built from a
// plain literal would stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowHookTerminators,
    ::testing::Values(Terminator{"WithZero", 1, std::string("play\0", 5), {"play"}},
                      Terminator{"WithoutZero", 1, "play", {"pla"}},
                      Terminator{"OtherDwData", 2, std::string("play\0", 5), {}},
                      Terminator{"NoBytes", 1, "", {}},
                      Terminator{"OneByte", 1, std::string("\0", 1), {""}},
                      Terminator{"Utf8", 1, std::string("\xC3\xA9\0", 3), {"\xC3\xA9"}},
                      Terminator{"Windows1252", 1, std::string("\xE9\0", 2), {"\xC3\xA9"}},
                      Terminator{"Utf8WithoutZeroLosesAWholeCharacter", 1, "a\xC3\xA9", {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowHookTest, AfterUnhookingTextsRunNothing) {
  UnhookWindow();
  SendBytes(std::string("play\0", 5));
  EXPECT_THAT(LogStarting("COMReceive: "), IsEmpty());
}

// The lines are the complete log expected for one notice, and the two numbers say how often each
// hibernate hook must have run.
struct Power {
  const char* name;
  uint64_t wParam;
  std::vector<std::string> lines;
  int prepared;
  int resumed;
  friend void PrintTo(const Power& c, std::ostream* os) { *os << c.name; }
};

class MainWindowHookPower : public MainWindowHookTest, public ::testing::WithParamInterface<Power> {};

TEST_P(MainWindowHookPower, LogsAndRunsTheHooks) {
  int prepared = 0, resumed = 0;
  app().com.PrepareForHibernate = [&] { ++prepared; };
  app().com.ResumeFromHibernate = [&] { ++resumed; };
  DeliverPowerNotice(GetParam().wParam);
  EXPECT_EQ(Log(), GetParam().lines);
  EXPECT_EQ(prepared, GetParam().prepared);
  EXPECT_EQ(resumed, GetParam().resumed);
  // The count has to be back at zero even after notice 18, which delivers a second one from inside
  // the first.
  EXPECT_EQ(app().com.HookNesting, 0);
}

// Notice 18 logs two lines but resumes once: it passes on a 7, and only that one runs the resume
// hook. A number without a known name is logged as it is and runs neither hook.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowHookPower,
    ::testing::Values(Power{"Suspend", 4, {"WM_POWERBROADCAST: wParam=PBT_APMSUSPEND"}, 1, 0},
                      Power{"ResumeSuspend", 7, {"WM_POWERBROADCAST: wParam=PBT_APMRESUMESUSPEND"}, 0, 1},
                      Power{"ResumeAutomatic",
                            18,
                            {"WM_POWERBROADCAST: wParam=PBT_APMRESUMEAUTOMATIC",
                             "WM_POWERBROADCAST: wParam=PBT_APMRESUMESUSPEND"},
                            0,
                            1},
                      Power{"Unknown", 10, {"WM_POWERBROADCAST: wParam=10"}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowHookTest, NestingCountsEveryCallInProgressAndFallsBackWhenOneFails) {
  std::vector<int> seen;
  app().com.ResumeFromHibernate = [&] { seen.push_back(app().com.HookNesting); };
  // 18 delivers 7 to our own window from inside the first delivery.
  DeliverPowerNotice(18);
  // The hook runs once, inside the inner delivery, while the outer one is still in progress, so it
  // sees 2.
  EXPECT_THAT(seen, ElementsAre(2));
  EXPECT_EQ(app().com.HookNesting, 0);

  // A hook that throws must not leave its delivery counted. Without the decrement on the way out
  // the nesting would stay at 1 for good, and the exception still has to reach the caller.
  app().com.PrepareForHibernate = [] { throw std::runtime_error("sleep failed"); };
  EXPECT_THROW(DeliverPowerNotice(4), std::runtime_error);
  EXPECT_EQ(app().com.HookNesting, 0);
}

TEST_F(MainWindowHookTest, SendCopyDataToOurOwnWindowRunsAtOnce) {
  Words({"pla"});
  SendCopyData("DASHWRIGHT", "play");  // no terminator is sent: the hook drops the last letter
  EXPECT_THAT(seen, ElementsAre("pla"));
  SendCopyData("Dashwright", "");
  // The title matches in either case. The empty text adds no line, so the log still holds only the
  // first one.
  EXPECT_THAT(LogStarting("COMReceive: "), ElementsAre("COMReceive: pla"));
}

TEST_F(MainWindowHookTest, TheRelayAnswersOnlyWhileItExists) {
  // As long as the relay is not made, the direct send leaves no trace in the log, while the packet
  // from the bus leaves the one line saying it was dropped.
  SendCopyData("Trailhound", "play!");
  platform::BusPacket packet = platform::MakeCopyData("trailhound", 1, std::string("next\0", 5));
  ReceiveBusCopyData(packet);
  EXPECT_THAT(LogStarting("COMReceive: "), IsEmpty());
  EXPECT_THAT(Log(), ElementsAre("Bus: a text for the window \"trailhound\" reached no window of ours; dropped"));

  ClearLog();
  // The same send and the same packet now both arrive, each without its last character: play!
  // becomes play, and next loses its zero.
  app().com.RelayMade = true;
  SendCopyData("Trailhound", "play!");
  ReceiveBusCopyData(packet);
  EXPECT_THAT(LogStarting("COMReceive: "), ElementsAre("COMReceive: play", "COMReceive: next"));
}

TEST_F(MainWindowHookTest, ATextForAnotherTitleRunsNothing) {
  // The log repeats the title as the sender wrote it.
  ReceiveBusCopyData(platform::MakeCopyData("Other", 1, std::string("play\0", 5)));
  EXPECT_THAT(Log(), ElementsAre("Bus: a text for the window \"Other\" reached no window of ours; dropped"));
}

// A title an object of ours was routed under gets the text as the main
// window would (dwData 1, its last character dropped) and the sender; the
// main window gets nothing of it.
TEST_F(MainWindowHookTest, ARoutedTitleReachesItsObjectWithTheSender) {
  std::vector<std::pair<uint64_t, std::string>> routed;
  // The handler gets the sender's number from the second argument of the receive call, which is
  // how 7 and 9 end up beside their texts.
  RouteTitle("Trailhound.GPS", [&](uint64_t peer, const std::string& text) { routed.emplace_back(peer, text); });
  ReceiveBusCopyData(platform::MakeCopyData("TRAILHOUND.gps", 1, std::string("Lat\0", 4)), 7);
  ReceiveBusCopyData(platform::MakeCopyData("Trailhound.GPS", 2, std::string("Lon\0", 4)), 7);
  ReceiveBusCopyData(platform::MakeCopyData("Trailhound.GPS", 1, ""), 8);
  ReceiveBusCopyData(platform::MakeCopyData("Trailhound.GPS", 1, "Valid!"), 9);
  // Two of the four packets arrive: the first despite its different case, the last without its
  // exclamation mark. The one with dwData 2 and the one without bytes vanish silently, with no
  // line about a missing window, because the title does have a receiver.
  EXPECT_THAT(routed, ElementsAre(std::pair<uint64_t, std::string>{7, "Lat"}, std::pair<uint64_t, std::string>{9, "Valid"}));
  EXPECT_THAT(LogStarting("COMReceive: "), IsEmpty());
  EXPECT_THAT(Log(), IsEmpty());
}

}  // namespace
}  // namespace dw::test
