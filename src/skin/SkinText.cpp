/*
 * Feeds the loader a skin file line by line from a stack of texts: the skin file lies at the
 * bottom, and each included file goes on top and is read to its end before the text below
 * continues. Defines are expanded as a line is cut, so a define reaches only lines read after it.
 * Includes and defines each have a byte bound, and includes a count bound as well, so a file that
 * includes itself comes to an end.
 */
#include "skin/SkinText.h"

#include <array>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {

namespace {

constexpr std::string_view kDefine = "/DEFINE ";
constexpr std::string_view kLineEnds = "\r\n";

}  // namespace

SkinText::SkinText(std::string text, size_t maxBytes, std::string name)
    : maxBytes_(maxBytes), name_(std::move(name)), defineBudget_(maxBytes) {
  pieces_.push_back({std::move(text), 0, 0});
}

// Remembers the first bound met and logs once for includes and once for defines, however often
// either is met again. It hands the reason back so that Include can store and return it in one
// step.
SkinText::Grow SkinText::Met(Grow why, bool byDefines) {
  if (!bound_) bound_ = why;
  bool& logged = byDefines ? defineLogged_ : includeLogged_;
  if (logged) return why;
  logged = true;
  if (why == Grow::TooManyIncludes)
    WriteDebugLog("ERROR: LoadSkin: " + name_ + " includes more than " + std::to_string(kMaxIncludes) +
                  " files; further INC lines are ignored");
  else if (!byDefines)
    WriteDebugLog("ERROR: LoadSkin: the files that " + name_ + " includes would add more than " +
                  std::to_string(maxBytes_) + " bytes; further INC lines are ignored");
  else
    WriteDebugLog("ERROR: LoadSkin: the defines of " + name_ + " would add more than " + std::to_string(maxBytes_) +
                  " bytes; the references past that stay as written");
  return why;
}

// The bottom piece stays even when read to its end, so pieces_.back() can be used at any time.
void SkinText::DropReadPieces() {
  while (pieces_.size() > 1 && pieces_.back().Left() == 0) pieces_.pop_back();
}

bool SkinText::More() const {
  // Every piece above the bottom one has text left.
  return pieces_.size() > 1 || pieces_.back().Left() > 1;
}

std::string SkinText::Unread() const {
  std::string unread;
  // Top piece first, as that is the order of reading; defines are not expanded here.
  for (auto piece = pieces_.rbegin(); piece != pieces_.rend(); ++piece)
    unread.append(piece->text, piece->pos, std::string::npos);
  return unread;
}

std::pair<size_t, size_t> SkinText::LineEnd() const {
  const Piece& top = pieces_.back();
  const size_t at = top.text.find_first_of(kLineEnds, top.pos);
  if (at == std::string::npos) return {at, 0};
  // A "\r\n" pair counts as one line end of width 2, a lone "\r" or "\n" as width 1; otherwise
  // each pair would yield an extra blank line.
  const bool crlf = top.text[at] == '\r' && at + 1 < top.text.size() && top.text[at + 1] == '\n';
  return {at, crlf ? 2 : 1};
}

std::string SkinText::Defined(std::string_view raw) {
  bool exceeded = false;
  // The top piece's count of defines made before it was included goes along, so this must run
  // before that piece is dropped.
  std::string line = defines_.Expand(raw, pieces_.back().defined, defineBudget_, exceeded);
  if (exceeded) Met(Grow::TooLarge, true);
  return line;
}

// Answers nothing, and moves nothing, when the text left has no line end. LoadSkin reads the
// header this way, so a file of one unended line is refused.
std::optional<std::string> SkinText::CutLine() {
  // Only the bottom piece can lack a line end: an included text gets one.
  const auto [end, width] = LineEnd();
  if (end == std::string::npos) return std::nullopt;
  Piece& top = pieces_.back();
  std::string line = Defined(std::string_view(top.text).substr(top.pos, end - top.pos));
  top.pos = end + width;
  // May destroy the piece that top refers to, so the line is copied out and the position moved
  // first.
  DropReadPieces();
  return line;
}

