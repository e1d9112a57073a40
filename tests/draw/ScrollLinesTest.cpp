// Cutting a scrolling label's text into lines, in a pinned font: where
// lines break, and that no character is lost on the way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/ScrollLines.h"
#include "platform/text/Font.h"

namespace dw::test {
namespace {

using Lines = std::vector<std::string>;

// Expected widths are measured with the same font that is passed to CutIntoLines, so the cases
// hold no pixel counts tied to its glyphs. The static opens the font once, on first use.
const platform::Font& Pinned() {
  static const std::shared_ptr<platform::Font> font = [] {
    platform::FontSpec spec;
    spec.name = "DejaVu Sans";
    spec.size = 10;
    return platform::Font::Open(spec, platform::FontOptions{true, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  }();
  return *font;
}

int Width(const std::string& text) { return Pinned().Measure(text).width; }

TEST(ScrollLines, BreakAtSpacesOrInsideAWordThatHasNone) {
  // The "Wii" case needs a label of Width("i") + 1 that an i fits and a W does not.
  ASSERT_GT(Width("W"), Width("i") + 1);
  struct Case {
    const char* what;
    std::string text;
    int width;
    Lines lines;
  };
  // A line has to be narrower than the label, hence the + 1: "abcd" stays whole at Width("abcd") +
  // 1 but gives "abc" and "d" at exactly Width("abcd").
  const Case cases[] = {
      {"a word wider than the line breaks at its last character that fits", "abcdefgh", Width("abcd") + 1,
       {"abcd", "efgh"}},
      {"a space breaks the line and is dropped", "ab cd ef", Width("ab cd ") + 1, {"ab cd", "ef"}},
      {"a space that does not fit breaks at the line's last space before it", "ab ab ab", Width("ab ab") + 1,
       {"ab", "ab ab"}},
      {"a long word after a space starts the next line", "ab abcdefgh", Width("abcd") + 1, {"ab", "abcd", "efgh"}},
      {"narrower than the width, not as wide", "abcd", Width("abcd"), {"abc", "d"}},
      {"text that fits is one line", "fits", 200, {"fits"}},
      {"an empty text is one empty line", "", 50, {""}},
      {"a character wider than the whole label gives an empty line and is skipped", "Wii", Width("i") + 1,
       {"", "i", "i"}},
      {"no width at all: an empty line for every character, and the last", "ab", 0, {"", "", ""}},
      {"characters, not bytes", "\xC3\xA9\xC3\xA9\xC3\xA9", Width("\xC3\xA9\xC3\xA9") + 1,
       {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CutIntoLines(c.text, c.width, Pinned()), c.lines);
  }
}

TEST(ScrollLines, EveryLineFitsAndNothingButTheBreakingSpacesIsLost) {
  const std::string text =
      "The quick brown fox jumps over the lazy dog, twice; then Supercalifragilisticexpialidocious "
      "stands alone, and a few short words follow it to the end.";
  // A character too wide for the label is skipped, which would break the walk below, so the widths
  // start one above a W.
  for (int width = Width("W") + 1; width < 400; width += 7) {
    SCOPED_TRACE(width);
    const Lines lines = CutIntoLines(text, width, Pinned());
    // Byte offset of the first text not yet matched. With "ab cd" cut into "ab" and "cd", it goes
    // to 2, steps over the space to 3, then ends at 5.
    std::size_t at = 0;
    for (const std::string& line : lines) {
      EXPECT_LT(Width(line), width) << line;
      // A line that ended at a space dropped that space.
      if (text.compare(at, line.size(), line) != 0 && at < text.size() && text[at] == ' ') ++at;
      // Fatal, because after a mismatch the offset means nothing for later lines. Only one space
      // is forgiven per line, so any other lost character stops here.
      ASSERT_EQ(text.compare(at, line.size(), line), 0) << "line \"" << line << "\" at " << at;
      at += line.size();
    }
    // Catches a lost tail, which no line in the loop would reveal.
    EXPECT_EQ(at, text.size());
  }
}

}  // namespace
}  // namespace dw::test
