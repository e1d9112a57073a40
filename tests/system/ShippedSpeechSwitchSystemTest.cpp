// The shipped skin's settings screen in the real program, headless, with
// music playing: its Say button is spoken only while its Speech box is on,
// and then the music dips and comes back; touched again, the box turns
// speech off and Say leaves the music alone.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

class ShippedSpeechSwitchSystemTest : public ::testing::Test {
 protected:
  // The player's volume as another program asks for it.
  std::string PlayerVolume() {
    std::string out;
    p.Send({"--as", "P", "--wait", "2", "request;P;vol:player"}, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  // Whether the volume reads wanted at some moment within limit.
  bool VolumeReads(const std::string& wanted, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
      if (PlayerVolume() == wanted) return true;
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  ProgramLauncher p;
};

TEST_F(ShippedSpeechSwitchSystemTest, SayDipsTheMusicOnlyWhileTheSpeechBoxIsOn) {
  PrepareShippedSkin(p, {.play = true});
  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  ASSERT_EQ(p.Send({"load;settings.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "settings")) << p.LogText();
  const std::string before = PlayerVolume();
  ASSERT_TRUE(before.starts_with("vol:player||")) << before;
  ASSERT_NE(before, "vol:player||0") << "a volume to lower";

  struct Step {
    bool touchSwitch;  // the Speech box is touched first
    bool dips;         // then Say lowers the music (mapvol 0: to silence)
  };
  // Off at start; on; off again.
  size_t says = 0;
  for (const Step& step : {Step{false, false}, Step{true, true}, Step{true, false}}) {
    SCOPED_TRACE(step.dips);
    if (step.touchSwitch) ASSERT_TRUE(TapShippedItem(p, "settings.skin", "I_VOICE"));
    ASSERT_TRUE(TapShippedItem(p, "settings.skin", "B_SAY"));
    ++says;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (p.LogStarting("Executing: say;Dashwright speaking").size() < says && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    ASSERT_EQ(p.LogStarting("Executing: say;Dashwright speaking").size(), says) << p.LogText();
    EXPECT_EQ(VolumeReads("vol:player||0", 3s), step.dips) << p.LogText();
    EXPECT_TRUE(VolumeReads(before, 15s)) << p.LogText();
  }
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
