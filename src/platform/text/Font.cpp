#include "platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/pictures/PictureWorkers.h"
#include "platform/pixels/PixelMath.h"

namespace dw::platform {
namespace {

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Fontconfig, started once and released at exit (it keeps caches otherwise).
// Its font list comes from the caches it keeps per folder; without the
// rescan every 30 s a font match never stats the font folders again.
bool FontconfigReady() {
  static const bool ready = [] {
    if (!FcInit()) return false;
    FcConfigSetRescanInterval(nullptr, 0);
    std::atexit([] { FcFini(); });
    return true;
  }();
  return ready;
}

struct FontFile {
  std::string path;
  int index = 0;
  bool synthBold = false;
  bool synthItalic = false;
};

// The file fontconfig picks for the family, and which styles it lacks.
bool FindFontFile(const FontSpec& spec, FontFile& out) {
  if (!FontconfigReady()) return false;
  FcPattern* pattern = FcPatternCreate();
  const std::string family = spec.name.empty() ? "sans-serif" : spec.name;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, spec.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    out.path = reinterpret_cast<const char*>(file);
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    out.index = index;
    out.synthBold = spec.bold && weight < FC_WEIGHT_DEMIBOLD;
    out.synthItalic = spec.italic && slant == FC_SLANT_ROMAN;
  }
  FcPatternDestroy(match);
  return ok;
}

// The next code point of UTF-8 text; a broken sequence gives U+FFFD and
// moves on by one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto b = static_cast<unsigned char>(s[pos]);
  const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || pos + extra >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  char32_t c = b & (0x7F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto n = static_cast<unsigned char>(s[pos + k]);
    if ((n & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    c = (c << 6) | (n & 0x3F);
  }
  pos += 1 + extra;
  return c;
}

struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  FT_Pos advance = 0;  // 26.6
  FT_UInt index = 0;
  std::vector<uint8_t> coverage;  // width x height, 0..255
};

}  // namespace

void PrepareFontsAhead() {
  PictureWorkers::Shared().Post([] { FontconfigReady(); });
}

struct Font::Impl {
  FT_Face face = nullptr;
  std::string path;
  bool synthBold = false;
  bool antialias = true;
  mutable std::unordered_map<char32_t, Glyph> glyphs;

  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  const Glyph& GlyphOf(char32_t c) const {
    auto it = glyphs.find(c);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    g.index = FT_Get_Char_Index(face, c);
    const FT_Int32 flags = antialias ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
    if (FT_Load_Glyph(face, g.index, flags) == 0) {
      if (synthBold) FT_GlyphSlot_Embolden(face->glyph);
      if (FT_Render_Glyph(face->glyph, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0)
        Copy(face->glyph, g);
      g.advance = face->glyph->advance.x;
    }
    return glyphs.emplace(c, std::move(g)).first->second;
  }

  static void Copy(FT_GlyphSlot slot, Glyph& g) {
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
      const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
      for (int x = 0; x < g.width; ++x) {
        const uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0)
                                                              : row[x];
        g.coverage[static_cast<size_t>(y) * g.width + x] = v;
      }
    }
  }

  FT_Pos Kerning(FT_UInt left, FT_UInt right) const {
    if (!left || !FT_HAS_KERNING(face)) return 0;
    FT_Vector k{0, 0};
    FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &k);
    return k.x;
  }

  // Calls fn(glyph, penX in 26.6, byte position) for each character of one
  // line, until fn answers false. Answers the pen after the last glyph.
  template <class Fn>
  FT_Pos Walk(std::string_view text, Fn fn) const {
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    for (std::size_t pos = 0; pos < text.size();) {
      const std::size_t at = pos;
      const Glyph& g = GlyphOf(NextCodePoint(text, pos));
      const FT_Pos before = pen;
      pen += Kerning(previous, g.index);
      if (!fn(g, pen, at, before)) return before;
      pen += g.advance;
      previous = g.index;
    }
    return pen;
  }
};

std::shared_ptr<Font> Font::Open(const FontSpec& spec, const FontOptions& options) {
  FT_Library lib = Library();
  if (!lib || !(spec.size > 0) || spec.size > 1000) return nullptr;
  FontFile file;
  if (!options.file.empty()) {
    file = {options.file, 0, spec.bold, spec.italic};
  } else if (!FindFontFile(spec, file)) {
    return nullptr;
  }
  auto impl = std::make_shared<Impl>();
  if (FT_New_Face(lib, file.path.c_str(), file.index, &impl->face) != 0) {
    impl->face = nullptr;
    return nullptr;
  }
  impl->path = file.path;
  impl->synthBold = file.synthBold;
  impl->antialias = options.antialias;
  const auto size26 = static_cast<FT_F26Dot6>(std::lround(spec.size * 64));
  if (FT_Set_Char_Size(impl->face, 0, size26, 96, 96) != 0) return nullptr;
  if (file.synthItalic) {
    FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // leans about 11 degrees
    FT_Set_Transform(impl->face, &shear, nullptr);
  }
  return std::shared_ptr<Font>(new Font(std::move(impl), spec));
}

