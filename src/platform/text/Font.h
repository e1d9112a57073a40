#pragma once
// Fonts by family name (fontconfig) drawn with FreeType: size in points at
// 96 dots per inch, bold, italic, underline, strikethrough, antialiased or
// not. Bold and italic are synthesised when the family has no such face.
// The character set of a spec is not used: fonts here cover Unicode.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text/FontSpec.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

// How a font is drawn beyond what a control asks of it.
struct FontOptions {
  bool antialias = true;
  // A font file to use instead of looking the family up (tests pin one).
  std::string file;
};

struct TextSize {
  int width = 0;
  int height = 0;
  bool operator==(const TextSize&) const = default;
};

class Font {
 public:
  // nullptr when no font can be found or opened. Opens a new face each
  // time: the program asks FontCache, which opens each face once.
  static std::shared_ptr<Font> Open(const FontSpec& spec, const FontOptions& options = {});
  // The same face and glyphs drawn with another spec's underline and
  // strikethrough (its family, size, bold and italic are this font's).
  std::shared_ptr<Font> WithSpec(const FontSpec& spec) const;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontSpec& Spec() const { return spec_; }
  bool Antialiased() const;
  const std::string& File() const;  // the font file in use
  int PixelSize() const;            // the em size in pixels
  int Ascent() const;
  int Descent() const;
  int LineHeight() const;  // ascent + descent

  // One line (line breaks are not looked at): advance width and line height.
  TextSize Measure(std::string_view utf8) const;
  // Whether one line is at most maxWidth wide (Measure(utf8).width <=
  // maxWidth), reading no further than needed to tell.
  bool FitsWithin(std::string_view utf8, int maxWidth) const;
  // Where to break one line so that it fits maxWidth: the byte position of
  // the last space whose text before it fits, npos when none does. Stops
  // reading at the first space past the width.
  std::size_t LastFittingSpace(std::string_view utf8, int maxWidth) const;
  // One line with its top-left corner at (x, y), nothing drawn outside clip.
  // colour is 0xAARRGGBB with straight alpha; it is blended by coverage
  // (premultiplied over the pixels), so without antialiasing an opaque
  // colour lands as exactly that colour.
  void DrawLine(SurfaceView dst, const Rect& clip, int x, int y, std::string_view utf8,
                uint32_t colour) const;

  struct Impl;

 private:
  explicit Font(std::shared_ptr<Impl> impl, FontSpec spec);
  std::shared_ptr<Impl> impl_;
  FontSpec spec_;
};

// Text in a rectangle: lines end at line breaks (CR LF, CR or LF) and, with
// wordWrap, between words wherever the next word would pass the right edge
// (a word wider than the rectangle keeps a line of its own). Each line is
// aligned within the width; nothing is drawn outside the rectangle, and
// the text below its bottom or right of its right edge is not even laid
// out, so a huge text costs no more than what shows.
// Starts fontconfig (its configuration and its font caches) on a picture
// worker while the caller goes on: the first label then finds it ready
// instead of waiting for it. Fonts installed while the program runs are
// seen at its next start; it never rescans the font folders.
void PrepareFontsAhead();

void DrawText(SurfaceView dst, const Font& font, std::string_view utf8, const Rect& rect, uint32_t colour,
              Alignment align, bool wordWrap);
// Where the caret standing before byte `caret` of such text is drawn: a
// bar one line high at the insertion point, in the rectangle's pixels. A
// caret at the right edge stays inside it; one on a line below the
// rectangle lies outside it.
Rect CaretRect(const Font& font, std::string_view utf8, const Rect& rect, Alignment align, bool wordWrap,
               std::size_t caret);
// The size such text takes: the widest line and the lines' total height.
TextSize MeasureText(const Font& font, std::string_view utf8, int wrapWidth = 0);

}  // namespace dw::platform
