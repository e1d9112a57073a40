/*
 * Splits a command into fields, works out a text and puts it into the shared store
 * app().shell.Variables. The writes all go through SetVariable, so the verbs differ only in the
 * value they hand it as a function, which runs after the old entry is removed. Commands without a
 * field 1 return before that and leave the store alone. Label and indicator texts come from hooks
 * that may not be installed, in which case the value is empty.
 */
#include "command/words/VariableWords.h"

#include <charconv>
#include <functional>
#include <optional>
#include <vector>

#include "command/CommandFields.h"
#include "command/Expressions.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Field i, or nothing when the command does not have it.
std::optional<std::string> Field(const std::vector<std::string>& fields, size_t i) {
  if (i < fields.size()) return fields[i];
  return std::nullopt;
}

// Store names are lower case without outer blanks, so " Vol " and "vol" are one variable.
std::string VariableName(const std::string& field) { return text::ToLower(text::TrimSpaces(field)); }

// Setting replaces: the old entry goes first, then the value is worked out
// and added. A value that cannot be worked out (nullopt) leaves the
// variable removed, as the removal has already happened.
void SetVariable(const std::string& name, const std::function<std::optional<std::string>()>& value) {
  VariableStore& variables = app().shell.Variables;
  variables.Remove(name);
  std::optional<std::string> v;
  // The value is worked out inside the step, so when value() throws, v is still empty and nothing
  // is added.
  Step("Exec", [&] { v = value(); });
  if (v) variables.Add(name, std::move(*v));
}

}  // namespace

std::string EvalNumberText(double value, bool decimalComma) {
  if (value == 0) value = 0;  // -0 reads as 0
  char buffer[64];
  // Without a precision argument to_chars writes the shortest text that round-trips and ignores
  // the locale, so the separator is always "." until the loop below changes it: 2.5 becomes "2,5"
  // with decimalComma.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  std::string out(buffer, end);
  if (decimalComma)
    for (char& c : out)
      if (c == '.') c = ',';
  return out;
}

std::string PlusPlusAsChain(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Pairs are taken from the left and both characters are skipped, so "a+++b" gives "a||+b"; a
    // single "+" at the end stays.
    if (text[i] == '+' && i + 1 < text.size() && text[i + 1] == '+') {
      out += "||";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string QuotedFormatLabelText(const std::string& code, const std::string& format) {
  const auto& hook = app().command.Hooks.LabelText;
  return hook ? hook(code, "\"" + format + "\"") : std::string();
}

StageResult SetVarCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  SetVariable(VariableName(f[1]), [&] { return PlusPlusAsChain(RawRestAfterField1(Cmd, f)); });
  return StageResult::None;
}

StageResult EvalCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  SetVariable(VariableName(f[1]), [&] {
    return EvalNumberText(EvaluateExpression(RawRestAfterField1(Cmd, f)), app().shell.DecimalComma);
  });
  return StageResult::None;
}

StageResult SetVarByCodeCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  // Absent code and format count as empty here.
  SetVariable(VariableName(f[1]),
              [&] { return QuotedFormatLabelText(Field(f, 2).value_or(""), Field(f, 3).value_or("")); });
  return StageResult::None;
}

StageResult SetVarByIndCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  SetVariable(VariableName(f[1]), [&]() -> std::optional<std::string> {
    const std::optional<std::string> code = Field(f, 2);
    // A missing code gives nullopt and leaves the variable removed, whereas a missing hook stores
    // an empty text.
    if (!code) return std::nullopt;
    const auto& hook = app().screen.Hooks.GetIndicatorState;
    return hook ? hook(*code, Screen) : std::string();
  });
  return StageResult::None;
}

StageResult SetVarFromCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  // This is a copy, so a target name equal to the source's own name can be removed below without
  // losing the pieces.
  const std::optional<std::string> source = app().shell.Variables.Get(f[1]);
  if (!source) return StageResult::None;
  std::string names = RawRestAfterField1(Cmd, f);
  size_t start = 0;  // the names not used yet begin here
  for (const std::string& value : SplitAlternatives(*source)) {
    const size_t cut = names.find("<<", start);
    std::string name;
    if (cut != std::string::npos) {
      name = text::ToLower(std::string_view(names).substr(start, cut - start));
      start = cut + 2;
    } else {
      // The last name does not move start, so later pieces land on it again and replace each
      // other: pieces 1, 2, 3 into "a<<b" leave a=1 and b=3. With fewer pieces than names, the
      // names left over keep their old values.
      name = text::ToLower(std::string_view(names).substr(start));
    }
    SetVariable(name, [&] { return value; });
  }
  return StageResult::None;
}

}  // namespace dw
