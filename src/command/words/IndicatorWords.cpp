/*
 * Keeps the set of custom indicators that are on and has the issuing screen redraw from it.
 * SetIndCommand picks the change from field 2 and leaves adding to SwitchOn, which caps the set.
 */
#include "command/words/IndicatorWords.h"

#include "command/CommandFields.h"
#include "command/words/ItemCommandArgs.h"
#include "screen/SkinForm.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "values/IndicatorValues.h"

namespace dw {
namespace {

// Other programs can send "setind" with names of their own: past this many
// switched on, no new one is taken.
constexpr size_t kMostCustomIndicators = 4096;

void SwitchOn(CustomIndicators& custom, std::string_view code) {
  // Tested before the limit, so a code already on causes no warning when the set is full.
  if (custom.Has(code)) return;
  if (custom.Count() >= kMostCustomIndicators) {
    WriteDebugLog("WARNING! setind: " + std::to_string(kMostCustomIndicators) +
                  " custom indicators are on already; " + std::string(code) + " is not switched on");
    return;
  }
  custom.Add(code);
}

}  // namespace

StageResult SetIndCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  if (const auto code = itemargs::Field(f, 1)) {
    const auto state = itemargs::Field(f, 2);
    CustomIndicators& custom = indicatorValues().CustomIndicators;
    // A field 2 that is present but empty is not "on", so it removes the code.
    if (!state || text::ToLower(*state) == "on") SwitchOn(custom, *code);
    else custom.Remove(*code);
  }
  // Outside the test for a code, so "setind" without one still redraws.
  if (SkinForm* screen = itemargs::Issuing(Screen)) Step("Exec", [&] { screen->UpdateIndicators(); });
  return StageResult::None;
}

}  // namespace dw