Font::Font(std::shared_ptr<Impl> impl, FontSpec spec) : impl_(std::move(impl)), spec_(std::move(spec)) {}

std::shared_ptr<Font> Font::WithSpec(const FontSpec& spec) const {
  FontSpec kept = spec_;
  kept.underline = spec.underline;
  kept.strikethrough = spec.strikethrough;
  return std::shared_ptr<Font>(new Font(impl_, std::move(kept)));
}
Font::~Font() = default;

const std::string& Font::File() const { return impl_->path; }
bool Font::Antialiased() const { return impl_->antialias; }
int Font::PixelSize() const { return impl_->face->size->metrics.y_ppem; }
int Font::Ascent() const { return static_cast<int>((impl_->face->size->metrics.ascender + 63) >> 6); }
int Font::Descent() const { return static_cast<int>((-impl_->face->size->metrics.descender + 63) >> 6); }
int Font::LineHeight() const { return Ascent() + Descent(); }

TextSize Font::Measure(std::string_view utf8) const {
  const FT_Pos width = impl_->Walk(utf8, [](const Glyph&, FT_Pos, std::size_t, FT_Pos) { return true; });
  return {static_cast<int>((width + 63) >> 6), LineHeight()};
}

bool Font::FitsWithin(std::string_view utf8, int maxWidth) const {
  // Kerning may pull the pen back a little, never this far: past it the
  // rest of the line cannot bring the width back within maxWidth.
  constexpr FT_Pos kMostPullBack = 64 * 64;
  const FT_Pos limit = static_cast<FT_Pos>(maxWidth) * 64;
  bool beyond = false;
  const FT_Pos width = impl_->Walk(utf8, [&](const Glyph&, FT_Pos pen, std::size_t, FT_Pos) {
    beyond = pen > limit + kMostPullBack;
    return !beyond;
  });
  return !beyond && static_cast<int>((width + 63) >> 6) <= maxWidth;
}

std::size_t Font::LastFittingSpace(std::string_view utf8, int maxWidth) const {
  std::size_t fit = std::string_view::npos;
  impl_->Walk(utf8, [&](const Glyph&, FT_Pos, std::size_t at, FT_Pos before) {
    if (utf8[at] != ' ') return true;
    // The text before this space is as wide as the pen before it.
    if (static_cast<int>((before + 63) >> 6) > maxWidth) return false;
    fit = at;
    return true;
  });
  return fit;
}

void Font::DrawLine(SurfaceView dst, const Rect& clip, int x, int y, std::string_view utf8,
                    uint32_t colour) const {
  const Rect box = clip.Intersect(dst.Bounds());
  if (box.Empty()) return;
  const uint32_t alpha = colour >> 24;
  const int baseline = y + Ascent();
  auto plot = [&](int px, int py, uint32_t coverage) {
    if (coverage == 0 || px < box.x || py < box.y || px >= box.Right() || py >= box.Bottom()) return;
    const uint32_t a = Div255(coverage * alpha);
    uint32_t& d = dst.Row(py)[px];
    d = Over(Premultiply((colour & 0xFFFFFF) | (a << 24)), d);
  };
  // Glyphs that start right of the clip cannot reach into it (a glyph's
  // ink begins at most a few pixels left of its pen, allowed for by
  // kLeftOverhang), so the walk ends there.
  constexpr int kLeftOverhang = 64;
  const bool lined = spec_.underline || spec_.strikethrough;
  const FT_Pos width = impl_->Walk(utf8, [&](const Glyph& g, FT_Pos pen, std::size_t, FT_Pos) {
    const int penX = x + static_cast<int>((pen + 32) >> 6);
    if (!lined && penX - kLeftOverhang >= box.Right()) return false;
    const int gx = penX + g.left;
    const int gy = baseline - g.top;
    for (int j = 0; j < g.height; ++j)
      for (int i = 0; i < g.width; ++i) plot(gx + i, gy + j, g.coverage[static_cast<size_t>(j) * g.width + i]);
    return true;
  });
  // Lines under and through the text: offset below the baseline and thickness.
  const FT_Face face = impl_->face;
  const FT_Fixed scale = face->size->metrics.y_scale;
  auto pixels = [scale](FT_Short units) { return static_cast<int>(std::lround(FT_MulFix(units, scale) / 64.0)); };
  const int right = x + static_cast<int>((width + 63) >> 6);
  auto rule = [&](int below, int thick) {
    for (int j = 0; j < std::max(thick, 1); ++j)
      for (int i = x; i < right; ++i) plot(i, baseline + below + j, 255);
  };
  if (spec_.underline) rule(-pixels(face->underline_position), pixels(face->underline_thickness));
  if (spec_.strikethrough) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->yStrikeoutSize > 0) {
      rule(-pixels(os2->yStrikeoutPosition), pixels(os2->yStrikeoutSize));
    } else {
      rule(-Ascent() / 3, pixels(face->underline_thickness));
    }
  }
}

