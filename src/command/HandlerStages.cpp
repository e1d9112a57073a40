/*
 * Finds the registered handler for a command text and runs it under Step, so that a failure ends
 * in a fixed answer instead of reaching the dispatcher. Lookups use a lower-cased copy, while the
 * handler gets Cmd itself and may rewrite it.
 */
#include "command/HandlerStages.h"

#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Runs a handler under the step guard; fallback when it fails.
template <class Result, class Handler>
Result Guarded(const Handler& handler, Result fallback, std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  Result result = fallback;
  // The handler works on the caller's Cmd and Repeat, so only the answer falls back on failure;
  // changes already made to them remain.
  if (!Step("Exec", [&] { result = handler(Cmd, Screen, Repeat); })) result = fallback;
  return result;
}

CommandHandlers& Handlers() { return app().command.Handlers; }

}  // namespace

StageResult ExecSimpleCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  const StageHandler* handler = Handlers().SimpleWords.Find(text::ToLower(Cmd));
  if (!handler) return StageResult::None;
  return Guarded(*handler, StageResult::None, Cmd, Screen, Repeat);
}

StageResult ExecArgsCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  // Without a ";" the find gives npos and the whole text is the verb.
  const std::string verb = text::ToLower(std::string_view(Cmd).substr(0, Cmd.find(';')));
  const StageHandler* handler = Handlers().ArgsWords.Find(verb);
  if (!handler) handler = &Handlers().UnknownVerb;
  // An unset UnknownVerb answers Done, while a handler that fails answers None.
  if (!*handler) return StageResult::Done;
  return Guarded(*handler, StageResult::None, Cmd, Screen, Repeat);
}

std::optional<StageResult> ExecOwnWord(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  const StageHandler* handler = Handlers().OwnWords.Find(text::ToLower(Cmd));
  if (!handler) return std::nullopt;
  return Guarded(*handler, StageResult::Done, Cmd, Screen, Repeat);
}

void EndOfChain(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  const EndOfChainHandler& handler = Handlers().EndOfChain;
  if (handler) Step("Exec", [&] { handler(Cmd, Screen, Repeat); });
}

ExitPathNext TakeExitPath(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  const ExitPathHandler& handler = Handlers().ExitPath;
  if (!handler) return ExitPathNext::Drain;
  return Guarded(handler, ExitPathNext::Drain, Cmd, Screen, Repeat);
}

}  // namespace dw
