#pragma once
// The registration points of the handler stages: the words of the one-word
// stage, the verbs of the ";" commands, the dispatcher's own words, and the
// three paths a command can end on. Later work fills the tables; until then
// each stage gives its neutral answer.
#include <functional>
#include <string>

#include "command/WordTable.h"

namespace dw {

// Where the exit path sends a command on.
enum class ExitPathNext {
  Drain,          // the command ends (also after a shutdown that came back)
  ExitTest,       // a command from the screen history runs from the exit test
  SemicolonTest,  // the text as the exit mode set it goes on to the ";" test
};
using ExitPathHandler = std::function<ExitPathNext(std::string& Cmd, ScreenHandle Screen, bool& Repeat)>;
// The end of the chain: a text that no word matched.
using EndOfChainHandler = std::function<void(std::string& Cmd, ScreenHandle Screen, bool& Repeat)>;

struct CommandHandlers {
  // Installs the dispatcher's own words and the paths' first answers.
  CommandHandlers();

  // ExecSimpleCommand: the whole lower-cased text. A word not here is not
  // taken (None).
  WordTable SimpleWords;
  // ExecArgsCommand: field 0 of the text, lower-cased.
  WordTable ArgsWords;
  // A verb not in ArgsWords: the unrecognised-verb path.
  StageHandler UnknownVerb;
  // The dispatcher's own words: the whole lower-cased text.
  WordTable OwnWords;
  // Typed characters and the invalid-command report (EndOfChainCommand).
  EndOfChainHandler EndOfChain;
  // "exit", "cancel", "esc" and every ExitPath answer (TakeExitPathCommand).
  ExitPathHandler ExitPath;
};

}  // namespace dw
