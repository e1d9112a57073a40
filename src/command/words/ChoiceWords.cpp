#include "command/words/ChoiceWords.h"

#include <optional>
#include <string_view>
#include <vector>

#include "command/CommandFields.h"
#include "command/CommandText.h"
#include "command/words/VariableWords.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Hands the chosen alternative back for the dispatcher to run. An index
// past the list (or no index at all) would leave the command text as it
// stands, which the dispatcher would then cut up and run: nothing runs.
StageResult Choose(std::string_view verb, std::string& Cmd, const std::vector<std::string>& fields,
                   double index) {
  const std::vector<std::string> alternatives = SplitAlternatives(RawRestAfterField1(Cmd, fields));
  const std::optional<double> rounded = num::RoundHalfEven(index);
  if (!rounded || *rounded < 0 || *rounded >= static_cast<double>(alternatives.size())) {
    WriteDebugLog("WARNING! " + std::string(verb) + ": there is no alternative " +
                  EvalNumberText(rounded.value_or(index), false) + " of " + std::to_string(alternatives.size()) +
                  "; nothing runs");
    return StageResult::Done;
  }
  Cmd = text::Quoted(alternatives[static_cast<size_t>(*rounded)]);
  return StageResult::Restart;
}

// The index a variable's value gives: "false" 0, "true" 1 (any case), else
// its leading number.
double IndexOfValue(const std::optional<std::string>& value) {
  if (!value) return 0;
  const std::string lower = text::ToLower(*value);
  if (lower == "false") return 0;
  if (lower == "true") return 1;
  return num::LeadingNumber(*value);
}

}  // namespace

StageResult ByVarCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  std::optional<std::string> value;
  if (f.size() >= 2) value = app().shell.Variables.Get(f[1]);
  return Choose("byvar", Cmd, f, IndexOfValue(value));
}

StageResult ByIndCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  std::string state;
  const auto& hook = app().screen.Hooks.GetIndicatorState;
  if (f.size() >= 2 && hook) Step("Exec", [&] { state = hook(f[1], Screen); });
  return Choose("byind", Cmd, f, state.empty() || state == "False" ? 0 : 1);
}

}  // namespace dw
