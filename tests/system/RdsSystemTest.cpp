// RDS in the real program, headless, on the shipped skin with the simulated
// tuner as the card family with RDS: another program asks for the station's
// name and programme type and for the traffic programme indicator once the
// station's groups have come twice; a short name and text are answered
// without the padding the broadcast carries, and blank while not decoded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

TEST(RdsSystem, AnotherProgramReadsTheStationsNameTypeAndTrafficFlag) {
  ProgramLauncher p;
  ShippedSkinSetup setup;
  setup.tones = false;
  PrepareShippedSkin(p, setup);
  std::ofstream(p.IniFile(), std::ios::binary | std::ios::app) << "radiomode=2\r\nradiodevice=sim\r\n";
  std::ofstream(p.ConfigFolder() + "/radiosim.ini", std::ios::binary)
      << "10110|90|1|0D3A|ALPHA FM|Hello road|10|1|0\r\n";
  std::ofstream(p.CacheFolder() + "/rcache.ini", std::ios::binary) << " 10110 \r\n";
  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_EQ(p.Send({"radio"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: radio"));
  // The name counts once it came twice the same: asked until it does (a
  // few seconds; longer on a busy machine).
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  do {
    ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;rdsname||request;Probe;pty"}, &out), 0);
    if (out.find("rdsname||ALPHA FM") != std::string::npos) break;
    std::this_thread::sleep_for(200ms);
  } while (std::chrono::steady_clock::now() < deadline);
  EXPECT_THAT(out, HasSubstr("rdsname||ALPHA FM")) << p.LogText();
  EXPECT_THAT(out, HasSubstr("pty||Pop music"));
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;INDICATOR;tp"}, &out), 0);
  EXPECT_THAT(out, HasSubstr("INDICATOR||tp||ON"));
  EXPECT_EQ(p.Stop(), 0);
}

TEST(RdsSystem, AShortNameAndTextAreAnsweredWithoutTheirPaddingAndBlankNeverShowsAsSpaces) {
  ProgramLauncher p;
  ShippedSkinSetup setup;
  setup.tones = false;
  PrepareShippedSkin(p, setup);
  std::ofstream(p.IniFile(), std::ios::binary | std::ios::app) << "radiomode=2\r\nradiodevice=sim\r\n";
  std::ofstream(p.ConfigFolder() + "/radiosim.ini", std::ios::binary)
      << "8790|80|1\r\n10110|90|1|0D3A|JAZZ|Cool tunes|10|1|0\r\n";
  std::ofstream(p.CacheFolder() + "/rcache.ini", std::ios::binary) << " 8790 \r\n";
  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_EQ(p.Send({"radio"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: radio"));
  ASSERT_EQ(p.Send({"rtune;101.10"}), 0);
  // Every answer from the tune on: "" until the name is decoded, then the
  // name as sent, never the blanks it is padded with.
  std::vector<std::string> names;
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  do {
    ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;rdsname||request;Probe;rdstext"}, &out), 0);
    const size_t at = out.find("rdsname||");
    if (at != std::string::npos) names.push_back(out.substr(at + 9, out.find('\n', at) - at - 9));
    if (out.find("rdsname||JAZZ") != std::string::npos && out.find("rdstext||Cool tunes") != std::string::npos)
      break;
  } while (std::chrono::steady_clock::now() < deadline);
  EXPECT_THAT(out, HasSubstr("rdsname||JAZZ\n")) << p.LogText();
  EXPECT_THAT(out, HasSubstr("rdstext||Cool tunes\n"));
  for (const std::string& name : names) EXPECT_TRUE(name.empty() || name == "JAZZ") << "[" << name << "]";
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
