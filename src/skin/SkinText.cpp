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

// Where the next "#name#" starts at or after from, the name compared
// without regard to ASCII case; npos when none.
size_t FindReference(std::string_view text, std::string_view lowerRef, size_t from) {
  const size_t n = lowerRef.size();
  for (size_t at = text.find('#', from); at != std::string_view::npos && at + n <= text.size();
       at = text.find('#', at + 1)) {
    size_t i = 1;
    while (i < n && text::ToLowerAscii(text[at + i]) == lowerRef[i]) ++i;
    if (i == n) return at;
  }
  return std::string_view::npos;
}

// Runs one growth of the text; the first bound a load meets gets one log line.
template <class Growth>
void GrowText(SkinText& text, const SkinSource& source, Growth growth) {
  const bool hadBound = text.BoundMet().has_value();
  const SkinText::Grow why = growth();
  if (hadBound || why == SkinText::Grow::Done) return;
  if (why == SkinText::Grow::TooManyIncludes)
    WriteDebugLog("ERROR: LoadSkin: " + source.file + " includes more than " +
                  std::to_string(SkinText::kMaxIncludes) + " files; further INC lines are ignored");
  else
    WriteDebugLog("ERROR: LoadSkin: the text of " + source.file + " would grow past " +
                  std::to_string(text.MaxBytes()) +
                  " bytes; further INC lines, and defines that would pass it, are ignored");
}

}  // namespace

SkinText::Grow SkinText::Met(Grow why) {
  if (!bound_) bound_ = why;
  return why;
}

std::pair<size_t, size_t> SkinText::LineEnd() const {
  const size_t at = text_.find_first_of(kLineEnds, pos_);
  if (at == std::string::npos) return {at, 0};
  const bool crlf = text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n';
  return {at, crlf ? 2 : 1};
}

std::optional<std::string> SkinText::CutLine() {
  const auto [end, width] = LineEnd();
  if (end == std::string::npos) return std::nullopt;
  std::string line = text_.substr(pos_, end - pos_);
  pos_ = end + width;
  return line;
}

std::string SkinText::NextLine() {
  if (auto line = CutLine()) return *line;
  std::string rest = text_.substr(pos_);
  pos_ = text_.size();
  return rest;
}

SkinText::Grow SkinText::Include(std::string_view included) {
  if (bound_) return *bound_;
  if (includes_ >= kMaxIncludes) return Met(Grow::TooManyIncludes);
  const std::string_view unread = Unread();
  if (included.size() + 2 + unread.size() > maxBytes_) return Met(Grow::TooLarge);
  std::string joined;
  joined.reserve(included.size() + 2 + unread.size());
  joined.append(included).append("\r\n").append(unread);
  text_ = std::move(joined);
  pos_ = 0;
  ++includes_;
  return Grow::Done;
}

SkinText::Grow SkinText::Define(std::string_view name, std::string_view value) {
  const std::string ref = "#" + text::ToLower(name) + "#";
  const std::string_view unread = Unread();
  size_t at = FindReference(unread, ref, 0);
  if (at == std::string_view::npos) return Grow::Done;
  std::string out;
  out.reserve(unread.size());
  size_t from = 0;
  for (; at != std::string_view::npos; at = FindReference(unread, ref, from)) {
    out.append(unread, from, at - from).append(value);
    from = at + ref.size();
    if (out.size() > maxBytes_) return Met(Grow::TooLarge);
  }
  out.append(unread, from);
  if (out.size() > maxBytes_) return Met(Grow::TooLarge);
  text_ = std::move(out);
  pos_ = 0;
  return Grow::Done;
}

bool IsSkinHeader(std::string_view line) {
  static constexpr std::array<std::string_view, 3> kHeaders = {"MOTORIUM SKIN", "TRAILHOUND SKIN",
                                                              "DASHWRIGHT SKIN"};
  const std::string upper = text::ToUpper(line);
  for (std::string_view h : kHeaders)
    if (upper == h) return true;
  return false;
}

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
  const size_t blank = rest.find(' ');
  DefineParts parts;
  parts.name = std::string(rest.substr(0, blank));
  if (parts.name.empty()) return std::nullopt;
  if (blank != std::string_view::npos) parts.value = std::string(rest.substr(blank + 1));
  return parts;
}

void IncludeLine(SkinText& text, const SkinSource& source, std::string_view line) {
  std::string name = line.size() > 4 ? std::string(line.substr(4)) : std::string();
  name = std::string(text::TrimSpaces(app().skin.Hooks.ExpandVariables(name)));
  if (name.empty()) return;
  // Includes come from the skin folder and its sub-folders only.
  auto found = paths::Resolve(name, paths::ToSlashes(source.folder), true);
  if (!found || !paths::FileExists(*found)) return;
  auto included = text::ReadText(*found);
  if (!included) return;
  GrowText(text, source, [&] { return text.Include(*included); });
}

void DefineLine(SkinText& text, const SkinSource& source, std::string_view line) {
  auto parts = ParseDefine(line);
  if (!parts) return;
  const std::string value = app().skin.Hooks.ExpandVariables(parts->value);
  GrowText(text, source, [&] { return text.Define(parts->name, value); });
}

}  // namespace dw
