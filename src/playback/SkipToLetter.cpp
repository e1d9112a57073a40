#include "playback/SkipToLetter.h"

#include <cstdint>
#include <optional>
#include <string>

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// The first character of a text, upper-cased (ASCII and the Latin-1
// letters); nullopt for an empty text or one that starts with no character.
std::optional<char32_t> FirstLetter(std::string_view s) {
  size_t i = 0;
  if (s.empty()) return std::nullopt;
  std::optional<char32_t> c = text::DecodeUtf8At(s, i);
  if (!c) return std::nullopt;
  if ((*c >= U'a' && *c <= U'z') || (*c >= 0xE0 && *c <= 0xFE && *c != 0xF7)) *c -= 0x20;
  return c;
}

class LetterSearch {
 public:
  LetterSearch(const TouchList& list, bool byDesc, bool stripNumber)
      : list_(list), byDesc_(byDesc), stripNumber_(stripNumber) {}
  std::optional<char32_t> At(int32_t i) const {
    return FirstLetter(byDesc_ ? list_.GetDesc(i) : list_.GetItem(i, stripNumber_));
  }

 private:
  const TouchList& list_;
  bool byDesc_;
  bool stripNumber_;
};

// The browser list is sorted: the first file at or after the letter.
void SkipInBrowser(TouchList& dl, const LetterSearch& search, char32_t k) {
  const ShellState& s = app().shell;
  // Names that begin with a digit, "." or "/" are found under "<".
  if (s.groupnumbers && k >= 46 && k <= 57) k = 60;
  if (s.circularlist && search.At(dl.Value()) == search.At(dl.Max())) dl.SetValue(0);
  for (int32_t i = 0; i <= dl.Max(); ++i) {
    if (text::IEquals(dl.GetType(i), "BRW")) continue;
    if (const auto c = search.At(i); c && *c >= k) {
      dl.SetValue(i);
      return;
    }
  }
}

// Any other list: the next item with that letter, wrapping past the end.
void SkipInList(TouchList& list, const LetterSearch& search, char32_t k) {
  const int32_t max = list.Max();
  const int32_t from = list.Value();
  for (int32_t step = 1; step <= max; ++step) {
    const int32_t i = static_cast<int32_t>((int64_t{from} + step) % (int64_t{max} + 1));
    if (search.At(i) == k) {
      list.SetValue(i);
      return;
    }
  }
}

}  // namespace

void SkipToLetter(SkinForm& screen, std::string_view letter, bool byDesc) {
  TouchList* list = screen.CurrControl;
  const std::optional<char32_t> k = FirstLetter(letter);
  if (!list || !k) return;
  // The play list's rows begin with their number when "listnumbers" is on.
  const bool stripNumber = !byDesc && list == screen.PL && app().shell.listnumbers;
  const LetterSearch search(*list, byDesc, stripNumber);
  if (list == screen.DL) SkipInBrowser(*list, search, *k);
  else SkipInList(*list, search, *k);
}

}  // namespace dw