namespace {

// Splits text into the lines DrawText shows, at most maxLines of them.
std::vector<std::string_view> LayOut(const Font& font, std::string_view text, int wrapWidth,
                                     std::size_t maxLines = SIZE_MAX) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= text.size() && lines.size() < maxLines) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    if (wrapWidth <= 0) {
      lines.push_back(para);
    } else {
      // Greedy: take words while the line still fits.
      while (lines.size() < maxLines) {
        std::size_t take = para.size();
        if (!font.FitsWithin(para, wrapWidth)) {
          std::size_t fit = font.LastFittingSpace(para, wrapWidth);
          if (fit == std::string_view::npos) fit = para.find(' ');  // a lone long word
          if (fit != std::string_view::npos) take = fit;
        }
        lines.push_back(para.substr(0, take));
        if (take >= para.size()) break;
        std::size_t next = para.find_first_not_of(' ', take);
        if (next == std::string_view::npos) break;
        para = para.substr(next);
      }
    }
    if (end >= text.size()) break;
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    if (start == text.size()) break;
  }
  return lines;
}

// Where a line starts that sits in the rectangle's width as align says.
int LineLeft(const Font& font, std::string_view line, const Rect& rect, Alignment align) {
  if (align == Alignment::Left) return rect.x;
  const int width = font.Measure(line).width;
  return align == Alignment::Center ? rect.x + (rect.w - width) / 2 : rect.x + rect.w - width;
}

}  // namespace

void DrawText(SurfaceView dst, const Font& font, std::string_view utf8, const Rect& rect, uint32_t colour,
              Alignment align, bool wordWrap) {
  const int lineHeight = font.LineHeight();
  if (rect.Empty()) return;
  // Only the lines that start above the bottom edge are laid out.
  const std::size_t shown = lineHeight > 0 ? static_cast<std::size_t>(rect.h) / lineHeight + 1 : 1;
  int y = rect.y;
  for (std::string_view line : LayOut(font, utf8, wordWrap ? rect.w : 0, shown)) {
    if (y >= rect.Bottom()) break;
    font.DrawLine(dst, rect, LineLeft(font, line, rect, align), y, line, colour);
    y += lineHeight;
  }
}

Rect CaretRect(const Font& font, std::string_view utf8, const Rect& rect, Alignment align, bool wordWrap,
               std::size_t caret) {
  caret = std::min(caret, utf8.size());
  const int lineHeight = font.LineHeight();
  const std::size_t shown = lineHeight > 0 ? static_cast<std::size_t>(std::max(rect.h, 0)) / lineHeight + 1 : 1;
  // Lines past those that show are not laid out: a caret below them is not
  // seen either.
  const std::vector<std::string_view> lines = LayOut(font, utf8, wordWrap ? rect.w : 0, shown + 1);
  const auto startOf = [&](std::size_t i) { return static_cast<std::size_t>(lines[i].data() - utf8.data()); };
  // The line the caret is on: the last that starts at or before it. A caret
  // after a closing line break stands at the start of the empty line below.
  std::size_t row = 0;
  while (row + 1 < lines.size() && startOf(row + 1) <= caret) ++row;
  if (row >= shown) return Rect{rect.x, rect.y + static_cast<int>(row) * lineHeight, 1, lineHeight};  // below
  std::string_view before = utf8.substr(startOf(row), caret - startOf(row));
  const std::size_t lineEnd = startOf(row) + lines[row].size();
  if (row + 1 == lines.size() && caret > lineEnd && utf8.substr(lineEnd, caret - lineEnd).find_first_of("\r\n") !=
                                                        std::string_view::npos) {
    ++row;
    before = {};
  } else if (const std::size_t brk = before.find_first_of("\r\n"); brk != std::string_view::npos) {
    before = before.substr(0, brk);  // a caret inside a line break stays at the line's end
  }
  const int x = LineLeft(font, row < lines.size() ? lines[row] : std::string_view(), rect, align) +
                font.Measure(before).width;
  // Thin at every size, yet a little wider on large text so that it reads
  // from the driver's seat.
  const int width = std::max(1, font.PixelSize() / 12);
  return Rect{std::min(x, rect.Right() - width), rect.y + static_cast<int>(row) * lineHeight, width, lineHeight};
}

TextSize MeasureText(const Font& font, std::string_view utf8, int wrapWidth) {
  TextSize size;
  for (std::string_view line : LayOut(font, utf8, wrapWidth)) {
    size.width = std::max(size.width, font.Measure(line).width);
    size.height += font.LineHeight();
  }
  return size;
}

}  // namespace dw::platform
