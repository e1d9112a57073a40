/*
 * Turns a key press into a command. LoadKeyTable fills the shared table with raw rows,
 * FindKeyCommand parses them at each key press and takes the first that fits the code and the
 * screen, and RunKeyCommand hands its text to Exec.
 */
#include "command/KeyTable.h"

#include <vector>

#include "command/Exec.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// The first match wins, so the rows of 13 tied to a screen must stand before the general one.
const char* const kBuiltInRows[] = {
    "37,\"CTRLLEFT\"",  "38,\"CTRLUP\"",  "39,\"CTRLRIGHT\"", "40,\"CTRLDOWN\"",
    "13,\"ENTER\", osk.skin", "13,\"ENTER\", numosk.skin", "13,\"CTRLEXEC\"",
    "27,\"CANCEL\"", "33,\"PGUP\"", "34,\"PGDOWN\"",
};

std::vector<std::string_view> Fields(std::string_view row) { return text::SplitAt(row, ','); }

}  // namespace

int32_t KeyCode(bool shift, bool ctrl, bool alt, int32_t virtualKey) {
  // The thousands hold the modifiers: shift and ctrl with key 37 give (1+2)*1000+37 = 3037.
  return ((shift ? 1 : 0) + (ctrl ? 2 : 0) + (alt ? 4 : 0)) * 1000 + virtualKey;
}

void LoadKeyTable() {
  std::vector<std::string>& table = app().command.KeyTable;
  table.clear();
  const std::optional<std::string> path = paths::Resolve("keytbl.ini", ConfigFolder());
  if (!path || !paths::FileExists(*path)) {
    table.assign(std::begin(kBuiltInRows), std::end(kBuiltInRows));
    return;
  }
  const std::optional<std::vector<std::string>> lines = text::ReadLines(*path);
  if (!lines) {
    WriteDebugLog("ERROR: cannot read " + *path);
    // The table was cleared above, so an unreadable file leaves no keys bound, not even the
    // built-in ones.
    return;
  }
  for (const std::string& line : *lines)
    if (num::LeadingNumber(line) > 0) table.push_back(line);
}

std::optional<std::string> FindKeyCommand(int32_t code, std::string_view screenTag) {
  for (const std::string& row : app().command.KeyTable) {
    const std::vector<std::string_view> f = Fields(row);
    const std::optional<double> rowCode = num::StrictNumber(f[0]);
    if (!rowCode || *rowCode != code) continue;
    // Only a row of exactly three fields is tied to a screen.
    if (f.size() == 3 && !text::IEquals(text::TrimSpaces(f[2]), screenTag)) continue;
    // A row without a command still takes the key: it binds it to nothing.
    if (f.size() < 2) return std::nullopt;
    // The quotes stay on, as Exec expects a wrapped text.
    return std::string(text::TrimSpaces(f[1]));
  }
  return std::nullopt;
}

bool RunKeyCommand(int32_t code, const ScreenHandle& screen) {
  std::optional<std::string> command = FindKeyCommand(code, screen ? std::string_view(screen->Tag) : "");
  if (!command) return false;
  Exec(std::move(*command), screen);
  return true;
}

}  // namespace dw
