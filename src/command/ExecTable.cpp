#include "command/ExecTable.h"

#include <memory>
#include <utility>

#include "command/CommandText.h"
#include "command/Variables.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kFileName = "ExecTBL.INI";

// Removes the first and the last byte (the quotes); nullopt when there are
// not two to remove.
std::optional<std::string> WithoutQuotes(std::string_view field) {
  if (field.size() < 2) return std::nullopt;
  return std::string(field.substr(1, field.size() - 2));
}

std::vector<std::string_view> SplitAtCommas(std::string_view line) { return text::SplitAt(line, ','); }

// The rows of a file in file order; nullopt when it cannot be read.
std::optional<ExecTableRows> ReadRows(const std::string& path) {
  const std::optional<std::string> found = paths::Resolve(path);
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  const auto lines = text::ReadLines(*found);
  if (!lines) return std::nullopt;
  ExecTableRows rows;
  for (const std::string& line : *lines)
    if (auto row = ParseExecTableLine(line)) rows.push_back(std::move(*row));
  return rows;
}

// The value a context of a source names; false while its owner is absent
// or fails.
// A receiver that is installed answers live; otherwise the source flag the
// radio keeps answers.
bool HookIsOn(const std::function<bool()>& hook, bool otherwise = false) {
  if (!hook) return otherwise;
  bool on = false;
  Step("ExecTable", [&] { on = hook(); });
  return on;
}

// Whether a row's context holds now. Source contexts are on or off; any
// other context names the issuing screen or, failing that, the player state.
class ContextTest {
 public:
  explicit ContextTest(std::string_view screenTag) : screenTag_(screenTag) {}

  // nullopt: the context is not a source.
  std::optional<bool> SourceOn(std::string_view context) const {
    const CommandHooks& h = app().command.Hooks;
    const RadioState& radio = app().radio;
    if (context == "xm") return HookIsOn(h.XMIsActive, radio.XMIsActive);
    if (context == "sr") return HookIsOn(h.SRIsActive, radio.SRIsActive);
    if (context == "fm") return HookIsOn(h.RadioIsActive, radio.RadioIsActive);
    if (context == "mm") return HookIsOn(h.MapMonkeyOn);
    return std::nullopt;
  }
  bool IsScreen(std::string_view context) const { return screenTag_ == context; }
  bool IsPlayerState(std::string_view context) const {
    std::string state;
    const auto& hook = app().command.Hooks.PlayerStatus;
    if (hook) Step("ExecTable", [&] { state = text::ToLower(hook()); });
    return state == context;
  }

 private:
  std::string_view screenTag_;
};

// One row against the text; true when the text was replaced.
bool ApplyRow(const ExecTableRow& row, std::string& text, const std::string& lower, const ContextTest& test) {
  if (lower != row.Command) return false;
  if (row.Context.empty()) {
    text = row.Replacement;
    return true;
  }
  if (std::optional<bool> on = test.SourceOn(row.Context)) {
    if (*on) text = row.Replacement;
    return *on;
  }
  bool replaced = false;
  if (test.IsScreen(row.Context)) {
    text = row.Replacement;
    replaced = true;
    // The player-state test sees the text as the screen test left it.
    if (text::ToLower(text) != row.Command) return true;
  }
  if (test.IsPlayerState(row.Context)) {
    text = row.Replacement;
    replaced = true;
  }
  return replaced;
}

}  // namespace

std::optional<ExecTableRow> ParseExecTableLine(std::string_view line) {
  if (line.empty() || line.front() == '/') return std::nullopt;
  if (line.size() >= 2 && line.substr(line.size() - 2) == "\"\"") return std::nullopt;
  if (line.find(',') == std::string_view::npos) return std::nullopt;
  const std::vector<std::string_view> fields = SplitAtCommas(line);
  auto command = WithoutQuotes(fields[0]);
  auto replacement = WithoutQuotes(text::TrimSpaces(fields[1]));
  if (!command || !replacement) return std::nullopt;
  ExecTableRow row;
  row.Command = text::ToLower(*command);
  row.Replacement = std::move(*replacement);
  if (fields.size() == 3) row.Context = text::ToLower(text::TrimSpaces(fields[2]));
  return row;
}

void LoadExecTable(const std::string& Path) {
  ExecTableRows& table = app().command.ExecTable;
  if (Path.empty()) {
    // Replace mode. A missing config file leaves no rows (rather than the
    // old ones), so that loading the skin folder's rows after it never
    // doubles them.
    table = ReadRows(ConfigPath(kFileName)).value_or(ExecTableRows{});
    return;
  }
  std::optional<ExecTableRows> rows = ReadRows(Path);
  if (!rows) return;
  for (ExecTableRow& row : *rows) table.push_back(std::move(row));
}

void LoadExecTables(const std::string& skinFolder) {
  LoadExecTable("");
  if (skinFolder.empty()) return;
  if (auto skinFile = paths::Resolve(paths::Join(skinFolder, kFileName)); skinFile && paths::FileExists(*skinFile))
    LoadExecTable(*skinFile);
}

namespace {

// Counts one rewrite; false when the command has had too many.
bool CountRewrite(RewriteCount& rewrites) {
  if (!rewrites.family) rewrites.family = std::make_shared<RewriteFamily>();
  ++rewrites.family->rewrites;
  return ++rewrites.behind <= kMaxExecTableRewrites && rewrites.family->rewrites <= kMaxFamilyRewrites;
}

}  // namespace

bool ApplyExecTable(std::string& text, std::string_view screenTag, RewriteCount& rewrites) {
  CommandState& cs = app().command;
  if (cs.ExecTable.empty()) return true;
  const ContextTest test(screenTag);
  std::string lower = text::ToLower(text);
  // Whether the text changed since it was last cut and expanded. The text
  // came from a split and an expansion, but that expansion may have put in a
  // value holding "||" or "$": the first row looks once.
  bool unsettled = true;
  int repeats = 0;
  // By index: the table is read afresh for every row (read only, which
  // keeps its index).
  const ExecTableRows& table = cs.ExecTable;
  for (size_t i = 0; i < table.size(); ++i) {
    // While the text is settled, a row with another command changes
    // nothing: the search goes straight to the next row with its command.
    if (!unsettled && (i = table.NextWithCommand(lower, i)) >= table.size()) break;
    if (ApplyRow(table[i], text, lower, test)) {
      if (!CountRewrite(rewrites)) {
        if (!std::exchange(rewrites.family->dropped, true) && DebugLogOn())
          WriteDebugLog("ERROR: Exec: the exec table keeps rewriting a command (" + std::to_string(rewrites.behind) +
                        " times in a row, " + std::to_string(rewrites.family->rewrites) +
                        " in its chain); it is dropped: " + cmdtext::MaskBare(text));
        text.clear();
        return false;
      }
      unsettled = true;
      repeats = 0;
    }
    if (!unsettled) continue;
    cmdtext::SplitChain(text, cs.CommandQueue, rewrites);
    unsettled = false;
    if (text.find('$') != std::string::npos && repeats < kMaxRepeatedExpansions) {
      const std::string before = text;
      Step("Exec", [&] { ExpandVariables(text); });
      // A value holding a reference is expanded by the next pass.
      if (text != before) {
        unsettled = true;
        ++repeats;
      }
    }
    lower = text::ToLower(text);
  }
  return true;
}

}  // namespace dw
