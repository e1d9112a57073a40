// Lists the dispatcher's own words, the ";" verbs and the one-word stage's
// words that have no written handler yet, from the registration tables as a
// fresh start installs them.
//   cmake --build build --target unhandled-commands
#include <cstdio>
#include <string_view>
#include <vector>

#include "command/CommandHandlers.h"
#include "command/CommandIndex.h"

namespace {

int PrintMissing(const char* title, const std::vector<std::string_view>& index, const dw::WordTable& table) {
  std::vector<std::string_view> missing;
  for (std::string_view word : index)
    if (!table.IsWritten(word)) missing.push_back(word);
  std::printf("%s without a handler: %zu of %zu\n", title, missing.size(), index.size());
  for (std::string_view word : missing) std::printf("  %.*s\n", static_cast<int>(word.size()), word.data());
  return static_cast<int>(missing.size());
}

// The one-word stage has no index of its own: its stand-ins are the words
// registered ahead of their handlers.
int PrintStandIns(const char* title, const dw::WordTable& table) {
  std::vector<std::string_view> missing;
  for (const std::string& word : table.Words())
    if (!table.IsWritten(word)) missing.push_back(word);
  std::printf("%s without a handler: %zu\n", title, missing.size());
  for (std::string_view word : missing) std::printf("  %.*s\n", static_cast<int>(word.size()), word.data());
  return static_cast<int>(missing.size());
}

}  // namespace

int main() {
  const dw::CommandHandlers handlers;
  PrintMissing("Dispatcher's own words", dw::DispatcherWordIndex(), handlers.OwnWords);
  PrintMissing("Verbs of the \";\" commands", dw::ArgsVerbIndex(), handlers.ArgsWords);
  PrintStandIns("Words of the one-word stage", handlers.SimpleWords);
  return 0;
}
