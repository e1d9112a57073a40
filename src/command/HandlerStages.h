#pragma once
// The handler stages of one command, each looking its word up in the
// registration tables of app().command.Handlers. Every stage keeps the
// continue-on-error rule: a handler that fails gives its stage's neutral
// answer and the dispatcher goes on.
#include <optional>
#include <string>

#include "command/CommandHandlers.h"

namespace dw {

// The one-word stage. A failing handler ends it with None (what it changed
// stays changed).
StageResult ExecSimpleCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// The ";" commands, by verb. A failing handler gives None (the command ends).
StageResult ExecArgsCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// The dispatcher's own words; nullopt when no word matched. A failing word
// is done.
std::optional<StageResult> ExecOwnWord(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// The end of the chain for a text that no word matched.
void EndOfChain(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// The exit path; a failing one ends the command.
ExitPathNext TakeExitPath(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
