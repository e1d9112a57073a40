// The radio's presets in the real program, headless, on the shipped skin
// with the simulated tuner: rcache.ini fills the radio screen's list, a tap
// on a row tunes its preset, the preset buttons step, and the station
// search fills and saves a new list.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "shell/Text.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

// The selected row of the radio screen's list and the radio's track title
// (frequency and preset name), as the program writes them.
std::string Shown(ProgramLauncher& p, const std::string& wanted) {
  return p.WrittenWhen("writetofile;" + p.File("shown.txt") + ";pltext||addtofile;" + p.File("shown.txt") +
                           ";trackname",
                       "shown.txt", 2, wanted);
}

// What the labels show, asked again until they show `wanted` or `wait` has passed.
std::string ShownWithin(ProgramLauncher& p, const std::string& wanted, std::chrono::milliseconds wait) {
  const auto end = std::chrono::steady_clock::now() + wait;
  std::string text;
  do {
    std::filesystem::remove(p.File("shown.txt"));
    if (p.Send({"writetofile;" + p.File("shown.txt") + ";pltext||addtofile;" + p.File("shown.txt") + ";trackname"}) != 0)
      return "dwsend failed";
    std::this_thread::sleep_for(100ms);
    text = text::ReadBytes(p.File("shown.txt")).value_or("");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (size_t crlf; (crlf = text.find("\r\n")) != std::string::npos;) text.replace(crlf, 2, " ");
  } while (text != wanted && std::chrono::steady_clock::now() < end);
  return text;
}

