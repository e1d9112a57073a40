// "car2pc;": the car adapter's lines turned into player commands and
// commands of their own, and the track number the heartbeat sends back.
#include "command/words/Car2PCCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "command/HandlerStages.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::string_literals;

class Car2PCCommandTest : public CommandTest {
 protected:
  int32_t& TrackNumber() { return app().screen.Heartbeat.TrackNumber; }
  // Runs the text through the verb stage as the dispatcher does, and answers
  // what it queued.
  std::vector<std::string> Args(std::string cmd) {
    cs().CommandQueue.Clear();
    bool repeat = false;
    EXPECT_EQ(ExecArgsCommand(cmd, menu, repeat), StageResult::Done);
    std::vector<std::string> out;
    for (size_t i = 0; i < cs().CommandQueue.Count(); ++i) out.push_back(cs().CommandQueue.Item(i));
    return out;
  }
};

TEST_F(Car2PCCommandTest, ATrackLineStepsPlaysOrMutesAndKeepsTheRoundedNumber) {
  enum Source { kNone, kXM, kSirius };
  const struct {
    const char* cmd;
    Source source;
    const char* queued;
    int32_t trackAfter;
  } cases[] = {
      {"car2pc;TR 006", kNone, "\"DWNEXT\"", 6},
      {"car2pc;TR 004", kNone, "\"DWPREV\"", 4},
      {"car2pc;TR 005", kNone, "\"PLAY\"", 5},
      {"car2pc;TR 004", kXM, "\"MUTE||DWPREV\"", 4},
      {"car2pc;TR 005", kXM, "\"MUTE\"", 5},
      {"car2pc;TR 006", kXM, "\"DWNEXT\"", 6},
      {"car2pc;TR 004", kSirius, "\"MUTE||DWPREV\"", 4},
      {"car2pc;TR 005", kSirius, "\"MUTE\"", 5},
      {"CAR2PC;tr 7", kNone, "\"DWNEXT\"", 7},
      {"car2pc;Tr5", kNone, "\"PLAY\"", 5},
      {"car2pc;TR\t0 0 7", kNone, "\"DWNEXT\"", 7},  // blanks inside the number are skipped
      {"car2pc;TR 6.5", kNone, "\"DWNEXT\"", 6},      // halves go to the even neighbour
      {"car2pc;TR 7.5", kNone, "\"DWNEXT\"", 8},
      {"car2pc;TR 4.5", kNone, "\"DWPREV\"", 4},
      {"car2pc;TR 5.2", kNone, "\"DWNEXT\"", 5},  // compared unrounded
      {"car2pc;TR x", kNone, "\"DWPREV\"", 0},    // no number reads 0
      {"car2pc;TR", kNone, "\"DWPREV\"", 0},
      {"car2pc;TR -3", kNone, "\"DWPREV\"", -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cmd) + " source " + std::to_string(c.source));
    TrackNumber() = 5;
    app().radio.XMIsActive = c.source == kXM;
    app().radio.SRIsActive = c.source == kSirius;
    EXPECT_THAT(Args(c.cmd), ElementsAre(c.queued));
    EXPECT_EQ(TrackNumber(), c.trackAfter);
  }
}

TEST_F(Car2PCCommandTest, ANumberPastThirtyTwoBitsStepsOnButIsNotKept) {
  for (const char* cmd : {"car2pc;TR 99999999999", "car2pc;TR 2147483647.5", "car2pc;TR 1e400"}) {
    SCOPED_TRACE(cmd);
    TrackNumber() = 5;
    EXPECT_THAT(Args(cmd), ElementsAre("\"DWNEXT\""));
    EXPECT_EQ(TrackNumber(), 5);
  }
  TrackNumber() = 5;
  EXPECT_THAT(Args("car2pc;TR -99999999999"), ElementsAre("\"DWPREV\""));
  EXPECT_EQ(TrackNumber(), 5);
  // The largest number that fits is kept.
  EXPECT_THAT(Args("car2pc;TR 2147483647"), ElementsAre("\"DWNEXT\""));
  EXPECT_EQ(TrackNumber(), 2147483647);
}

TEST_F(Car2PCCommandTest, LinesAreCutAtEveryLineEndAndRunInOrder) {
  const struct {
    const char* cmd;
    std::vector<std::string> queued;
    int32_t trackAfter;
  } cases[] = {
      // A "TR 001" right behind a display line is dropped.
      {"car2pc;DS1\nTR 001", {"\"DS1\""}, 5},
      {"car2pc;ds1\rTR 001", {"\"ds1\""}, 5},
      // Only that exact text is dropped, and only right behind it.
      {"car2pc;DS1\ntr 001", {"\"DS1\"", "\"DWPREV\""}, 1},
      {"car2pc;DS1\n\nTR 001", {"\"DS1\"", "\"DWPREV\""}, 1},
      {"car2pc;DS1\nTR 001 ", {"\"DS1\"", "\"DWPREV\""}, 1},
      {"car2pc;DS2\r\nTR 003\n\nXYZ", {"\"DS2\"", "\"DWPREV\"", "\"XYZ\""}, 3},
      {"car2pc;XYZ\rDS9", {"\"XYZ\"", "\"DS9\""}, 5},
      // A display line is queued as it came, blanks and all; tabs read as blanks.
      {"car2pc;DS\tHello  ", {"\"DS Hello  \""}, 5},
      {"car2pc;  setvar;a  ", {"\"  setvar\""}, 5},
      {"car2pc;\r\n \t \n", {}, 5},
      {"car2pc;", {}, 5},
      {"car2pc", {}, 5},
      // A ";" ends the message: the rest is not the adapter's.
      {"car2pc;TR 006;TR 001", {"\"DWNEXT\""}, 6},
      {"car2pc;TR 007\nTR 006\nTR 006", {"\"DWNEXT\"", "\"DWPREV\"", "\"PLAY\""}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    TrackNumber() = 5;
    EXPECT_THAT(Args(c.cmd), ElementsAreArray(c.queued));
    EXPECT_EQ(TrackNumber(), c.trackAfter);
  }
}

TEST_F(Car2PCCommandTest, TheQueuedCommandsRunInTheSameDrainAfterThoseWaitingAndNothingIsLogged) {
  Words({"dwnext", "ds1", "xyz", "before"});
  TrackNumber() = 2;
  cs().CommandQueue.Add("\"before\"");
  ClearLog();
  Run("\"car2pc;TR 003\rDS1\rTR 001\rXYZ\"");
  EXPECT_THAT(seen, ElementsAre("before", "DWNEXT", "DS1", "XYZ"));
  EXPECT_TRUE(cs().CommandQueue.Empty());
  EXPECT_EQ(TrackNumber(), 3);
  EXPECT_THAT(LogStarting("Executing: car2pc"), IsEmpty());
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(Car2PCCommandTest, AHugeMessageQueuesOneCommandALineAndNoMore) {
  std::string message = "car2pc;";
  for (int i = 0; i < 6000; ++i) message += "XYZ\r";
  message += "\0\0\0"s;
  const std::vector<std::string> queued = Args(message);
  ASSERT_EQ(queued.size(), 6001u);
  EXPECT_EQ(queued.front(), "\"XYZ\"");
  EXPECT_EQ(queued.back(), std::string("\"\0\0\0\"", 5));
}

}  // namespace
}  // namespace dw::test
