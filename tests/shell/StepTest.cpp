/*
 * Checks that Step catches what its body throws, returns false then and true otherwise, and logs a
 * failure only on request.
 */
#include "shell/Step.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace dw {
namespace {

class StepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStepLogHook([this](const std::string& line) { lines.push_back(line); });
  }
  // The hook captures this fixture, so it must go before `lines` is destroyed.
  void TearDown() override { SetStepLogHook(nullptr); }
  std::vector<std::string> lines;
};

TEST_F(StepTest, AThrowingBodyLetsTheNextStepRun) {
  int ran = 0;
  EXPECT_FALSE(Step("first", [] { throw std::runtime_error("broken"); }));
  EXPECT_TRUE(Step("second", [&] { ++ran; }));
  // An int is no std::exception, so a handler for that type alone would miss it.
  EXPECT_FALSE(Step("third", [] { throw 42; }));
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(lines.empty());  // silent unless asked
}

TEST_F(StepTest, WritesExactlyOneErrorLineWhenAsked) {
  EXPECT_FALSE(Step("LoadSkin", [] { throw std::runtime_error("bad line"); }, /*logFailure=*/true));
  EXPECT_TRUE(Step("LoadSkin", [] {}, true));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "ERROR: LoadSkin: bad line");
}

}  // namespace
}  // namespace dw