TEST(RadioPresetsSystem, TheListFillsFromTheCacheATapTunesAndTheSearchSavesANewList) {
  ProgramLauncher p;
  ShippedSkinSetup setup;
  setup.tones = false;
  PrepareShippedSkin(p, setup);
  std::ofstream(p.IniFile(), std::ios::binary | std::ios::app)
      << "radiomode=7\r\nradiodevice=sim\r\nallowallfreqs=true\r\n";
  std::ofstream(p.ConfigFolder() + "/radiosim.ini", std::ios::binary)
      << "8790|80|1|D301|ALPHA\r\n8800|70|1\r\n8810|80|1\r\n10110|90|1|D303|CHARLIE\r\n10790|80|1\r\n";
  const std::string cache = p.CacheFolder() + "/rcache.ini";
  std::ofstream(cache, std::ios::binary) << " 10110 \r\n10110,Charlie,&H0000\r\n8790,Alpha,&H0000\r\n";
  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_EQ(p.Send({"load;radio_player.skin"}), 0);
  EXPECT_EQ(Shown(p, "1. 101.1 - Charlie 101.1 - Charlie"), "1. 101.1 - Charlie 101.1 - Charlie") << p.LogText();

  // The list's second row, as a finger taps it. The label above answers
  // before the list has laid out its rows on a busy machine, and a tap then
  // touches no row: the finger taps again, 2 s later (not a double tap).
  const std::string alpha = "2. 87.9 - Alpha 87.9 - Alpha";
  std::string shown;
  for (int tap = 0; tap < 5 && shown != alpha; ++tap) {
    ASSERT_EQ(p.Send({"--input", "down 560 170", "--input", "up 560 170", "--pace", "50"}), 0);
    shown = ShownWithin(p, alpha, 2s);
  }
  EXPECT_EQ(shown, alpha) << p.LogText();
  ASSERT_EQ(p.Send({"presetdown"}), 0);
  EXPECT_EQ(Shown(p, "1. 101.1 - Charlie 101.1 - Charlie"), "1. 101.1 - Charlie 101.1 - Charlie");

  // The search runs on the screen's heartbeat, a step a second or two.
  ASSERT_EQ(p.Send({"searchpresets"}), 0);
  const std::string found = " 8790 \r\n8790,Preset 1,&H0000\r\n8810,Preset 2,&H0000\r\n10110,Preset 3,&H0000\r\n";
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (text::ReadBytes(cache).value_or("") != found && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(100ms);
  EXPECT_EQ(text::ReadBytes(cache).value_or(""), found) << p.LogText();
  EXPECT_EQ(Shown(p, "1. 87.9 - Preset 1 87.9 - Preset 1"), "1. 87.9 - Preset 1 87.9 - Preset 1");
  EXPECT_EQ(p.Stop(), 0);
}

size_t CountLines(const ProgramLauncher& p, const std::string& line) {
  size_t n = 0;
  for (const std::string& l : p.LogStarting(line)) n += l == line ? 1 : 0;
  return n;
}

// A search the driver leaves for the main menu ends there: the frequency
// from before it is tuned again, no search step runs behind the menu, and
// the stored presets stay, whether the search had found stations or not.
TEST(RadioPresetsSystem, LeavingTheRadioScreenEndsASearchAndKeepsTheStoredPresets) {
  ProgramLauncher p;
  ShippedSkinSetup setup;
  setup.tones = false;
  PrepareShippedSkin(p, setup);
  std::ofstream(p.IniFile(), std::ios::binary | std::ios::app)
      << "radiomode=7\r\nradiodevice=sim\r\nallowallfreqs=true\r\n";
  std::ofstream(p.ConfigFolder() + "/radiosim.ini", std::ios::binary)
      << "8790|80|1|D301|ALPHA\r\n8810|80|1\r\n9100|80|1\r\n9500|80|1\r\n10110|90|1|D303|CHARLIE\r\n";
  const std::string cache = p.CacheFolder() + "/rcache.ini";
  const std::string presets = "10110,Charlie,&H0000\r\n9500,Delta,&H0000\r\n";
  std::ofstream(cache, std::ios::binary) << " 10110 \r\n" << presets;
  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  const std::string ended =
      "Radio: the station search ends without a new list: the presets and the frequency from before it are kept";
  for (const bool foundSome : {false, true}) {
    SCOPED_TRACE(foundSome ? "after stations were found" : "at once");
    ASSERT_EQ(p.Send({"load;radio_player.skin"}), 0);
    EXPECT_EQ(Shown(p, "1. 101.1 - Charlie 101.1 - Charlie"), "1. 101.1 - Charlie 101.1 - Charlie") << p.LogText();
    const size_t endsBefore = CountLines(p, ended);
    ASSERT_EQ(p.Send({"searchpresets"}), 0);
    // Two steps: 87.9 and 88.1 are stored.
    if (foundSome) {
      const size_t steps = CountLines(p, "Executing: next");
      const auto due = std::chrono::steady_clock::now() + 30s;
      while (CountLines(p, "Executing: next") < steps + 3 && std::chrono::steady_clock::now() < due)
        std::this_thread::sleep_for(50ms);
      ASSERT_GE(CountLines(p, "Executing: next"), steps + 3) << p.LogText();
    }
    ASSERT_EQ(p.Send({"load;menu.skin"}), 0);
    const auto due = std::chrono::steady_clock::now() + 20s;
    while (CountLines(p, ended) == endsBefore && std::chrono::steady_clock::now() < due)
      std::this_thread::sleep_for(50ms);
    ASSERT_EQ(CountLines(p, ended), endsBefore + 1) << p.LogText();
    const size_t steps = CountLines(p, "Executing: next");
    std::string out;
    p.Send({"--as", "Probe", "--wait", "1", "request;Probe;frequence"}, &out);
    EXPECT_NE(out.find("frequence||101.10"), std::string::npos) << out;
    // The menu's heartbeat has had its seconds: still no search step.
    ASSERT_EQ(p.Send({"load;radio_player.skin"}), 0);
    EXPECT_EQ(Shown(p, "1. 101.1 - Charlie 101.1 - Charlie"), "1. 101.1 - Charlie 101.1 - Charlie") << p.LogText();
    EXPECT_EQ(CountLines(p, "Executing: next"), steps) << p.LogText();
    ASSERT_EQ(p.Send({"load;menu.skin"}), 0);
  }
  EXPECT_EQ(p.Stop(), 0);
  const std::string written = text::ReadBytes(cache).value_or("");
  EXPECT_EQ(written.substr(written.find("\r\n") + 2), presets) << written;
}

}  // namespace
}  // namespace dw::test
