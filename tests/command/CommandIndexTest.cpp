/*
 * Checks the two word lists against themselves and against the registered handlers: no duplicates,
 * lower case throughout, and a place in the dispatcher's list for each own word.
 */
#include "command/CommandIndex.h"

#include <gtest/gtest.h>

#include <set>

#include "command/CommandHandlers.h"
#include "shell/Text.h"

namespace dw {
namespace {

TEST(CommandIndex, EveryWordAndVerbStandsOnceInLowerCase) {
  for (const auto* index : {&DispatcherWordIndex(), &ArgsVerbIndex()}) {
    const std::set<std::string_view> unique(index->begin(), index->end());
    EXPECT_EQ(unique.size(), index->size());
    for (std::string_view w : *index) EXPECT_EQ(text::ToLower(w), w);
  }
  // The exact sizes make any added or removed word show up here, so they change together with the
  // lists.
  EXPECT_EQ(DispatcherWordIndex().size(), 199u);
  EXPECT_EQ(ArgsVerbIndex().size(), 108u);
}

TEST(CommandIndex, EveryOwnWordWithAHandlerIsInTheIndex) {
  // A registered word missing from the index would never be reported.
  const CommandHandlers handlers;
  // Counts the index words that have a handler; as the index has no duplicates, a smaller count
  // than the table's size means a registered word is missing from it.
  size_t indexed = 0;
  for (std::string_view w : DispatcherWordIndex()) indexed += handlers.OwnWords.Has(w);
  EXPECT_EQ(indexed, handlers.OwnWords.Size());
  EXPECT_TRUE(handlers.OwnWords.Has("reloadexectbl"));
}

}  // namespace
}  // namespace dw
