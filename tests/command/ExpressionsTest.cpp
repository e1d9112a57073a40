/*
 * Runs EvaluateExpression on short texts with known results, on faulty ones and on very long or
 * deeply nested ones. Faults do not throw: the part or the whole counts as 0, and some of them
 * leave a line in the log, which the tests read back. Two bounds are tested from both sides, the
 * nesting depth and the size in bytes. The log is cleared before a warning is counted, so that
 * earlier evaluations do not add to it.
 */
#include "command/Expressions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "CommandFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ExpressionsTest : public CommandTest {};

// Some rows fix the order of operators: 2^3^2 is (2^3)^2 = 64, -2^2 takes the sign first, and
// 1+6&3 is 7&3 = 3. Others fix the rounding before whole-number operators, halves to even: 7.5\2
// is 8\2 = 4 and 2.5&3 is 2&3 = 2. -2147483648\-1 gives 0 because the quotient does not fit a
// signed 32-bit integer.
TEST_F(ExpressionsTest, EvaluatesTheTable) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2+3*4", 14},       {"2*3+4", 10},        {"10-4-3", 3},          {"2^3^2", 64},
      {"-2^2", 4},         {"7\\2", 3},          {"7%3", 1},             {"6&3", 2},
      {"6|3", 7},          {"1+6&3", 3},         {"2*-3", -6},           {"2--3", 5},
      {"(1+2)*3", 9},      {"sqr(16)", 4},       {"SIN(0)", 0},          {">(3;2)", 1},
      {"<=(3;2)", 0},      {">(1+1;1)", 0},      {">=(2;2)", 1},         {"<(1.5;2)", 1},
      {"strcomp(\"Abc\";\"aBC\")", 1},           {"strcomp(\"Abc\";\"abd\")", 0},
      {"true", -1},        {"FALSE", 0},         {"word", 0},            {"", 0},
      {"(1+2", 0},         {"1/0", 0},           {" 1 + 2 ", 3},         {"8/2/2", 2},
      {"-7%3", -1},        {"7\\0", 0},          {"7%0", 0},             {"sqr(-4)+1", 1},
      {"(-8)^(1/3)", 0},   {"-2147483648\\-1", 0},                       {"-2147483648%-1", 0},
      {"1e300\\1", 0},     {"1e300*1e300", 0},   {"foo(3)+1", 1},        {"1+2)", 1},
      {"7.5\\2", 4},       {"2.5&3", 2},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(EvaluateExpression(c.text), c.value) << c.text;
}

TEST_F(ExpressionsTest, StrcompReadsALabelCode) {
  // Answers for code 101 with an empty format alone, so a match proves that strcomp passed its
  // unquoted argument on as a label code. Code 102 gets an empty text and compares unequal.
  Hooks().LabelText = [](const std::string& code, const std::string& format) {
    return code == "101" && format.empty() ? std::string("RadioOne") : std::string();
  };
  // Blanks go before anything is read, also inside quotes.
  EXPECT_EQ(EvaluateExpression("strcomp(101;\"radio one\")"), 1);
  EXPECT_EQ(EvaluateExpression("strcomp(101;\"radio two\")"), 0);
  EXPECT_EQ(EvaluateExpression("strcomp(102;\"radio one\")"), 0);
}

TEST_F(ExpressionsTest, UnbalancedParenthesesAreNotedNotThrown) {
  EXPECT_EQ(EvaluateExpression("(1 + 2"), 0);
  EXPECT_EQ(EvaluateExpression("1+2))"), 1);  // "2))" is a term
  // The log quotes the text as it was passed in, blanks included, although blanks are dropped
  // before reading.
  EXPECT_EQ(LogStarting("EvaluateExpression: "),
            (std::vector<std::string>{"EvaluateExpression: Missing ) in '(1 + 2'",
                                      "EvaluateExpression: Too many )s in '1+2))'"}));
}

