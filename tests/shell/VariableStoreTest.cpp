/*
 * Checks that VariableStore finds names without regard to case, tells an empty value from a
 * missing one, and lists entries in the order they were added.
 */
#include "shell/VariableStore.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(VariableStore, MissingIsNotEmpty) {
  VariableStore v;
  EXPECT_TRUE(v.Add("empty", ""));
  EXPECT_EQ(v.Get("empty"), std::optional<std::string>(""));
  EXPECT_EQ(v.Get("missing"), std::nullopt);
}

TEST(VariableStore, AddOfPresentAndRemoveOfMissingFail) {
  VariableStore v;
  EXPECT_TRUE(v.Add("PauseOnVoice", "false"));
  EXPECT_FALSE(v.Add("pauseonvoice", "true"));
  EXPECT_EQ(*v.Get("PAUSEONVOICE"), "false");
  EXPECT_FALSE(v.Remove("missing"));
  EXPECT_TRUE(v.Remove("pauseONvoice"));
  EXPECT_FALSE(v.Has("PauseOnVoice"));
}

TEST(VariableStore, SetReplacesAndEntriesKeepAddOrder) {
  VariableStore v;
  v.Set("b", "1");
  v.Set("A", "2");
  v.Set("c", "3");
  // "B" matches "b", so the old entry goes and the new one brings its own spelling, leaving A, c,
  // B.
  v.Set("B", "4");  // re-added: moves to the end
  auto e = v.Entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0], (std::pair<std::string, std::string>{"A", "2"}));
  EXPECT_EQ(e[2], (std::pair<std::string, std::string>{"B", "4"}));
}

}  // namespace
}  // namespace dw
