#pragma once
// The exec table: rows that rewrite a command, or bind an event, for every
// screen or only in one context (a source, a screen, a player state). The
// rows come from ExecTBL.INI in the config folder and in the skin folder.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/CommandQueue.h"
#include "command/ExecTableRows.h"

namespace dw {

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

// A command that rows keep rewriting (a row that feeds itself, such as
// "loop" to "loop||loop") is dropped once this many rewrites lie behind it,
// or once its family has seen kMaxFamilyRewrites.
inline constexpr int kMaxExecTableRewrites = 100;
inline constexpr int kMaxFamilyRewrites = 1000;
// Expansions in a row that no row caused: a value that names itself would
// otherwise grow the text with every row.
inline constexpr int kMaxRepeatedExpansions = 8;

// Applies every row in order to the command text of a command issued from
// the screen tagged screenTag. After a row, the text is cut at its first
// "||" again (the rest goes in front of the queue) and its variables are
// expanded again; a text that neither a row nor the last expansion changed
// is not searched again, since both would find nothing new. rewrites counts
// the rows that replaced the text behind this command and travels with the
// parts of its chain; past a bound the command is dropped and the answer is
// false. The first command of a family dropped gets one "ERROR: " line.
bool ApplyExecTable(std::string& text, std::string_view screenTag, RewriteCount& rewrites);

}  // namespace dw
