/*
 * Checks fonts from opening a face to the pixels that end up on a surface: measuring, wrapping,
 * alignment, the caret, the face cache and the painter that controls draw through. Drawing tests
 * fill a surface with a key colour, draw on it, and then look at single pixels or at the rectangle
 * Ink finds around whatever changed. The font cache and the installed text painter are shared by
 * the whole process, so the tests that use them directly clear or uninstall them again. The
 * expected results need DejaVu Sans at a fixed path and Liberation Sans known to fontconfig.
 */
#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/FontCache.h"
#include "platform/text/FontTextPainter.h"
#include "platform/text/TextPainter.h"

namespace dw::platform {
namespace {

// Naming the file takes fontconfig's choice out of the measurements, so the pixel limits below
// hold for this one face.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Pixels are alpha, red, green, blue from the top byte down. The key is an opaque magenta that
// differs from every text colour used here, so a pixel that still has it was not drawn on.
constexpr uint32_t kKey = 0xFFFF00FFu;
constexpr uint32_t kBlack = 0xFF000000u;

// The family name is filled in, but the file in FontOptions decides what is opened. As that file
// is the regular face, a bold request has to be thickened by the program.
std::shared_ptr<Font> DejaVu(double points, bool antialias = true, bool bold = false, bool underline = false) {
  FontSpec spec;
  spec.name = "DejaVu Sans";
  spec.size = points;
  spec.bold = bold;
  spec.underline = underline;
  return Font::Open(spec, FontOptions{antialias, kDejaVu});
}

// The smallest rectangle holding every pixel that is not `background`.
Rect Ink(const Surface& s, uint32_t background) {
  // The bounds start inside out, so the first differing pixel sets all four. If none is found, x1
  // stays -1 and the result is an empty rectangle.
  int x0 = s.Width(), y0 = s.Height(), x1 = -1, y1 = -1;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != background) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  // The maxima are the last inked pixels themselves, hence the + 1: ink in columns 3 to 5 gives a
  // width of 3.
  return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST(FontTest, MeasuresStablyAtNinetySixDotsPerInch) {
  const auto a = DejaVu(12), b = DejaVu(12);
  ASSERT_TRUE(a && b);
  // A point is 1/72 inch, so 12 * 96 / 72 = 16 pixels.
  EXPECT_EQ(a->PixelSize(), 16);  // 12 points at 96 dpi
  const TextSize hello = a->Measure("Hello");
  EXPECT_EQ(hello, b->Measure("Hello"));
  EXPECT_EQ(hello, a->Measure("Hello"));  // again, from the glyph cache
  EXPECT_GT(hello.width, 30);
  EXPECT_LT(hello.width, 50);
  // The height comes from the face and not from the letters, so lines of different text are
  // equally high.
  EXPECT_EQ(hello.height, a->Ascent() + a->Descent());
  EXPECT_GT(a->Measure("Hello, world").width, hello.width);
  EXPECT_EQ(a->Measure("").width, 0);
  // Twice the size should be about twice the width; asking for one and a half times leaves room
  // for rounding of the glyph widths.
  EXPECT_GT(DejaVu(24)->Measure("Hello").width, hello.width * 3 / 2);
  EXPECT_GT(DejaVu(12, true, true)->Measure("Hello").width, hello.width);  // bold, synthesised
}

TEST(FontTest, WithoutAntialiasingOnlyTheTextColourLands) {
  const auto font = DejaVu(12, false);
  Surface s(120, 30, kKey);
  DrawText(s, *font, "Hello, world", s.Bounds(), kBlack, Alignment::Left, false);
  int ink = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) {
      const uint32_t p = s.Pixel(x, y);
      // A blended edge pixel would be neither colour. On a surface whose key colour is later
      // treated as transparent, such a pixel would stay visible as a fringe.
      ASSERT_TRUE(p == kKey || p == kBlack) << std::hex << p;
      ink += p == kBlack;
    }
  EXPECT_GT(ink, 50);
  // The counterpart with antialiasing must show at least one blended pixel, or the check above
  // would pass even if the option had no effect.
  Surface smooth(120, 30, kKey);
  DrawText(smooth, *DejaVu(12), "Hello, world", smooth.Bounds(), kBlack, Alignment::Left, false);
  bool between = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) between |= smooth.Pixel(x, y) != kKey && smooth.Pixel(x, y) != kBlack;
  EXPECT_TRUE(between);
}

