// A stop signal while the queue drains: the command running ends, the rest
// stays queued for the shutdown, nothing more runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "platform/loop/StopSignals.h"

namespace dw {
namespace {

using ::testing::ElementsAre;

class ExecStopTest : public test::CommandTest {
 protected:
  void TearDown() override {
    platform::ClearStopRequest();
    CommandTest::TearDown();
  }
};

TEST_F(ExecStopTest, AStopDuringTheDrainLeavesTheRestQueued) {
  Words({"two", "three"});
  cs().Handlers.OwnWords.Add("one", [this](std::string& Cmd, ScreenHandle, bool&) {
    seen.push_back(Cmd);
    platform::RequestStop();  // as the signal handler does
    return StageResult::Done;
  });
  cs().CommandQueue.Add("\"two\"");
  cs().CommandQueue.Add("\"three\"");
  Run("\"one\"");
  EXPECT_THAT(seen, ElementsAre("one"));
  EXPECT_EQ(cs().CommandQueue.Count(), 2u);
  EXPECT_FALSE(cs().Busy);
  EXPECT_EQ(Log().back(), "Leave Exec: False, menu.skin, one, False");
}

}  // namespace
}  // namespace dw