// Brackets, signs, functions and tighter operator levels nest; a chain of
// operators of one level does not, however long. Past the nesting bound the
// whole expression gives 0, not just its deepest part, with one warning.
TEST_F(ExpressionsTest, TheDepthBoundCountsNestingNotOperators) {
  // Gives n ones joined by n-1 plus signs, so the value equals n.
  auto ones = [](int n) {
    std::string sum = "1";
    for (int i = 1; i < n; ++i) sum += "+1";
    return sum;
  };
  auto repeated = [](int n, std::string_view piece) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  struct Case {
    std::string text;
    double value;
    bool warned;
  };
  // The long product runs up to 2^1000, still within the range of a double, and 1001 halvings
  // bring it to 0.5. The bracket and sign cases come in pairs, one exactly at the bound and one a
  // single level past it.
  const Case cases[] = {
      {ones(1002), 1002, false},
      {ones(5000), 5000, false},
      {"5*(" + ones(1500) + ")", 7500, false},
      {ones(1500) + "-1500", 0, false},
      {repeated(1000, "2*") + "1" + repeated(1001, "/2"), 0.5, false},
      {"2^" + repeated(1500, "1^") + "3", 8, false},  // left to right: ((2^1)^1...)^3
      {std::string(kMaxExpressionDepth, '(') + "2" + std::string(kMaxExpressionDepth, ')'), 2, false},
      {std::string(kMaxExpressionDepth + 1, '(') + "2" + std::string(kMaxExpressionDepth + 1, ')'), 0, true},
      {std::string(kMaxExpressionDepth, '-') + "3", 3, false},
      {std::string(kMaxExpressionDepth + 1, '-') + "3", 0, true},
      {ones(10) + "+" + std::string(kMaxExpressionDepth + 1, '(') + "2" + std::string(kMaxExpressionDepth + 1, ')'), 0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20) + "... (" + std::to_string(c.text.size()) + " bytes)");
    // Without this a warning from an earlier case would be counted again.
    ClearLog();
    EXPECT_DOUBLE_EQ(EvaluateExpression(c.text), c.value);
    EXPECT_EQ(LogStarting("WARNING! ").size(), c.warned ? 1u : 0u);
  }
}

// "1" inside n pairs of brackets (built by appending: GCC 12 warns falsely
// about a temporary concatenated with another).
std::string Nested(size_t n) {
  std::string s(n, '(');
  s += '1';
  s.append(n, ')');
  return s;
}

TEST_F(ExpressionsTest, HugeInputsGiveZeroWithoutOverflowingTheStack) {
  // At 200001 bytes this is past the size bound as well as the depth bound.
  std::string deep = Nested(100000);
  EXPECT_EQ(EvaluateExpression(deep), 0);
  std::string sum = "1";
  while (sum.size() < (1u << 20)) sum += "+1";
  // Drops what the nested text logged, so that the single warning expected below belongs to the
  // long sum.
  ClearLog();
  EXPECT_EQ(EvaluateExpression(sum), 0);
  EXPECT_THAT(LogStarting("WARNING! "), ElementsAre(HasSubstr("more than 16384")));
  // The bound itself is still read.
  std::string atBound = "1";
  while (atBound.size() + 2 <= kMaxExpressionBytes) atBound += "+1";
  // A sum of n ones has 2n-1 bytes, so n is (size + 1) / 2: "1+1+1" has 5 bytes and gives 3.
  EXPECT_EQ(EvaluateExpression(atBound), static_cast<double>((atBound.size() + 1) / 2));
  // Within the bounds the same shapes evaluate.
  EXPECT_EQ(EvaluateExpression(Nested(200)), 1);
  // One "1" and 300 times "+1" make 301.
  std::string small = "1";
  for (int i = 0; i < 300; ++i) small += "+1";
  EXPECT_EQ(EvaluateExpression(small), 301);
}

}  // namespace
}  // namespace dw::test
