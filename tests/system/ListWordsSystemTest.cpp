// The real program, headless, on a music browser whose folder holds 30
// files: the start command opens the browser and selects its last row with
// "gotolast"; the composed frame shows that row highlighted, and
// "gotofirst" over the bus takes the highlight back to the top.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "support/BrowserSkin.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

constexpr int kSkinWidth = 400;
constexpr int kSkinHeight = 240;
// The rows' text, right of their icons.
constexpr int kTextLeft = 24;
constexpr int kListWidth = 300;
constexpr uint32_t kSelectedText = 0x000000;
constexpr uint32_t kRowText = 0xFFFFFF;

struct Highlight {
  int firstSelected = -1;  // the selected row's first and last line of text
  int lastSelected = -1;
  bool textBelow = false;  // a row's text below the band
};

Highlight ReadHighlight(const platform::Surface& frame) {
  Highlight r;
  for (int y = 0; y < kSkinHeight; ++y)
    for (int x = kTextLeft; x < kListWidth; ++x)
      if ((frame.Pixel(x, y) & 0xFFFFFFu) == kSelectedText) {
        if (r.firstSelected < 0) r.firstSelected = y;
        r.lastSelected = y;
      }
  for (int y = r.lastSelected + 1; r.lastSelected >= 0 && y < kSkinHeight; ++y)
    for (int x = kTextLeft; x < kListWidth; ++x)
      if ((frame.Pixel(x, y) & 0xFFFFFFu) == kRowText) r.textBelow = true;
  return r;
}

// The rows once check holds for them (asked for at most 20 s), else the
// last ones read.
Highlight HighlightWhen(ProgramLauncher& p, bool (*check)(const Highlight&)) {
  Highlight rows;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    if (std::optional<platform::Surface> frame = p.Frame()) rows = ReadHighlight(*frame);
    if (check(rows)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return rows;
}

TEST(ListWordsSystem, GotoLastFromTheStartCommandHighlightsTheLastFile) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.skin.clear();
  options.ini = "musicpath=" + p.File("music/") + "\r\nstartcommand=load;audio_browser.skin||gotolast\r\n";
  p.Prepare(options);
  WriteBrowserSkin(p.dir);
  for (int i = 1; i <= 30; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "music/track%02d.mp3", i);
    p.dir.Write(name, "x");
  }
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("Executing: gotolast")) << p.LogText();

  const Highlight last = HighlightWhen(p, [](const Highlight& r) { return r.lastSelected >= 0 && !r.textBelow; });
  ASSERT_GE(last.firstSelected, 0) << "no row is highlighted";
  EXPECT_FALSE(last.textBelow) << "a row follows the highlighted one";

  EXPECT_EQ(p.Send({"gotofirst"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: gotofirst"));
  const Highlight first = HighlightWhen(p, [](const Highlight& r) { return r.lastSelected >= 0 && r.textBelow; });
  EXPECT_TRUE(first.textBelow);
  EXPECT_LT(first.firstSelected, last.firstSelected);

  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
