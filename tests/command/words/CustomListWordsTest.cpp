// The custom list verbs through the dispatcher on a shown screen: keeping,
// adding, removing and replacing rows, saving and loading the list, and bad
// row numbers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "screen/ListEventFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Custom list commands are run through the dispatcher, and the list's raw rows are compared
// afterwards. A row is the type "LST", the value and, if there is one, a line feed and the
// description; Items returns that text, while GetType, GetItem and GetDesc return its parts.
// Commands count rows from 1 and the list's own methods from 0. SetUp leaves five rows on a shown
// list, and Word adds the quotes the dispatcher expects.
class CustomListWordsTest : public ListEventTest {
 protected:
  void SetUp() override {
    ListEventTest::SetUp();
    s().ShowCL = true;
    // Shown once, the list is laid out and can scroll.
    s().ShowForm();
    Fill(CL(), {"LSTa", "LSTb", "LSTc", "LSTd", "LSTe"});
  }
  void Word(const std::string& command) { Run("\"" + command + "\""); }
};

TEST_F(CustomListWordsTest, ClClearKeepsTheLeadingNumberOfRows) {
  struct Case {
    const char* command;
    std::vector<std::string> left;
  };
  // The leading number is used, so "2.4x" keeps two rows. Zero, a negative number or no number
  // leaves a single empty row, not an empty list. A count beyond the rows, even 1e300, keeps all
  // five.
  for (const Case& c : {Case{"clclear;3", {"LSTa", "LSTb", "LSTc"}}, Case{"clclear;9", {"LSTa", "LSTb", "LSTc", "LSTd", "LSTe"}},
                        Case{"clclear;2.4x", {"LSTa", "LSTb"}}, Case{"clclear;0", {""}}, Case{"clclear;", {""}},
                        Case{"clclear;x", {""}}, Case{"clclear;-3", {""}}, Case{"clclear;1e300", {"LSTa", "LSTb", "LSTc", "LSTd", "LSTe"}}}) {
    SCOPED_TRACE(c.command);
    Fill(CL(), {"LSTa", "LSTb", "LSTc", "LSTd", "LSTe"});
    Word(c.command);
    EXPECT_THAT(CL().Items(), ElementsAreArray(c.left));
  }
}

TEST_F(CustomListWordsTest, AddRemoveAndReplaceRows) {
  Word("cladd;v;Desc");
  EXPECT_EQ(CL().Items().back(), "LSTv\nDesc");
  // The new row is the sixth, index 5, after the five from SetUp.
  EXPECT_EQ(CL().GetType(5), "LST");
  EXPECT_EQ(CL().GetItem(5), "v");
  EXPECT_EQ(CL().GetDesc(5), "Desc");
  Word("cladd;w");
  EXPECT_EQ(CL().Items().back(), "LSTw");

  Word("cldel;1");
  EXPECT_EQ(CL().GetItem(0), "b");
  // None of these names an existing row. In particular a text without a number must not fall back
  // to the first row.
  for (const char* bad : {"cldel;0", "cldel;abc", "cldel;99", "cldel;", "cldel;-1"}) {
    SCOPED_TRACE(bad);
    const std::vector<std::string> before = CL().Items();
    Word(bad);
    EXPECT_EQ(CL().Items(), before);
  }

  CL().SetValue(0);
  // Counted after SetValue, so events from that call are not taken for the work of "clset".
  const size_t queued = CL().QueuedEvents().size();
  Word("clset;2;t");
  EXPECT_EQ(CL().Items()[1], "LSTt");
  Word("clset;2.0;t;Shown");
  EXPECT_EQ(CL().Items()[1], "LSTt\nShown");
  // Replacing a row does not scroll the list, as adding one does.
  EXPECT_EQ(CL().QueuedEvents().size(), queued);
  Word("cladd;x");
  // This has to hold before back() is read, since back() on an empty vector is undefined.
  ASSERT_GT(CL().QueuedEvents().size(), queued);
  EXPECT_EQ(CL().QueuedEvents().back(), "SCRL");
  for (const char* bad : {"clset;0;x", "clset;x;x", "clset;99;x"}) {
    SCOPED_TRACE(bad);
    const std::vector<std::string> before = CL().Items();
    Word(bad);
    EXPECT_EQ(CL().Items(), before);
  }
}

TEST_F(CustomListWordsTest, SaveAndLoadRoundTripAndPlainLoadingNeedsATruthValue) {
  Fill(CL(), {"LSTone\nFirst", "LSTtwo"});
  const std::string file = dir / "cl.txt";
  Word("clsave;" + file);
  // Other contents go in between, so rows left from before the save cannot pass for loaded ones.
  Fill(CL(), {"LSTother"});
  Word("clload;" + file);
  EXPECT_THAT(CL().Items(), ElementsAre("LSTone\nFirst", "LSTtwo"));

  dir.Write("plain.txt", "red\r\ngreen\r\n");
  // "maybe" is no truth value, so the file is not loaded and the rows stay. With "True" each plain
  // line becomes a row: "red" turns into "LSTred", without its line ending.
  Word("clload;" + dir / "plain.txt" + ";maybe");
  EXPECT_THAT(CL().Items(), ElementsAre("LSTone\nFirst", "LSTtwo"));
  Word("clload;" + dir / "plain.txt" + ";True");
  EXPECT_THAT(CL().Items(), ElementsAre("LSTred", "LSTgreen"));
}

TEST_F(CustomListWordsTest, WithoutACustomListNothingChanges) {
  // The rows stay in the control while the screen has no custom list, so the test can see that the
  // verbs leave them alone.
  s().ShowCL = false;
  const std::string file = dir / "none.txt";
  for (const std::string& command : {std::string("clclear;0"), std::string("cladd;v"), std::string("cldel;1"),
                                     std::string("clset;1;x"), "clsave;" + file}) {
    SCOPED_TRACE(command);
    Word(command);
    EXPECT_THAT(CL().Items(), ElementsAre("LSTa", "LSTb", "LSTc", "LSTd", "LSTe"));
  }
  // Saving is refused as well: not even an empty file may appear.
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace dw::test
