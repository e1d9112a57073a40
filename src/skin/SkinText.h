#pragma once
// The text of a skin file as the loader reads it: cut into lines at CR LF,
// CR or LF from a reading position, changed while it is read by includes
// (another file's text put in front of the unread rest) and defines (a name
// replaced in the unread rest). Both are bounded, so a skin that includes
// itself or defines a name by itself cannot grow without end.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <optional>
#include <string>
#include <string_view>

namespace dw {

// Where the text being read came from: the skin folder and the skin file's
// name as the loader was given them.
struct SkinSource {
  std::string folder;
  std::string file;
};

class SkinText {
 public:
  // At most this many included files per load.
  static constexpr size_t kMaxIncludes = 256;
  // The unread text may not grow past this many bytes.
  static constexpr size_t kMaxBytes = 16u << 20;

  explicit SkinText(std::string text, size_t maxBytes = kMaxBytes) : text_(std::move(text)), maxBytes_(maxBytes) {}

  // The next line up to its line end, the position moved past both; nothing
  // (and the position unchanged) when no line end follows.
  std::optional<std::string> CutLine();
  // The next line; the rest of the text when no line end follows.
  std::string NextLine();
  // More lines to read: the position lies before the last character.
  bool More() const { return pos_ + 1 < text_.size(); }
  std::string_view Unread() const { return std::string_view(text_).substr(pos_); }

  enum class Grow { Done, TooManyIncludes, TooLarge };
  // Puts the included text and a CR LF in front of the unread text; the
  // read part is dropped and reading starts at the new text. Once a bound
  // has been met no further text is included.
  Grow Include(std::string_view included);
  // Replaces every "#" name "#" (name in any case) in the unread text;
  // nothing changes when the text would grow past its bound.
  Grow Define(std::string_view name, std::string_view value);
  size_t MaxBytes() const { return maxBytes_; }
  // The first bound met, if any.
  std::optional<Grow> BoundMet() const { return bound_; }

 private:
  // The end of the line that starts at pos_ and the length of its line end;
  // npos when none follows.
  std::pair<size_t, size_t> LineEnd() const;
  // Notes the first bound met.
  Grow Met(Grow why);

  std::string text_;
  size_t maxBytes_;
  size_t pos_ = 0;
  size_t includes_ = 0;
  std::optional<Grow> bound_;
};

// Line 1 of a skin file: one of the three headers in any case, nothing
// around it.
bool IsSkinHeader(std::string_view line);

// The number right after the first exact occurrence of key in the text
// (read as a numeric prefix of the rest of that line; no number reads 0),
// rounded to a whole number; nothing when the key does not occur or the
// number does not fit.
std::optional<int32_t> SizeSetting(std::string_view text, std::string_view key);

// "/DEFINE name value": the name (the text up to the next blank) and the
// value (everything after the name and one blank, blanks inside kept).
// Nothing for a line without a name.
struct DefineParts {
  std::string name;
  std::string value;
};
std::optional<DefineParts> ParseDefine(std::string_view line);

// An "INC" line: the named file (from the fifth character on, variables
// expanded, trimmed) of the skin folder goes in front of the unread text.
// A missing file or an empty name is ignored. Past a bound the line is
// ignored and the first time one "ERROR: " line names the skin file.
void IncludeLine(SkinText& text, const SkinSource& source, std::string_view line);

// A "/DEFINE " line: its value, with variables expanded now, replaces the
// name in the unread text. Past the size bound the define is ignored and the
// first time one "ERROR: " line names the skin file.
void DefineLine(SkinText& text, const SkinSource& source, std::string_view line);

}  // namespace dw
