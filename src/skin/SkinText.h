#pragma once
// The text of a skin file as the loader reads it: cut into lines at CR LF,
// CR or LF from a reading position, changed while it is read by includes
// (another file's text put in front of the unread rest) and defines (a name
// replaced in the unread rest). Both are bounded, so a skin that includes
// itself or defines a name by itself cannot grow without end, and loading
// costs time in proportion to the text read: an include reads its file once,
// and a define is applied to each line once, when the line is read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skin/SkinDefines.h"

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
  // Includes may add at most this many bytes per load, and defines as many.
  static constexpr size_t kMaxBytes = 16u << 20;

  // name: the skin file, for the log line of a bound met.
  explicit SkinText(std::string text, size_t maxBytes = kMaxBytes, std::string name = {});

  // The next line up to its line end, the position moved past both; nothing
  // (and the position unchanged) when no line end follows.
  std::optional<std::string> CutLine();
  // The next line; the rest of the text when no line end follows.
  std::string NextLine();
  // More lines to read: the position lies before the last character.
  bool More() const;
  // The text not read yet as its files hold it: the defines reach each line
  // only as it is read.
  std::string Unread() const;

  enum class Grow { Done, TooManyIncludes, TooLarge };
  // Puts the included text and a CR LF in front of the unread text; reading
  // starts at the new text. Once an include bound has been met no further
  // text is included; the first time one "ERROR: " line says so.
  Grow Include(std::string_view included);
  // Replaces every "#" name "#" (name in any case) in the unread text. Past
  // the growth bound a reference stays as written; the first time one
  // "ERROR: " line says so.
  void Define(std::string_view name, std::string value);
  // The first bound met, if any.
  std::optional<Grow> BoundMet() const { return bound_; }

 private:
  // One file's text: the skin file at the bottom, each include above the
  // text that included it. `defined` is the number of defines made when the
  // text entered: only later ones reach it.
  struct Piece {
    std::string text;
    size_t pos = 0;
    size_t defined = 0;
    size_t Left() const { return text.size() - pos; }
  };
  // The end of the top piece's next line and the length of its line end;
  // npos when none follows.
  std::pair<size_t, size_t> LineEnd() const;
  // Drops read pieces above the bottom one, so the top piece has text left.
  void DropReadPieces();
  // The line with the defines that reach the top piece applied.
  std::string Defined(std::string_view raw);
  // Notes a bound met by an include or a define; the first of each kind
  // gets one log line.
  Grow Met(Grow why, bool byDefines);

  std::vector<Piece> pieces_;
  SkinDefines defines_;
  size_t maxBytes_;
  std::string name_;
  size_t includes_ = 0;
  size_t includedBytes_ = 0;
  size_t defineBudget_;
  std::optional<Grow> includeBound_;
  std::optional<Grow> bound_;
  bool includeLogged_ = false;
  bool defineLogged_ = false;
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
// ignored (SkinText::Include).
void IncludeLine(SkinText& text, const SkinSource& source, std::string_view line);

// A "/DEFINE " line: its value, with variables expanded now, replaces the
// name in the unread text (SkinText::Define).
void DefineLine(SkinText& text, const SkinSource& source, std::string_view line);

}  // namespace dw
