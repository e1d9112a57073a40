#include "values/ListCodes.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"
#include "values/LabelFamilies.h"

namespace dw {

namespace {

enum class Which { PL, DL, PB, CL, Focus };

// The list a code reads, when the current screen shows it.
const TouchList* ListOf(Which which) {
  const SkinForm* screen = CurrentScreen();
  if (!screen) return nullptr;
  switch (which) {
    case Which::PL: return screen->ShowPL ? screen->PL : nullptr;
    case Which::DL: return screen->ShowDL ? screen->DL : nullptr;
    case Which::PB: return screen->ShowPB ? screen->PB : nullptr;
    case Which::CL: return screen->ShowCL ? screen->CL : nullptr;
    case Which::Focus: return screen->CurrControl;
  }
  return nullptr;
}

// The display text of the selected item (its value when it has none).
std::string SelectedText(const TouchList& list) { return list.GetDesc(list.Value()); }

std::string Position(int64_t zeroBased) { return std::to_string(zeroBased + 1); }

template <Which W>
LabelValue Text() {
  return [](const LabelPart&) {
    const TouchList* list = ListOf(W);
    return list ? SelectedText(*list) : std::string();
  };
}

template <Which W>
LabelValue Pos() {
  return [](const LabelPart&) {
    const TouchList* list = ListOf(W);
    return list ? Position(list->Value()) : std::string();
  };
}

// A custom list reading: nothing while the screen shows no custom list.
LabelValue Custom(std::string (*read)(const TouchList&)) {
  return [read](const LabelPart&) {
    const TouchList* list = ListOf(Which::CL);
    return list ? read(*list) : std::string();
  };
}

// The item number after a six-letter prefix, counted from 1, as an index
// from 0; nothing for a number that does not fit.
std::optional<int32_t> NumberedIndex(std::string_view lower) {
  const std::optional<int32_t> n = num::ToInt32(num::LeadingNumber(lower.substr(6)));
  if (!n || *n == INT32_MIN) return std::nullopt;
  return *n - 1;
}

LabelValue NumberedItem(bool description) {
  return [description](const LabelPart& part) {
    const TouchList* list = ListOf(Which::CL);
    const std::optional<int32_t> index = NumberedIndex(part.lower);
    if (!list || !index) return std::string();
    return description ? list->GetDesc(*index) : list->GetItem(*index);
  };
}

LabelPrefixTest LongerPrefix(std::string_view prefix) {
  return [prefix](std::string_view lower) { return lower.size() > 6 && lower.substr(0, 6) == prefix; };
}

}  // namespace

void RegisterListCodes(LabelFamilies& f) {
  f.Add(LabelRow::Lists, "pltext", Text<Which::PL>());
  f.Add(LabelRow::Lists, "dltext", Text<Which::DL>());
  f.Add(LabelRow::Lists, "dlpath", [](const LabelPart&) {
    const TouchList* list = ListOf(Which::DL);
    return list ? list->path() : std::string();
  });
  // The browser list's place for a heading: its folder, and inside the
  // library and iPod categories (which show no folder) the one last entered.
  f.Add(LabelRow::Lists, "dlheading", [](const LabelPart&) {
    const TouchList* list = ListOf(Which::DL);
    if (!list) return std::string();
    return list->path().empty() && list->Source != 0 ? list->UpText : list->path();
  });
  f.Add(LabelRow::Lists, "pbtext", Text<Which::PB>());
  f.Add(LabelRow::Lists, "plpos", Pos<Which::PL>());
  f.Add(LabelRow::Lists, "dlpos", Pos<Which::DL>());
  f.Add(LabelRow::Lists, "pbpos", Pos<Which::PB>());
  f.Add(LabelRow::Lists, "listtext", Text<Which::Focus>());
  f.Add(LabelRow::Lists, "listpos", Pos<Which::Focus>());

  f.Add(LabelRow::CustomList, "cltext", Text<Which::CL>());
  f.Add(LabelRow::CustomList, "cldesc", Custom([](const TouchList& l) { return l.GetDesc(l.Value()); }));
  f.Add(LabelRow::CustomList, "clpos", Pos<Which::CL>());
  f.Add(LabelRow::CustomList, "clmax", Custom([](const TouchList& l) { return Position(l.Max()); }));
  f.Add(LabelRow::CustomList, "cltop", Custom([](const TouchList& l) { return Position(l.TopLine()); }));
  f.Add(LabelRow::CustomList, "cllines", Custom([](const TouchList& l) { return std::to_string(l.Lines()); }));

  f.SetPrefix(LabelPrefix::CustomItem, LongerPrefix("cltext"), NumberedItem(false));
  f.SetPrefix(LabelPrefix::CustomDesc, LongerPrefix("cldesc"), NumberedItem(true));
}

}  // namespace dw
