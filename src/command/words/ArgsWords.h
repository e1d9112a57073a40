#pragma once
// The 108 verbs of the ";" commands, registered in their order of
// comparison, and the path of a verb that nothing recognises.
#include <string>
#include <string_view>
#include <vector>

#include "command/WordTable.h"

namespace dw {

// One family of verbs and the work it belongs to.
struct WordFamily {
  std::string_view owner;
  std::vector<std::string_view> verbs;
};

// Every verb with its family, the screen verbs first.
const std::vector<WordFamily>& WordFamilies();

// Registers all 108 verbs in their order of comparison: the screen verbs
// ("load", "plugin", "menu", "reloadscreen", "unloadscreen", "preload")
// with their handlers, every other one with the stand-in of its
// family, which takes the unrecognised-verb path until that work is written.
void RegisterArgsWords(WordTable& verbs);

// A verb that nothing recognises: "commandinvalid" holds the whole text,
// "ONCOMMANDINVALID" runs next, one "Command not executed: " line. None.
StageResult UnknownVerbCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
