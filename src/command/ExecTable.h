#pragma once
// The exec table: rows that rewrite a command, or bind an event, for every
// screen or only in one context (a source, a screen, a player state). The
// rows come from ExecTBL.INI in the config folder and in the skin folder.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct ExecTableRow {
  std::string Command;      // the text to match, lower-cased
  std::string Replacement;  // the text to run instead, case kept
  std::string Context;      // lower-cased and trimmed; "" applies always
};
using ExecTableRows = std::vector<ExecTableRow>;

// One line of ExecTBL.INI: "command","replacement"[,context]. nullopt for
// a line that is not used: a comment ("/" first), an empty replacement (the
// line ends in two double quotes), a line without ",", or a quoted field too
// short to lose its quotes. With four or more fields (a "," inside a text)
// the first two fields are kept, cut at the ",", and there is no context.
std::optional<ExecTableRow> ParseExecTableLine(std::string_view line);

// Path "" reads the config folder's ExecTBL.INI and its rows become the
// whole table; a missing file leaves the table empty. Any other Path adds
// that file's rows after the table's, and a missing file changes nothing.
void LoadExecTable(const std::string& Path);

// The loading sequence of the main menu's load and of "reloadexectbl": the
// config folder's rows, then those of skinFolder's ExecTBL.INI when it has
// one.
void LoadExecTables(const std::string& skinFolder);

// Applies every row in order to the command text of a command issued from
// the screen tagged screenTag. After each row, matched or not, the text is
// cut at its first "||" again (the rest goes in front of the queue) and its
// variables are expanded again.
void ApplyExecTable(std::string& text, std::string_view screenTag);

}  // namespace dw
