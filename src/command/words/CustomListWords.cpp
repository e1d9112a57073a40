#include "command/words/CustomListWords.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/CommandFields.h"
#include "screen/SkinForm.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kStep = "CustomList";

using Fields = std::vector<std::string>;

TouchList* CustomList(ScreenHandle Screen) {
  SkinForm* s = Screen.Get();
  return s && s->ShowCL ? s->CL : nullptr;
}

// A row's text: the value, and the display text after a line feed when one
// is given.
std::string RowText(const Fields& f, size_t value) {
  std::string row = value < f.size() ? f[value] : std::string();
  if (value + 1 < f.size() && !f[value + 1].empty()) row += "\n" + f[value + 1];
  return row;
}

// A row number from 1 as a list index; nullopt for a field that is no
// number, or a number that names no row of the list.
std::optional<int32_t> RowIndex(const TouchList& list, const Fields& f) {
  if (f.size() < 2) return std::nullopt;
  const std::optional<double> number = num::StrictNumber(f[1]);
  if (!number) return std::nullopt;
  const std::optional<int32_t> row = num::ToInt32(*number);
  // The empty list's one blank row is no row.
  if (!row || *row < 1 || *row > list.Max() + 1 || list.Items() == std::vector<std::string>{""}) return std::nullopt;
  return *row - 1;
}

void ClClear(TouchList& cl, const Fields& f) {
  // Rows to keep: the field's leading number; none without one. A number
  // past the list keeps it whole.
  const double keep = f.size() < 2 ? 0 : num::LeadingNumber(f[1]);
  const int32_t last = static_cast<int32_t>(std::clamp(num::RoundHalfEven(keep).value_or(0), 0.0, 2147483647.0)) - 1;
  Step(kStep, [&] { cl.Clear(last); });
  Step(kStep, [&] { cl.CenterList(); });
}

void ClAdd(TouchList& cl, const Fields& f) {
  Step(kStep, [&] { cl.AddItem(RowText(f, 1)); });
  Step(kStep, [&] { cl.CenterList(); });
}

void ClDel(TouchList& cl, const Fields& f) {
  if (const auto row = RowIndex(cl, f)) Step(kStep, [&] { cl.RemoveItem(*row); });
  Step(kStep, [&] { cl.CenterList(); });
}

void ClSet(TouchList& cl, const Fields& f) {
  if (const auto row = RowIndex(cl, f)) Step(kStep, [&] { cl.SetItem(*row, RowText(f, 2)); });
}

void ClSave(TouchList& cl, const Fields& f) {
  if (f.size() >= 2 && !f[1].empty()) Step(kStep, [&] { cl.SaveList(f[1]); }, true);
}

void ClLoad(TouchList& cl, const Fields& f) {
  if (f.size() < 2 || f[1].empty()) return;
  // "plain" must read as a truth value; anything else loads nothing.
  const std::optional<bool> plain = f.size() > 2 ? num::ParseSwitch(f[2]) : std::optional<bool>(false);
  if (!plain) return;
  Step(kStep, [&] { cl.LoadList(f[1], *plain); }, true);
  Step(kStep, [&] { cl.CenterList(); });
}

struct CustomListWord {
  std::string_view verb;
  void (*apply)(TouchList& cl, const Fields& f);
};

constexpr CustomListWord kCustomListWords[] = {{"clclear", ClClear}, {"cladd", ClAdd},   {"cldel", ClDel},
                                   {"clset", ClSet},     {"clsave", ClSave}, {"clload", ClLoad}};

}  // namespace

void RegisterCustomListArgsWords(WordTable& verbs) {
  for (const CustomListWord& v : kCustomListWords) {
    verbs.Add(v.verb, [apply = v.apply](std::string& Cmd, ScreenHandle Screen, bool&) {
      if (TouchList* cl = CustomList(Screen)) apply(*cl, SplitFields(Cmd));
      return StageResult::None;
    });
  }
}

}  // namespace dw
