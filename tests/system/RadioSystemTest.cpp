// The radio in the real program, headless, on the shipped skin with the
// simulated tuner: the radio card's seek, and a word sent while it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/Patience.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

// The radio's track title (its frequency) now, written to a file by the
// program.
std::string Frequency(ProgramLauncher& p) {
  std::filesystem::remove(p.File("value.txt"));
  if (p.Send({"writetofile;" + p.File("value.txt") + ";trackname"}) != 0) return {};
  const auto end = std::chrono::steady_clock::now() + Patience();
  while (!std::filesystem::exists(p.File("value.txt")) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  std::string text = p.dir.Read("value.txt");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The radio card (back end 1) seeks by steps until it hears stereo; the one
// station of the table is mono, so a seek runs to the band's end, a tenth of
// a second a step. A word sent meanwhile waits for the running one, as every
// word does, and is taken after it.
TEST(RadioSystem, AWordSentDuringTheRadioCardsSeekRunsAfterIt) {
  ProgramLauncher p;
  ShippedSkinSetup setup;
  setup.tones = false;
  PrepareShippedSkin(p, setup);
  std::ofstream(p.IniFile(), std::ios::binary | std::ios::app) << "radiomode=1\r\nradiodevice=sim\r\n";
  std::ofstream(p.ConfigFolder() + "/radiosim.ini", std::ios::binary) << "9990|80|0|D301|ALPHA\r\n";
  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_EQ(p.Send({"radio"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: radio"));
  ASSERT_EQ(Frequency(p), "87.5") << p.LogText();

  ASSERT_EQ(p.Send({"seekup"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: seekup"));
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(p.Send({"tuneup"}), 0);
  ASSERT_TRUE(p.WaitForLog("Queued: \"tuneup\"")) << p.LogText();
  // The seek passes the mono station and ends on the band's end (some 20 s
  // of steps, longer on a busy machine); then the 1 MHz step up comes round
  // to the bottom of the band.
  ASSERT_TRUE(p.WaitForLog("Executing: tuneup", Patience(120s))) << p.LogText();
  EXPECT_EQ(Frequency(p), "87.5") << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
