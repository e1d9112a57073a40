// "skipto" and "skiptodesc" through the dispatcher on the focused list of a
// shown screen: the browser list's sorted search and the other lists'
// wrapping one, by values or display texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "screen/ListEventFixture.h"

namespace dw::test {
namespace {

enum class SkipList { PL, DL, CL };

struct SkipCase {
  const char* name;
  SkipList list;
  std::vector<std::string> rows;  // type & value (& LF & display text)
  int32_t selected;
  std::vector<std::string> commands;
  std::vector<int32_t> selections;  // after each command
  bool groupnumbers = false;
  bool circularlist = false;
  bool listnumbers = false;
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SkipToLetterTest : public ListEventTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipToLetterTest, SelectsByFirstLetter) {
  const SkipCase& c = GetParam();
  app().shell.groupnumbers = c.groupnumbers;
  app().shell.circularlist = c.circularlist;
  app().shell.listnumbers = c.listnumbers;
  TouchList& list = c.list == SkipList::PL ? PL() : c.list == SkipList::DL ? DL() : CL();
  Fill(list, c.rows);
  list.SetValue(c.selected);
  s().CurrControl = &list;
  ASSERT_EQ(c.commands.size(), c.selections.size());
  for (size_t i = 0; i < c.commands.size(); ++i) {
    Run("\"" + c.commands[i] + "\"");
    EXPECT_EQ(list.Value(), c.selections[i]) << c.commands[i];
  }
}

const std::vector<std::string> kSkipFruit = {"SNGAlpha", "SNGMango", "SNGMaple", "SNGMint"};

INSTANTIATE_TEST_SUITE_P(
    Lists, SkipToLetterTest,
    ::testing::Values(
        SkipCase{"PlayListWrapsToTheNextMatch", SkipList::PL, kSkipFruit, 2, {"skipto;m", "skipto;m", "skipto;m"}, {3, 1, 2}},
        SkipCase{"PlayListWithoutMatchStays", SkipList::PL, kSkipFruit, 2, {"skipto;z", "skipto;"}, {2, 2}},
        SkipCase{"BrowserTakesTheFirstAtOrAfterTheLetter", SkipList::DL, kSkipFruit, 2, {"skipto;L", "skipto;N"}, {1, 1}},
        SkipCase{"BrowserGroupsDigitsUnderLessThan", SkipList::DL, {"SNG1a", "SNG2b", "SNGCat"}, 0, {"skipto;5"}, {2},
                 true},
        SkipCase{"BrowserDigitsWithoutGrouping", SkipList::DL, {"SNG1a", "SNG2b", "SNGCat"}, 2, {"skipto;2"}, {1}},
        SkipCase{"CircularBrowserStartsOverInTheLastGroup", SkipList::DL, {"SNGApple", "SNGMango", "SNGMint"}, 2,
                 {"skipto;z"}, {0}, false, true},
        SkipCase{"BrowserWithoutCircularStays", SkipList::DL, {"SNGApple", "SNGMango", "SNGMint"}, 2, {"skipto;z"}, {2}},
        SkipCase{"BrowserPassesFolderShortcuts", SkipList::DL, {"BRWMusic", "BRWMovies", "SNGMango"}, 0, {"skipto;m"},
                 {2}},
        SkipCase{"NumberedPlayListRowsAreFoundByTheirTitle", SkipList::PL, {"SNG1.Alpha", "SNG2.Mango"}, 0, {"skipto;m"},
                 {1}, false, false, true},
        SkipCase{"UnnumberedPlayListRowsKeepTheirDigits", SkipList::PL, {"SNG1.Alpha", "SNG2.Mango"}, 0,
                 {"skipto;m", "skipto;2"}, {0, 1}},
        SkipCase{"CustomListByDisplayText", SkipList::CL, {"LSTx\nApple", "LSTy\nBanana", "LSTz\nBerry"}, 0,
                 {"skiptodesc;B", "skiptodesc;b", "skipto;B"}, {1, 2, 2}},
        SkipCase{"AccentedLettersAreUpperCased", SkipList::CL, {"LSTapple", "LST\xC3\xA9" "clair"}, 0,
                 {"skipto;\xC3\x89"}, {1}}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

TEST_F(ListEventTest, SkipToWithoutAFocusedListDoesNothing) {
  Fill(PL(), kSkipFruit);
  PL().SetValue(0);
  s().CurrControl = nullptr;
  Run("\"skipto;m\"");
  EXPECT_EQ(PL().Value(), 0);
}

}  // namespace
}  // namespace dw::test
