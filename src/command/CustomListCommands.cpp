#include "command/CustomListCommands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/CommandFields.h"
#include "screen/frmSkin.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kStep = "CustomList";

TouchList* CustomList(ScreenHandle Screen) {
  frmSkin* s = Screen.Get();
  return s && s->ShowCL ? s->CL : nullptr;
}

// A row's text: the value, and the display text after a line feed when one
// is given.
std::string RowText(const std::vector<std::string>& f, size_t value) {
  std::string row = value < f.size() ? f[value] : std::string();
  if (value + 1 < f.size() && !f[value + 1].empty()) row += "\n" + f[value + 1];
  return row;
}

// A row number from 1 as a list index; nullopt for a field that is no
// number, or a number that names no row of the list.
std::optional<int32_t> RowIndex(const TouchList& list, const std::vector<std::string>& f) {
  if (f.size() < 2) return std::nullopt;
  const std::optional<double> number = num::StrictNumber(f[1]);
  if (!number) return std::nullopt;
  const std::optional<int32_t> row = num::ToInt32(*number);
  // The empty list's one blank row is no row.
  if (!row || *row < 1 || *row > list.Max() + 1 || list.Items() == std::vector<std::string>{""}) return std::nullopt;
  return *row - 1;
}

StageResult ClClear(std::string& Cmd, ScreenHandle Screen, bool&) {
  TouchList* cl = CustomList(Screen);
  if (!cl) return StageResult::None;
  const std::vector<std::string> f = SplitFields(Cmd);
  // Rows to keep: the field's leading number; none without one. A number
  // past the list keeps it whole.
  const double keep = f.size() < 2 ? 0 : num::LeadingNumber(f[1]);
  const int32_t last = static_cast<int32_t>(std::clamp(num::RoundHalfEven(keep).value_or(0), 0.0, 2147483647.0)) - 1;
  Step(kStep, [&] { cl->Clear(last); });
  Step(kStep, [&] { cl->CenterList(); });
  return StageResult::None;
}

StageResult ClAdd(std::string& Cmd, ScreenHandle Screen, bool&) {
  TouchList* cl = CustomList(Screen);
  if (!cl) return StageResult::None;
  const std::vector<std::string> f = SplitFields(Cmd);
  Step(kStep, [&] { cl->AddItem(RowText(f, 1)); });
  Step(kStep, [&] { cl->CenterList(); });
  return StageResult::None;
}

StageResult ClDel(std::string& Cmd, ScreenHandle Screen, bool&) {
  TouchList* cl = CustomList(Screen);
  if (!cl) return StageResult::None;
  const std::vector<std::string> f = SplitFields(Cmd);
  if (const auto row = RowIndex(*cl, f)) Step(kStep, [&] { cl->RemoveItem(*row); });
  Step(kStep, [&] { cl->CenterList(); });
  return StageResult::None;
}

StageResult ClSet(std::string& Cmd, ScreenHandle Screen, bool&) {
  TouchList* cl = CustomList(Screen);
  if (!cl) return StageResult::None;
  const std::vector<std::string> f = SplitFields(Cmd);
  if (const auto row = RowIndex(*cl, f)) Step(kStep, [&] { cl->SetItem(*row, RowText(f, 2)); });
  return StageResult::None;
}

StageResult ClSave(std::string& Cmd, ScreenHandle Screen, bool&) {
  TouchList* cl = CustomList(Screen);
  const std::vector<std::string> f = SplitFields(Cmd);
  if (cl && f.size() >= 2 && !f[1].empty()) Step(kStep, [&] { cl->SaveList(f[1]); }, true);
  return StageResult::None;
}

StageResult ClLoad(std::string& Cmd, ScreenHandle Screen, bool&) {
  TouchList* cl = CustomList(Screen);
  const std::vector<std::string> f = SplitFields(Cmd);
  if (!cl || f.size() < 2 || f[1].empty()) return StageResult::None;
  // "plain" must read as a truth value; anything else loads nothing.
  const std::optional<bool> plain = f.size() > 2 ? num::ParseSwitch(f[2]) : std::optional<bool>(false);
  if (!plain) return StageResult::None;
  Step(kStep, [&] { cl->LoadList(f[1], *plain); }, true);
  Step(kStep, [&] { cl->CenterList(); });
  return StageResult::None;
}

}  // namespace

void RegisterCustomListVerbs(WordTable& verbs) {
  verbs.Add("clclear", ClClear);
  verbs.Add("cladd", ClAdd);
  verbs.Add("cldel", ClDel);
  verbs.Add("clset", ClSet);
  verbs.Add("clsave", ClSave);
  verbs.Add("clload", ClLoad);
}

}  // namespace dw
