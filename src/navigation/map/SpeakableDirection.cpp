#include "navigation/map/SpeakableDirection.h"

#include <string_view>

#include "screen/ItemFields.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Applied in this order, each to every occurrence, without regard to case.
constexpr std::pair<std::string_view, std::string_view> kSpokenAbbreviations[] = {
    {"Rd", "Rd."},          {" (", ", "},          {") ", ", "},           {" [", ", "},
    {"] ", ", "},           {"US-", "U.S. "},      {"SR-", "Route "},      {" W ", " West "},
    {" S ", " South "},     {" N ", " North "},    {" E ", " East "},      {" SW ", " South West "},
    {" SE ", " South East "}, {" NW ", " North West "}, {" NE ", " North East "},
};

// Position of what in text compared without regard to ASCII case.
size_t SpeakFindNoCase(std::string_view text, std::string_view what) {
  const std::string lower = text::ToLower(text);
  return lower.find(text::ToLower(what));
}

std::string SpeakWithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// "Depart ... for 0.2 mi, then ..." keeps the departure alone.
void CutDepartureTail(std::string& text) {
  if (!items::ContainsNoCase(text, "depart")) return;
  const size_t comma = text.find(", ");
  if (comma != std::string::npos) text.resize(comma);
}

// "Arrive End" names the end only; a short "At exit 5, turn ..." keeps the
// turn. A text with "then" holds two manoeuvres and stays whole.
void CutLead(std::string& text, bool shortForm) {
  if (items::ContainsNoCase(text, "arrive ")) {
    const size_t comma = text.find(", ");
    if (comma != std::string::npos) text.resize(comma);
    const size_t arrive = SpeakFindNoCase(text, "arrive ");
    if (arrive != std::string::npos) text.erase(0, arrive + 7);
    return;
  }
  if (!shortForm || items::ContainsNoCase(text, "then")) return;
  const size_t comma = text.find(", ");
  if (comma != std::string::npos) text.erase(0, comma + 2);
}

// "Keep RIGHT onto US-101 N [US-101 N]": the bracket repeats the road and
// goes, as does a bracket that is never closed.
void DropRepeatedBracket(std::string& text) {
  const size_t open = text.find('[');
  if (open == std::string::npos) return;
  const std::string before = text.substr(0, open);
  const size_t close = text.find(']', open + 1);
  if (close == std::string::npos) {
    text = before;
    return;
  }
  const std::string inner = SpeakWithoutBlanks(std::string_view(text).substr(open + 1, close - open - 1));
  if (SpeakWithoutBlanks(before).find(inner) != std::string::npos) text = before;
}

}  // namespace

std::string SpeakableDirection(std::string text, bool shortForm) {
  CutDepartureTail(text);
  CutLead(text, shortForm);
  DropRepeatedBracket(text);
  for (const auto& [find, replace] : kSpokenAbbreviations) text = items::ReplaceAllNoCase(text, find, replace);
  return text;
}

}  // namespace dw
