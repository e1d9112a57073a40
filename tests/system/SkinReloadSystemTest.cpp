// The real program, headless, reloading its skin folder when told
// "reloadskin" over the bus: a folder whose pictures changed on disk shows
// its new main menu, with the skin's end and start events in order; a
// folder that has lost its general.ini is refused with one log line and the
// main menu in use stays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

constexpr uint32_t kMenuRgb = 0x336699;
constexpr uint32_t kRepaintedRgb = 0x22AA44;

uint32_t Rgb(const platform::Surface& frame, int x, int y) { return frame.Pixel(x, y) & 0xFFFFFFu; }

// Where the dispatcher took event from the queue in log, after the line
// that ran the last "reloadskin"; log.end() when it has not.
std::vector<std::string>::const_iterator EventRun(const std::vector<std::string>& log, const std::string& event) {
  auto reload = std::find(log.rbegin(), log.rend(), "Executing: reloadskin");
  if (reload == log.rend()) return log.end();
  return std::find_if(std::prev(reload.base()), log.end(), [&](const std::string& line) {
    return line.starts_with("Que Exec: ") && line.find("\"" + event + "\"") != std::string::npos;
  });
}

// The reload number n has run to its "ONSKINSTART".
bool ReloadDone(const std::vector<std::string>& log, long n) {
  return std::count(log.begin(), log.end(), "Executing: reloadskin") >= n && EventRun(log, "ONSKINSTART") != log.end();
}

// Polls the log until done answers true for it (at most 20 s).
template <typename Done>
std::vector<std::string> LogWhen(const ProgramLauncher& p, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::vector<std::string> log = p.Log();
  while (!done(log) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log = p.Log();
  }
  return log;
}

TEST(SkinReloadSystem, ReloadingShowsTheFolderAsItIsNowAndRefusesABrokenOne) {
  ProgramLauncher p;
  ASSERT_TRUE(p.Start());
  auto before = p.Frame();
  ASSERT_TRUE(before);
  ASSERT_EQ(Rgb(*before, 60, 30), kMenuRgb);
  // The start-up's own "ONSKINSTART" has run (the bus answers before it
  // may have), so the events after the reload are the reload's.
  const auto started = LogWhen(p, [](const auto& l) {
    return std::any_of(l.begin(), l.end(), [](const std::string& line) {
      return line.starts_with("Que Exec: ") && line.find("\"ONSKINSTART\"") != std::string::npos;
    });
  });
  ASSERT_TRUE(std::any_of(started.begin(), started.end(), [](const std::string& line) {
    return line.starts_with("Que Exec: ") && line.find("\"ONSKINSTART\"") != std::string::npos;
  })) << p.LogText();

  // The folder's main menu picture changes on disk.
  p.dir.Write("skin/menu.bmp", Bmp24(std::vector<uint32_t>(80 * 48, kRepaintedRgb), 80, 48));
  EXPECT_EQ(p.Send({"reloadskin"}), 0);
  const auto log = LogWhen(p, [](const auto& l) { return ReloadDone(l, 1); });
  const auto skinEnd = EventRun(log, "ONSKINEND");
  const auto skinStart = EventRun(log, "ONSKINSTART");
  ASSERT_NE(skinStart, log.end()) << "no ONSKINSTART after the reload";
  ASSERT_NE(skinEnd, log.end());
  EXPECT_LT(skinEnd, skinStart) << *skinEnd << " came after " << *skinStart;
  // Asked until the new screen is drawn (the log runs ahead of the frame).
  auto after = p.FrameWhen([](const platform::Surface& f) { return Rgb(f, 60, 30) == kRepaintedRgb; });
  ASSERT_TRUE(after);
  EXPECT_EQ(Rgb(*after, 60, 30), kRepaintedRgb);

  // Without its general.ini the folder cannot give a main menu.
  std::filesystem::remove(p.dir / "skin/general.ini");
  EXPECT_EQ(p.Send({"reloadskin"}), 0);
  const auto refusedLog = LogWhen(p, [](const auto& l) { return ReloadDone(l, 2); });
  ASSERT_TRUE(ReloadDone(refusedLog, 2));
  EXPECT_EQ(std::count_if(refusedLog.begin(), refusedLog.end(),
                          [](const std::string& line) { return line.starts_with("ERROR: reloadskin: "); }),
            1);
  // The error screen over the (80 x 48) menu says why; a press on it closes
  // it and the menu in use is there.
  auto refused = p.FrameWhen([](const platform::Surface& f) { return Rgb(f, 60, 30) != kRepaintedRgb; });
  ASSERT_TRUE(refused);
  EXPECT_NE(Rgb(*refused, 60, 30), kRepaintedRgb) << "no error screen over the menu";
  EXPECT_EQ(p.Send({"--input", "down 40 40", "--input", "up 40 40", "--pace", "50"}), 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    refused = p.Frame();
  } while ((!refused || Rgb(*refused, 60, 30) != kRepaintedRgb) && std::chrono::steady_clock::now() < end);
  ASSERT_TRUE(refused);
  EXPECT_EQ(Rgb(*refused, 60, 30), kRepaintedRgb);
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
