// "skipletter" and "prevletter" on the focused list, through the dispatcher
// (the rewritten "skipto;" runs) and at their stage (the text they leave).
#include <gmock/gmock.h>

#include "command/HandlerStages.h"
#include "command/ListWordsFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives the play list the focus after the base setup, since both words work on whichever list
// CurrControl points at.
class LetterStepWords : public ListWordsTest {
 protected:
  void SetUp() override {
    ListWordsTest::SetUp();
    s().CurrControl = &PL();
  }
  // Runs the word at its stage rather than through the dispatcher. The stage takes the command by
  // reference, so the returned string is either the rewritten "skipto;" command or the word as it
  // went in. The result is None in both cases.
  std::string SkipText(const std::vector<std::string>& rows, int32_t selected) {
    Rows(PL(), rows, selected);
    std::string cmd = "skipletter";
    bool repeat = false;
    EXPECT_EQ(ExecSimpleCommand(cmd, menu, repeat), StageResult::None);
    return cmd;
  }
};

TEST_F(LetterStepWords, SkipLetterAsksForTheNextCodePoint) {
  // Row 1 is "LSTBirch": the three-letter row type is passed over, and the initial B plus one
  // gives C, although no row starts with C.
  EXPECT_EQ(SkipText({"LSTAlder", "LSTBirch"}, 1), "skipto;C");
  // Ñ is U+00D1 and takes two bytes in UTF-8. The step is by code point, so the answer is U+00D2
  // and not a broken byte.
  EXPECT_EQ(SkipText({"LSTÑu"}, 0), "skipto;Ò");
  EXPECT_EQ(SkipText({"LSTz"}, 0), "skipto;{");
  // No initial, or none after it: the word is left as it came.
  EXPECT_EQ(SkipText({"LST"}, 0), "skipletter");
  // These four bytes are U+10FFFF, the last code point, so nothing follows it.
  EXPECT_EQ(SkipText({"LST\xF4\x8F\xBF\xBFx"}, 0), "skipletter");
  // U+D7FF is followed by the surrogates, which have no valid UTF-8 form.
  EXPECT_EQ(SkipText({"LST\xED\x9F\xBF"}, 0), "skipletter");
}

TEST_F(LetterStepWords, SkipLetterSelectsTheFirstRowOfTheNextLetter) {
  Rows(PL(), {"LSTAlder", "LSTAspen", "LSTBirch", "LSTCedar", "LSTCypress"}, 1);
  Word("skipletter");
  EXPECT_EQ(PL().Value(), 2);
  Word("skipletter");
  EXPECT_EQ(PL().Value(), 3);
  EXPECT_THAT(unmatched, IsEmpty());
}

TEST_F(LetterStepWords, PrevLetterGoesToTheFirstRowOfThePreviousLetter) {
  struct Case {
    int32_t from;
    bool circular;
    int32_t to;
  };
  // From Cedar (3) the previous letter is B, row 2. From Birch (2) it is A, whose first row is 0
  // and not the nearer row 1. Aspen (1) has no earlier letter and stays. With a circular list, row
  // 0 wraps to 3, the first C row, not to the last row 4.
  for (const Case& c : {Case{3, false, 2}, Case{2, false, 0}, Case{1, false, 1}, Case{0, false, 0},
                        Case{0, true, 3}, Case{4, false, 2}}) {
    SCOPED_TRACE(std::to_string(c.from) + (c.circular ? " circular" : ""));
    app().shell.circularlist = c.circular;
    Rows(PL(), {"LSTAlder", "LSTAspen", "LSTBirch", "LSTCedar", "LSTCypress"}, c.from);
    Word("prevletter");
    EXPECT_EQ(PL().Value(), c.to);
    if (c.from != c.to) {
      EXPECT_THAT(Reported(PL()), ElementsAre("CLCK" + std::to_string(c.to)));
    }
  }
  EXPECT_THAT(unmatched, IsEmpty());
}

TEST_F(LetterStepWords, GroupedNumbersGoToTheTop) {
  app().shell.groupnumbers = true;
  Rows(PL(), {"LST1 Way", "LST2 Rivers", "LST3 Doors", "LST3 Oaks"}, 3);
  // With grouped numbers the 3 of row 3 does not step to the 2: the selection goes straight to row
  // 0. Ungrouped, the same start lands on "LST2 Rivers", row 1.
  Word("prevletter");
  EXPECT_EQ(PL().Value(), 0);
  app().shell.groupnumbers = false;
  Rows(PL(), {"LST1 Way", "LST2 Rivers", "LST3 Doors", "LST3 Oaks"}, 3);
  Word("prevletter");
  EXPECT_EQ(PL().Value(), 1);
}

TEST_F(LetterStepWords, WithoutAFocusedListBothWordsAreInvalid) {
  Rows(PL(), {"LSTAlder", "LSTBirch"}, 1);
  s().CurrControl = nullptr;
  Word("skipletter");
  Word("prevletter");
  EXPECT_EQ(PL().Value(), 1);
  EXPECT_THAT(unmatched, ElementsAre("skipletter", "prevletter"));
}

}  // namespace
}  // namespace dw::test
