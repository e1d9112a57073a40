/*
 * Checks how texts become numbers and how numbers are rounded, range-checked and divided. One
 * reader takes whatever number a text begins with and falls back to 0; the strict one gives no
 * value unless the whole text is a number. The conversions to smaller types and the integer
 * division round halves to even first and report a misfit as an empty result.
 */
#include "shell/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dw::num {
namespace {

TEST(LeadingNumber, ReadsTheNumberATextBeginsWith) {
  struct Case { const char* text; double want; };
  // Blanks, tabs and line feeds are skipped even between digits, so " 1 2" is 12. D works as an
  // exponent mark like E, an exponent without digits is ignored, and &HFFFFFFFF is taken as a
  // signed 32-bit number, hence -1.
  const Case cases[] = {
      {" 12.5px", 12.5}, {"&H1F", 31},    {"&O17", 15},    {"-3e2", -300},  {"abc", 0},
      {" 1 2", 12},      {"", 0},         {"+7", 7},       {"1.2.3", 1.2},  {"2D1", 20},
      {"\t4\n5", 45},    {"5e", 5},       {"5e+", 5},      {".5", 0.5},     {"-", 0},
      {"&h ff", 255},    {"&Hzz", 0},     {"1,000", 1},    {"12abc", 12},   {"-.25x", -0.25},
      {"&HFFFFFFFF", -1},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.want) << '"' << c.text << '"';
}

TEST(LeadingNumber, HugeExponentsAndLongDigitRunsDoNotCrash) {
  EXPECT_TRUE(std::isinf(LeadingNumber("1e999999999")));
  std::string digits(100000, '9');
  EXPECT_GT(LeadingNumber(digits), 1e300);
  // The overflow shows up as infinity, which the range check must turn into no value.
  EXPECT_FALSE(ToInt16(LeadingNumber("1e999999999")));
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case { double in, want; };
  const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4, 2}, {2.6, 3}};
  for (const auto& c : cases) EXPECT_EQ(*RoundHalfEven(c.in), c.want) << c.in;
  EXPECT_FALSE(RoundHalfEven(std::nan("")));
  EXPECT_FALSE(RoundHalfEven(std::numeric_limits<double>::infinity()));
}

TEST(StrictNumber, TheWholeTrimmedTextMustBeANumber) {
  EXPECT_EQ(*StrictNumber(" 30 "), 30);
  EXPECT_EQ(*StrictNumber("&H1E"), 30);
  EXPECT_EQ(*StrictNumber("-1.5"), -1.5);
  EXPECT_EQ(*StrictNumber("1,000"), 1000);
  EXPECT_EQ(*StrictNumber("1,5", /*decimalComma=*/true), 1.5);
  EXPECT_EQ(*StrictNumber("2e3"), 2000);
  // "1 2" fails here although the lenient reader makes 12 of it, and the tab fails because only
  // blanks are trimmed.
  for (const char* bad : {"30abc", "", "abc", "   ", "&H", "&Hxyz", "1 2", "2e", "\t3", "-"})
    EXPECT_FALSE(StrictNumber(bad)) << '"' << bad << '"';
}

TEST(RangeChecks, ValuesOutsideTheTypeDoNotFitAndNeverWrap) {
  // Rounding comes before the range check. 32767.5 goes to the even 32768 and no longer fits,
  // while -32768.5 goes to -32768 and does. In the same way -0.5 becomes 0 and fits a byte.
  EXPECT_EQ(*ToInt16(32767.4), 32767);
  EXPECT_EQ(*ToInt16(-32768.5), -32768);
  EXPECT_FALSE(ToInt16(32767.5));
  EXPECT_FALSE(ToInt16(-32769));
  EXPECT_EQ(*ToInt32(2147483647.0), 2147483647);
  EXPECT_FALSE(ToInt32(2147483648.0));
  EXPECT_EQ(*ToByte(255.4), 255);
  EXPECT_FALSE(ToByte(255.5));
  EXPECT_FALSE(ToByte(-1));
  EXPECT_EQ(*ToByte(-0.5), 0);
}

TEST(ParseSwitch, WordsOrNumbers) {
  struct Case { const char* text; std::optional<bool> want; };
  // Any number other than zero counts as true; words other than true and false give no value
  // rather than false.
  const Case cases[] = {{"TRUE", true}, {" 0 ", false}, {"false", false}, {"-1", true}, {"2.5", true},
                        {"on", std::nullopt}, {"", std::nullopt}, {"yes", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseSwitch(c.text), c.want) << '"' << c.text << '"';
}

TEST(IntDiv, RoundsBothOperandsThenTruncates) {
  // 7.5 rounds to 8 and gives 4. The quotient is cut toward zero, so -7 by 2 is -3, not -4.
  EXPECT_EQ(*IntDiv(7.5, 2), 4);
  EXPECT_EQ(*IntDiv(-7, 2), -3);
  EXPECT_EQ(*IntDiv(7, -2), -3);
  EXPECT_EQ(*IntDiv(2.5, 1.5), 1);  // 2 \ 2
  EXPECT_FALSE(IntDiv(1, 0));
  EXPECT_FALSE(IntDiv(1, 0.4));  // rounds to zero
  EXPECT_FALSE(IntDiv(std::nan(""), 2));
}

}  // namespace
}  // namespace dw::num
