/*
 * Checks that one call of ExpandVariables replaces the references in a text without reading the
 * values it puts in, and that repeated calls on a value naming itself stay bounded. The app is
 * reset before and after each test, so no variable carries over.
 */
#include "command/Variables.h"

#include <gtest/gtest.h>

#include "shell/App.h"

namespace dw {
namespace {

class ExpandVariablesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetApp(); }
  void TearDown() override { ResetApp(); }
  std::string Expand(std::string text) { return ExpandVariables(text); }
};

TEST_F(ExpandVariablesTest, ReferencesAreReplacedLeftToRightOnce) {
  VariableStore& vars = app().shell.Variables;
  vars.Set("Name", "Bob");
  vars.Set("inner", "$name$");
  vars.Set("empty", "");
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"say;$name$", "say;Bob"}, Case{"$NAME$ and $name$!", "Bob and Bob!"},
                        Case{"$missing$x", "x"}, Case{"a$empty$b", "ab"}, Case{"$inner$", "$name$"},
                        Case{"cost $5", "cost $5"}, Case{"$name$ $5", "Bob $5"}, Case{"$$", ""},
                        Case{"no refs", "no refs"}, Case{"", ""}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Expand(c.in), c.out);
  }
}

TEST_F(ExpandVariablesTest, AValueThatNamesItselfCannotGrowTheTextWithoutEnd) {
  app().shell.Variables.Set("a", "$a$" + std::string(1000, 'x') + "$a$");
  std::string text = "$a$";
  // Each pass doubles the references, so 20 unbounded passes would give about a million of them
  // and some 1 GB of text.
  for (int i = 0; i < 20; ++i) ExpandVariables(text);
  EXPECT_LE(text.size(), size_t{4} << 20);
  EXPECT_GT(text.size(), size_t{1} << 20);
}

}  // namespace
}  // namespace dw
