#include "values/LabelText.h"

#include "values/GetSliderValue.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "command/PluginTable.h"
#include "command/Variables.h"
#include "navigation/sensors/CpuMeter.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "values/LabelFormat.h"
#include "values/SetLabelByTag.h"

namespace dw {

namespace {

constexpr std::string_view kLabelTextStep = "GetLabelText";

// Which alternative a variable's value picks; a value that is no whole
// number in range keeps 0.
int32_t Alternative(const std::string& name) {
  const std::string* value = app().shell.Variables.Find(name);
  if (!value) return 0;
  const std::string lower = text::ToLower(*value);
  if (lower == "false") return 0;
  if (lower == "true") return 1;
  return num::ToInt32(num::LeadingNumber(lower)).value_or(0);
}

// One plug-in's turn at a part, reached through one pointer: the step's
// closure then fits in std::function without an allocation of its own,
// which every plug-in on every part of every refresh would otherwise pay.
struct LabelPluginTurn {
  PluginTable& plugins;
  std::string& part;
  std::string& format;
  std::string& result;
  int index = 0;
};

// Every active plug-in in table order is offered the part; the answers are
// appended. A plug-in may rewrite the part and its format.
void AskPlugins(std::string& part, std::string& format, std::string& result) {
  PluginTable* plugins = app().command.Plugins.get();
  if (!plugins) return;
  int count = 0;
  Step(kLabelTextStep, [&] { count = plugins->Count(); });
  LabelPluginTurn turn{*plugins, part, format, result};
  for (turn.index = 1; turn.index <= count; ++turn.index) {
    Step(kLabelTextStep, [&turn] {
      if (turn.plugins.IsActive(turn.index)) turn.result += turn.plugins.returnlabel(turn.index, turn.part, turn.format);
    });
  }
}

// What a family's step needs, reached through one pointer: the steps'
// closures then fit in std::function without an allocation of their own,
// which every label part of every refresh would otherwise pay.
struct PartSteps {
  const LabelPart& view;
  std::string& result;
};

void ResolvePart(std::string& part, std::string& format, std::string& result) {
  AskPlugins(part, format, result);
  const std::string lower = text::ToLower(part);
  const LabelFamilies& families = app().values.Labels.Families;
  const LabelPart view{part, lower, format};
  const PartSteps steps{view, result};
  if (const LabelValue* value = families.Find(lower))
    Step(kLabelTextStep, [&steps, value] { steps.result += (*value)(steps.view); });
  // A prefix test only compares text; its value runs under the guard.
  for (const LabelFamilies::PrefixFamily& prefix : families.Prefixes()) {
    if (!prefix.test || !prefix.value || !prefix.test(lower)) continue;
    Step(kLabelTextStep, [&steps, &prefix] { steps.result += prefix.value(steps.view); });
  }
}

bool IsLiteral(std::string_view part) { return !part.empty() && part.front() == '='; }

// A literal is appended unless the text already ends with it, so that a
// separator is not doubled where the value before it was empty.
void AppendLiteral(std::string_view literal, std::string& result) {
  if (!result.ends_with(literal)) result += literal;
}

}  // namespace

std::string SelectByVariable(const std::string& code) {
  if (code.size() < 6 || text::ToLower(std::string_view(code).substr(0, 6)) != "byvar;") return code;
  const std::string_view rest = std::string_view(code).substr(6);
  const size_t semicolon = rest.find(';');
  const std::string name(rest.substr(0, semicolon));
  if (semicolon == std::string_view::npos) return code;  // no alternatives at all
  std::string_view alternatives = rest.substr(semicolon + 1);
  if (alternatives.empty()) return code;
  int32_t index = 0;
  Step(kLabelTextStep, [&] { index = Alternative(name); });
  if (index < 0) return code;
  for (int32_t i = 0;; ++i) {
    const size_t next = alternatives.find("<<");
    if (i == index) return std::string(alternatives.substr(0, next));
    if (next == std::string_view::npos) return code;
    alternatives.remove_prefix(next + 2);
  }
}

std::string GetLabelText(const std::string& codeIn, const std::string& formatIn) {
  std::string result;
  Step(kLabelTextStep, [&] {
    std::string code(FirstCodeAlternative(codeIn));
    const std::string format = FirstFormatAlternative(formatIn);
    ExpandVariables(code);
    code = SelectByVariable(code);

    FormatPieces pieces(format);
    std::string_view rest = code;
    // A literal between a value and another value waits for that value:
    // a value that shows nothing takes its separator with it ("Title – "
    // never shows, nor a lone " – " while nothing plays), as an empty first
    // field does in a title format; after an empty first value it still
    // leads a shown one (" – Title"). A run of literals is plain text and
    // always stays.
    std::optional<std::string> separator;
    bool afterValue = false;
    for (;;) {
      const size_t bar = rest.find("||");
      std::string part(rest.substr(0, bar));
      if (IsLiteral(part)) {
        const std::string_view literal = std::string_view(part).substr(1);
        const bool valueFollows = bar != std::string_view::npos && !IsLiteral(rest.substr(bar + 2));
        if (afterValue && valueFollows)
          separator = std::string(literal);
        else
          AppendLiteral(literal, result);
        afterValue = false;
      } else {
        std::string partFormat = pieces.Current();
        std::string value;
        ResolvePart(part, partFormat, value);
        if (separator && !value.empty()) AppendLiteral(*separator, result);
        separator.reset();
        result += value;
        afterValue = true;
      }
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 2);
      pieces.Next();
    }
  });
  return result;
}

void InstallLabelServices() {
  app().command.Hooks.LabelText = GetLabelText;
  // The exec table's player-state contexts compare with the "status" label.
  app().command.Hooks.PlayerStatus = [] { return text::ToLower(GetLabelText("status", "")); };
  app().screen.Services.refresh.SetLabelByTag = SetLabelByTag;
  app().values.Labels.GetSliderValue = GetSliderValue;
  app().values.Sliders.CPUQuery = QueryCpuMeter;
  // The "videopos" slider shows and moves the video form's movie.
  app().values.Sliders.VideoPosition = [] { return app().screen.frmMP.Position; };
  app().values.Sliders.VideoTotalTime = [] { return app().screen.frmMP.TotalTime; };
  app().values.Sliders.SeekMPC = [](int32_t percent) { app().screen.frmMP.SeekMPC(percent); };
}

}  // namespace dw