TEST(FontTest, AlignmentPlacesTheLineAndNothingLeavesTheRectangle) {
  const auto font = DejaVu(12, false);
  // The box keeps clear of all four sides of the 130 by 40 surface, so ink that spills over any
  // edge of it lands on the surface and is seen.
  const Rect box{10, 5, 100, 20};
  Rect ink[3];
  const Alignment aligns[3] = {Alignment::Left, Alignment::Center, Alignment::Right};
  for (int k = 0; k < 3; ++k) {
    Surface s(130, 40, kKey);
    DrawText(s, *font, "Hi", box, kBlack, aligns[k], false);
    ink[k] = Ink(s, kKey);
    ASSERT_FALSE(ink[k].Empty());
    EXPECT_TRUE(box.Contains(ink[k]));
  }
  // The 5 pixels allow for the blank space a glyph carries at its sides.
  EXPECT_LT(ink[0].x, box.x + 5);
  EXPECT_GT(ink[2].Right(), box.Right() - 5);
  const int centre = ink[1].x + ink[1].w / 2;
  // The box centre is 10 + 100 / 2 = 60; the ink may miss it by up to 3 pixels through side space
  // and rounding.
  EXPECT_NEAR(centre, box.x + box.w / 2, 3);
  // A line longer than the rectangle is cut at its edges.
  Surface s(130, 40, kKey);
  DrawText(s, *font, "A line much longer than the box is wide", box, kBlack, Alignment::Center, false);
  EXPECT_TRUE(box.Contains(Ink(s, kKey)));
}

TEST(FontTest, WordWrapBreaksBetweenWordsAndAtLineBreaks) {
  const auto font = DejaVu(12, false);
  const std::string text = "one two three four five six";
  const TextSize narrow = MeasureText(*font, text, 70);
  EXPECT_GE(narrow.height, 3 * font->LineHeight());
  EXPECT_LE(narrow.width, 70);
  // Without a width there is no wrapping, so text without line breaks stays on one line.
  EXPECT_EQ(MeasureText(*font, text).height, font->LineHeight());
  // A CR LF pair counts as one break, and a lone CR or LF as one each: three breaks, four lines.
  EXPECT_EQ(MeasureText(*font, "a\r\nb\rc\nd").height, 4 * font->LineHeight());
  Surface s(80, 200, kKey);
  const Rect box{0, 0, 70, 200};
  DrawText(s, *font, text, box, kBlack, Alignment::Left, true);
  const Rect ink = Ink(s, kKey);
  EXPECT_TRUE(box.Contains(ink));
  // Ink below two line heights shows that a third line was really drawn, not just measured.
  EXPECT_GT(ink.Bottom(), 2 * font->LineHeight());
  // A single word wider than the box keeps its own line.
  EXPECT_EQ(MeasureText(*font, "Incomprehensibilities", 20).height, font->LineHeight());
}

// The wrap decisions read only as far as they must, and answer what
// measuring the whole text would.
TEST(FontTest, FittingAnswersWhatMeasuringTheWholeLineWould) {
  const auto font = DejaVu(12, true);
  const std::string texts[] = {"", "one", "one two three four five", "  leading spaces", "Wide WWWW iiii AV To",
                               "trailing  "};
  for (const std::string& text : texts) {
    // The widths run from 0, where next to nothing fits, to 1000, where whole texts do.
    for (int width : {0, 1, 15, 40, 70, 120, 1000}) {
      EXPECT_EQ(font->FitsWithin(text, width), font->Measure(text).width <= width) << text << " in " << width;
      // npos stands for no space that fits, whether the text has none or the first is already too
      // far right.
      std::size_t expected = std::string::npos;
      // This is the slow reference answer. For "one two three four five" it measures the text
      // before the spaces at 3, 7, 13 and 18 and keeps the last that fits. With leading spaces the
      // text before position 0 is empty and 0 wide, so 0 is an answer even at width 0.
      for (std::size_t sp = text.find(' '); sp != std::string::npos; sp = text.find(' ', sp + 1)) {
        if (font->Measure(text.substr(0, sp)).width > width) break;
        expected = sp;
      }
      EXPECT_EQ(font->LastFittingSpace(text, width), expected) << text << " in " << width;
    }
  }
}

