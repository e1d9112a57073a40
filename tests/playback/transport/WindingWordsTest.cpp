// Winding with a held button: the start words arm the screen's repeat, the
// stop words end it, and a short press steps a song instead, measured on
// the (fake) steady clock.
#include "playback/transport/WindingWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "playback/transport/TransportFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using std::chrono::milliseconds;

TEST_F(TransportTest, StartWindingArmsTheScreensRepeatWithTheSeekWord) {
  Run("\"startffwd\"");
  EXPECT_TRUE(menu->Press().TouchActive);
  EXPECT_EQ(menu->Press().PressedCommand, "\"ffwd\"");
  Run("\"startfrwd\"");
  EXPECT_EQ(menu->Press().PressedCommand, "\"frwd\"");
  EXPECT_THAT(refreshed, IsEmpty());
  EXPECT_THAT(songs->calls, IsEmpty()) << "the heartbeat seeks, not the start word";
}

TEST_F(TransportTest, TheSeekWordsWindOneStep) {
  songs->lengths[songs->list(0)] = 60000;
  PlayerAt("PLAYING", 0);
  Run("\"ffwd\"");
  Run("\"ffwd\"");
  Run("\"frwd\"");
  EXPECT_EQ(songs->FakePlayer::GetTrackPosition(), 5000);
  EXPECT_EQ(refreshed.size(), 3u);
}

struct WindCase {
  const char* name;
  const char* start;
  const char* stop;
  int held;             // ms between the two words
  const char* stepped;  // the word queued after the stop word; "" none
};

class WindingTest : public TransportTest, public ::testing::WithParamInterface<WindCase> {};

TEST_P(WindingTest, AStopWordEndsTheRepeatAndAShortPressStepsASong) {
  const WindCase& c = GetParam();
  Words({"dwnext", "dwprev"});
  Run(std::string("\"") + c.start + "\"");
  platform.Clock().Advance(milliseconds(c.held));
  Run(std::string("\"") + c.stop + "\"");
  EXPECT_FALSE(menu->Press().TouchActive);
  EXPECT_TRUE(menu->Press().PressedCommand.empty());
  if (*c.stepped)
    EXPECT_THAT(seen, ElementsAre(c.stepped));
  else
    EXPECT_THAT(seen, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindingTest,
    ::testing::Values(WindCase{"BackTapStepsNothing", "startfrwd", "stopfrwd2", 200, ""},
                      WindCase{"BackShortPressStepsBack", "startfrwd", "stopfrwd2", 1000, "dwprev"},
                      WindCase{"BackLongPressOnlyStops", "startfrwd", "stopfrwd2", 2500, ""},
                      WindCase{"ForwardTapStepsOn", "startffwd", "stopffwd2", 200, "dwnext"},
                      WindCase{"ForwardLongPressOnlyStops", "startffwd", "stopffwd2", 3000, ""},
                      WindCase{"PlainForwardStopNeverSteps", "startffwd", "stopffwd", 200, ""},
                      WindCase{"PlainBackStopNeverSteps", "startfrwd", "stopfrwd", 1000, ""},
                      // The time runs from the last start word, whichever it was.
                      WindCase{"AnyStartCounts", "startffwd", "stopfrwd2", 1000, "dwprev"}),
    [](const ::testing::TestParamInfo<WindCase>& info) { return std::string(info.param.name); });

TEST_F(TransportTest, TheQueuedStepRunsAfterTheStopWord) {
  PlayerAt("PLAYING", 0);
  Run("\"startffwd\"");
  platform.Clock().Advance(milliseconds(300));
  Run("\"stopffwd2\"");
  EXPECT_THAT(songs->calls, ElementsAre("NextTrack"));
  EXPECT_EQ(songs->GetPlaylistPos(), 1);
}

}  // namespace
}  // namespace dw::test
