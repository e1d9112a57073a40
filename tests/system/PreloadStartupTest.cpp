// The real program's start-up with a preload list that holds a skin that
// does not build and one that is not there, then the word "preloadscrns" as
// its start command: the broken skin is logged each time it is tried, the
// missing one never, and the start-up goes on to "ONSKINSTART".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

// The first time the heartbeat took "ONSKINSTART" from the queue.
std::vector<std::string>::const_iterator OnSkinStart(const std::vector<std::string>& log) {
  return std::find_if(log.begin(), log.end(), [](const std::string& l) {
    return l.starts_with("Que Exec: ") && l.find("\"ONSKINSTART\"") != std::string::npos;
  });
}

TEST(PreloadStartup, ABrokenPreloadSkinIsLoggedAtStartAndByTheWordAndTheStartGoesOn) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "preload=bad.skin\r\npreload=missing.skin\r\nstartcommand=preloadscrns\r\n";
  p.Prepare(options);
  p.dir.Write("skin/bad.skin", "NOT A SKIN HEADER\r\nSKINNAME=Bad\r\nmenu.bmp,menu.bmp,menu.bmp,menu.bmp\r\n");
  ASSERT_TRUE(p.Start(options));

  // "ONSKINSTART" is queued after the start command has run.
  std::vector<std::string> log = p.Log();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (OnSkinStart(log) == log.end() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log = p.Log();
  }
  const auto onSkinStart = OnSkinStart(log);
  ASSERT_NE(onSkinStart, log.end()) << "the heartbeat never ran ONSKINSTART";

  // Once from the start-up's own preloading, once from the word.
  const auto word = std::find(log.cbegin(), onSkinStart, "Executing: preloadscrns");
  ASSERT_NE(word, onSkinStart);
  const std::string bad = "Invalid Preload Skin file: bad.skin";
  EXPECT_EQ(std::count(log.cbegin(), word, bad), 1);
  EXPECT_EQ(std::count(word, onSkinStart, bad), 1);
  EXPECT_EQ(std::count(log.cbegin(), log.cend(), bad), 2);
  EXPECT_THAT(p.LogStarting("Invalid Preload Skin file: missing"), IsEmpty());

  // It runs on and answers commands.
  EXPECT_EQ(p.Send({"load;second.skin"}), 0);
  EXPECT_TRUE(p.WaitForLog("Executing: load;second.skin"));
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