// What lies below or right of the rectangle is not drawn, so a huge text
// shows exactly as its visible part does.
TEST(FontTest, TextBeyondTheRectangleChangesNothingDrawn) {
  const auto font = DejaVu(12, true);
  const Rect box{3, 2, 90, 40};
  const std::string shown = "Some words that wrap over a few lines in the box";
  // With lengths like this, work that grows with the hidden text would also show in the running
  // time.
  const std::string longWord(200'000, 'W');
  struct Case {
    const char* what;
    std::string reference;  // what shows
    std::string full;       // the same with much more beyond the edges
    Alignment align;
    bool wrap;
  };
  const Case cases[] = {
      {"many lines below", "Some words", "Some words" + std::string(100'000, '\n') + "hidden", Alignment::Left, false},
      {"a long line to the right", "Some " + longWord.substr(0, 30), "Some " + longWord, Alignment::Left, false},
      {"wrapped words far below", shown, shown + " " + std::string(50'000, 'x') + std::string(20'000, ' '),
       Alignment::Left, true},
      {"wrapped and centred", shown, shown + "\n" + std::string(20'000, '\n') + longWord, Alignment::Center, true},
  };
  for (const Case& c : cases) {
    Surface expected(100, 50, kKey), actual(100, 50, kKey);
    DrawText(expected, *font, c.reference, box, kBlack, c.align, c.wrap);
    DrawText(actual, *font, c.full, box, kBlack, c.align, c.wrap);
    // Two blank surfaces would compare equal, so the reference has to have drawn something.
    ASSERT_FALSE(Ink(expected, kKey).Empty()) << c.what;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x)
        ASSERT_EQ(actual.Pixel(x, y), expected.Pixel(x, y)) << c.what << " at " << x << "," << y;
  }
}

// One face per family, size, bold and italic for the whole program; an
// underlined or struck-out request draws with the same face.
TEST(FontTest, TheCacheOpensEachFaceOnce) {
  // Faces opened by earlier tests would otherwise be counted by OpenFaces below.
  FontCache::Clear();
  FontSpec arial;
  arial.size = 11;
  const auto first = FontCache::Get(arial);
  ASSERT_TRUE(first);
  EXPECT_EQ(FontCache::Get(arial).get(), first.get());
  FontSpec upper = arial;
  upper.name = "ARIAL";
  ASSERT_TRUE(FontCache::Get(upper));
  EXPECT_EQ(FontCache::Get(upper)->File(), first->File());
  FontSpec underlined = arial;
  underlined.underline = true;
  const auto lined = FontCache::Get(underlined);
  ASSERT_TRUE(lined);
  // The underlined request gets a Font with its own spec, and the one handed out before must not
  // change with it.
  EXPECT_TRUE(lined->Spec().underline);
  EXPECT_FALSE(first->Spec().underline);
  EXPECT_EQ(lined->File(), first->File());
  // The repeated, the upper-case and the underlined requests all led to the face opened first.
  EXPECT_EQ(FontCache::OpenFaces(), 1u);
  FontSpec bold = arial;
  bold.bold = true;
  EXPECT_NE(FontCache::Get(bold).get(), first.get());
  FontSpec bigger = arial;
  bigger.size = 12;
  EXPECT_NE(FontCache::Get(bigger).get(), first.get());
  // Bold and the 12 point size each add a face: 1 + 2 = 3.
  EXPECT_EQ(FontCache::OpenFaces(), 3u);
  // A request no font can answer gives none, and is remembered.
  FontSpec zero = arial;
  zero.size = 0;
  EXPECT_EQ(FontCache::Get(zero), nullptr);
  EXPECT_EQ(FontCache::Get(zero), nullptr);
  // The failed request takes one entry, and asking twice does not add a second: 3 + 1 = 4.
  EXPECT_EQ(FontCache::OpenFaces(), 4u);
  // Drawn underlined, the shared face still draws its line.
  Surface plain(60, 30, kKey), under(60, 30, kKey);
  // None of the letters in "ace" reaches below the baseline, so lower ink in the second surface
  // can only be the underline.
  DrawText(plain, *first, "ace", plain.Bounds(), kBlack, Alignment::Left, false);
  DrawText(under, *lined, "ace", under.Bounds(), kBlack, Alignment::Left, false);
  EXPECT_GT(Ink(under, kKey).Bottom(), Ink(plain, kKey).Bottom());
  FontCache::Clear();
}

TEST(FontTest, UnderlineDrawsBelowTheBaseline) {
  Surface plain(60, 30, kKey), under(60, 30, kKey);
  DrawText(plain, *DejaVu(12, false), "ace", plain.Bounds(), kBlack, Alignment::Left, false);
  DrawText(under, *DejaVu(12, false, false, true), "ace", under.Bounds(), kBlack, Alignment::Left, false);
  EXPECT_GT(Ink(under, kKey).Bottom(), Ink(plain, kKey).Bottom());
}

TEST(FontTest, FamiliesResolveThroughFontconfigAndBadRequestsGiveNone) {
  FontSpec arial;  // "Arial" at 8.25 points
  const auto font = Font::Open(arial);
  ASSERT_TRUE(font);
  // Arial itself is not expected to be installed; fontconfig puts Liberation Sans in its place.
  EXPECT_NE(font->File().find("LiberationSans-Regular"), std::string::npos) << font->File();
  FontSpec bold = arial;
  bold.bold = true;
  // When the family is looked up, bold finds a real bold file, unlike the fixed-file requests
  // above.
  EXPECT_NE(Font::Open(bold)->File().find("LiberationSans-Bold"), std::string::npos);
  FontSpec tiny = arial;
  tiny.size = 0;
  EXPECT_EQ(Font::Open(tiny), nullptr);
  // A named file that cannot be opened gives null and does not fall back to the family, which
  // would have resolved.
  EXPECT_EQ(Font::Open(arial, FontOptions{true, "/no/such/font.ttf"}), nullptr);
  // Broken UTF-8 measures and draws without trouble.
  EXPECT_GT(font->Measure("\xC3(\xFF\xE2\x82").width, 0);
}

TEST(FontTest, ControlsDrawTheirTextThroughTheInstalledPainter) {
  InstallFontTextPainter();
  Surface s(100, 30, kKey);
  TextStyle style;
  style.font.name = "DejaVu Sans";
  style.font.size = 12;
  // System colour values hold red in the low byte, surface pixels in the third, so 0x0000FF is
  // expected as 0xFFFF0000.
  style.colour = 0x0000FF;  // red, as a system colour value
  style.alignment = Alignment::Right;
  PaintText(s, {0, 0, 100, 30}, "Hi", style);
  // Uninstalled before the first ASSERT, so that a failure does not leave the painter behind for
  // later tests.
  SetTextPainter(nullptr);
  const Rect ink = Ink(s, kKey);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GT(ink.x, 60);
  bool red = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) red |= s.Pixel(x, y) == 0xFFFF0000u;
  EXPECT_TRUE(red);
}

// The caret stands before the character it is given, on the line that
// character is drawn on, wherever the line sits in the box.
TEST(FontTest, TheCaretStandsAtTheInsertionPointOfTheLineItIsOn) {
  const auto font = DejaVu(12, false);
  const Rect box{10, 5, 200, 100};
  const int lh = font->LineHeight();
  const int w = [&](std::string_view s) { return font->Measure(s).width; }("abc");
  struct Case {
    const char* name;
    std::string text;
    // A byte offset into the text. In "ab\r\ncd" the break takes offsets 2 and 3, so offset 5
    // stands after the c on the second line; offset 2 still belongs to the first.
    std::size_t caret;
    Alignment align;
    int x;
    int row;
  };
  const Case cases[] = {
      {"an empty box", "", 0, Alignment::Left, box.x, 0},
      {"inside a word", "abc", 1, Alignment::Left, box.x + font->Measure("a").width, 0},
      {"after the last character", "abc", 3, Alignment::Left, box.x + w, 0},
      {"a place past the end", "abc", 99, Alignment::Left, box.x + w, 0},
      {"on a line break", "ab\r\ncd", 2, Alignment::Left, box.x + font->Measure("ab").width, 0},
      {"inside the second line", "ab\r\ncd", 5, Alignment::Left, box.x + font->Measure("c").width, 1},
      {"after a closing line break", "ab\n", 3, Alignment::Left, box.x, 1},
      {"an empty centred box", "", 0, Alignment::Center, box.x + box.w / 2, 0},
      {"the start of a right-aligned line", "abc", 0, Alignment::Right, box.Right() - w, 0},
  };
  for (const Case& c : cases) {
    const Rect r = CaretRect(*font, c.text, box, c.align, true, c.caret);
    EXPECT_EQ(r.x, c.x) << c.name;
    EXPECT_EQ(r.y, box.y + c.row * lh) << c.name;
    EXPECT_EQ(r.h, lh) << c.name;
    EXPECT_GE(r.w, 1) << c.name;
  }
  // At the right edge it stays inside the box.
  const Rect end = CaretRect(*font, "abc", box, Alignment::Right, false, 3);
  // The text ends at the box's right edge, 10 + 200 = 210. A bar starting there would lie outside,
  // so it is moved back by its own width.
  EXPECT_EQ(end.Right(), box.Right());
  // The first word of a wrapped line: at the left edge of a line below.
  const std::string words = "one two three four five six";
  const Rect three = CaretRect(*font, words, Rect{0, 0, 70, 200}, Alignment::Left, true, words.find("three"));
  // The offset before "three" is also just past the space that ends the line above; the caret goes
  // with the following character.
  EXPECT_EQ(three.x, 0);
  EXPECT_GE(three.y, lh);
  // Unwrapped, the same place lies on the first line.
  EXPECT_EQ(CaretRect(*font, words, Rect{0, 0, 70, 200}, Alignment::Left, false, words.find("three")).y, 0);
}

TEST(FontTest, ThePainterDrawsTheCaretInTheTextColourAlsoInAnEmptyBox) {
  InstallFontTextPainter();
  TextStyle style;
  style.font.name = "DejaVu Sans";
  style.font.size = 12;
  style.colour = 0x0000FF;  // red, as a system colour value
  const Rect box{4, 2, 100, 40};
  Surface none(120, 50, kKey);
  PaintText(none, box, "", style);
  // With no caret set in the style, an empty text leaves the surface untouched.
  EXPECT_TRUE(Ink(none, kKey).Empty());
  style.caret = 0;
  Surface empty(120, 50, kKey);
  PaintText(empty, box, "", style);
  const Rect bar = Ink(empty, kKey);
  EXPECT_EQ(bar.x, box.x);
  EXPECT_EQ(bar.y, box.y);
  EXPECT_GT(bar.h, 12);
  EXPECT_LE(bar.w, 3);
  EXPECT_EQ(empty.Pixel(bar.x, bar.y + bar.h / 2), 0xFFFF0000u);
  // Moved one character on, the bar moves by that character's width.
  Surface typed(120, 50, kKey), moved(120, 50, kKey);
  PaintText(typed, box, "WW", style);
  style.caret = 1;
  PaintText(moved, box, "WW", style);
  SetTextPainter(nullptr);
  // Both surfaces hold the same text, so the columns that differ come from the two places of the
  // bar.
  int first = -1, last = -1;
  for (int x = 0; x < 120; ++x)
    for (int y = 0; y < 50; ++y)
      if (typed.Pixel(x, y) != moved.Pixel(x, y)) {
        if (first < 0) first = x;
        last = x;
      }
  EXPECT_EQ(first, box.x);  // the bar left the start...
  EXPECT_GT(last, box.x + 5);  // ...for a place after the first W
}

}  // namespace
}  // namespace dw::platform