std::string SkinText::NextLine() {
  if (auto line = CutLine()) return *line;
  Piece& top = pieces_.back();
  // An unended last line: after "AB\r\n" is cut from "AB\r\nC", this returns "C". With nothing
  // left the line is empty.
  std::string rest = Defined(std::string_view(top.text).substr(top.pos));
  top.pos = top.text.size();
  DropReadPieces();
  return rest;
}

SkinText::Grow SkinText::Include(std::string_view included) {
  // Once a bound is met, every later include is refused with the same answer, even a small one
  // that would fit.
  if (includeBound_) return *includeBound_;
  if (includes_ >= kMaxIncludes) return *(includeBound_ = Met(Grow::TooManyIncludes, false));
  if (includedBytes_ + included.size() + 2 > maxBytes_) return *(includeBound_ = Met(Grow::TooLarge, false));
  includedBytes_ += included.size() + 2;
  ++includes_;
  if (pieces_.size() > 1 && pieces_.back().Left() == 0) pieces_.pop_back();
  std::string text;
  text.reserve(included.size() + 2);
  // The added line end keeps the file's last line from running into the text below, and is why
  // each file counts 2 bytes more than its size.
  text.append(included).append("\r\n");
  pieces_.push_back({std::move(text), 0, defines_.Count()});
  return Grow::Done;
}

void SkinText::Define(std::string_view name, std::string value) { defines_.Add(name, std::move(value)); }

bool IsSkinHeader(std::string_view line) {
  static constexpr std::array<std::string_view, 3> kHeaders = {"MOTORIUM SKIN", "TRAILHOUND SKIN",
                                                              "DASHWRIGHT SKIN"};
  // Case does not matter, but the whole line must match: a trailing blank makes it no header.
  const std::string upper = text::ToUpper(line);
  for (std::string_view h : kHeaders)
    if (upper == h) return true;
  return false;
}

// The first place where the key stands counts, in exactly this letter case, even in the middle of
// a line.
std::optional<int32_t> SizeSetting(std::string_view text, std::string_view key) {
  const size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(at + key.size());
  // The number ends with its line, so a line below cannot continue it.
  rest = rest.substr(0, rest.find_first_of(kLineEnds));
  return num::ToInt32(num::LeadingNumber(rest));
}

std::optional<DefineParts> ParseDefine(std::string_view line) {
  if (line.size() <= kDefine.size()) return std::nullopt;
  std::string_view rest = line.substr(kDefine.size());
  // The first blank ends the name and the value keeps the others: "/DEFINE A B C" gives "A" and "B
  // C", "/DEFINE A" an empty value. A second blank right after "/DEFINE" leaves no name, so the
  // line is dropped.
  const size_t blank = rest.find(' ');
  DefineParts parts;
  parts.name = std::string(rest.substr(0, blank));
  if (parts.name.empty()) return std::nullopt;
  if (blank != std::string_view::npos) parts.value = std::string(rest.substr(blank + 1));
  return parts;
}

void IncludeLine(SkinText& text, const SkinSource& source, std::string_view line) {
  // Skips "INC" and the one character after it, whatever that is.
  std::string name = line.size() > 4 ? std::string(line.substr(4)) : std::string();
  name = std::string(text::TrimSpaces(app().skin.Hooks.ExpandVariables(name)));
  if (name.empty()) return;
  // Includes come from the skin folder and its sub-folders only.
  auto found = paths::Resolve(name, paths::ToSlashes(source.folder), true);
  if (!found || !paths::FileExists(*found)) return;
  auto included = text::ReadText(*found);
  if (!included) return;
  text.Include(*included);
}

void DefineLine(SkinText& text, const SkinSource&, std::string_view line) {
  auto parts = ParseDefine(line);
  if (!parts) return;
  // Variables in the value are expanded now, once; a variable changed later does not alter the
  // define.
  text.Define(parts->name, app().skin.Hooks.ExpandVariables(parts->value));
}

}  // namespace dw
