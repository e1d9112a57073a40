// The clock codes and our own formatter at 2024-02-29 13:05:09, a Thursday,
// in the C locale: every placeholder, the alignment-word rule, the settings
// as defaults and the system forms.
#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

#include "values/ClockFormat.h"
#include "values/LabelTextFixture.h"

namespace dw::test {
namespace {

// Checks two layers against fixed moments: FormatClock, which turns a format and a time into text,
// and Text, which resolves a clock code with an optional quoted format from the platform's clock
// and the settings. At fills in the fields without checking that the date exists, so 29 February
// 2023 can reach the formatter. SetUp sets the locale, the clock and both settings again for each
// test, so a test may change them freely once SetUp has run.
platform::LocalDateTime At(int y, int mo, int d, int h, int mi, int s) {
  platform::LocalDateTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  return t;
}

// Tells similar forms apart: minute and second have one digit, hour 13 reads differently on a
// 12-hour clock, and the date is day 31 + 29 = 60 of its year.
const platform::LocalDateTime kLeapDay = At(2024, 2, 29, 13, 5, 9);

class ClockTest : public LabelTextTest {
 protected:
  void SetUp() override {
    LabelTextTest::SetUp();
    std::setlocale(LC_TIME, "C");
    platform.Clock().SetLocal(kLeapDay);
    app().shell.timeformat = "hh:nn";
    app().shell.dateformat = "yyyy-mm-dd";
  }
};

struct PlaceholderCase {
  const char* name;
  std::string format;
  std::string expected;
  platform::LocalDateTime when = kLeapDay;
  friend void PrintTo(const PlaceholderCase& c, std::ostream* os) { *os << c.name; }
};

class ClockPlaceholders : public ClockTest, public ::testing::WithParamInterface<PlaceholderCase> {};

// mm is the minute only when the last placeholder before it was the hour, so "hh:mm dd/mm" gives
// 13:05 29/02; mmm is the month name even there.
TEST_P(ClockPlaceholders, Format) { EXPECT_EQ(FormatClock(GetParam().format, GetParam().when), GetParam().expected); }

// Weeks start on Sunday and week 1 holds 1 January. 2024 began on a Monday, so week 1 ends on
// Saturday the 6th and the 7th opens week 2; 2022 began on a Saturday, a week of its own, which
// puts 31 December in week 53. Runs of letters are cut from the left into the longest known
// placeholder, so yyy is yy and y, 24 and 60. A day that does not exist gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockPlaceholders,
    ::testing::Values(
        PlaceholderCase{"d", "d", "29"}, PlaceholderCase{"dEarly", "d", "6", At(2024, 1, 6, 0, 0, 0)},
        PlaceholderCase{"dd", "dd", "06", At(2024, 1, 6, 0, 0, 0)}, PlaceholderCase{"ddd", "ddd", "Thu"},
        PlaceholderCase{"dddd", "dddd", "Thursday"}, PlaceholderCase{"ddddd", "ddddd", "02/29/24"},
        PlaceholderCase{"dddddd", "dddddd", "Thursday, February 29, 2024"},
        PlaceholderCase{"w", "w", "5"}, PlaceholderCase{"ww", "ww", "9"},
        PlaceholderCase{"wSunday", "w ww", "1 1", At(2023, 1, 1, 0, 0, 0)},
        PlaceholderCase{"wwSaturdayOfWeekOne", "ww", "1", At(2024, 1, 6, 0, 0, 0)},
        PlaceholderCase{"wwSundayStartsWeekTwo", "ww", "2", At(2024, 1, 7, 0, 0, 0)},
        PlaceholderCase{"wwLastDayOfYear", "ww", "53", At(2022, 12, 31, 0, 0, 0)},
        PlaceholderCase{"m", "m", "2"}, PlaceholderCase{"mm", "mm", "02"}, PlaceholderCase{"mmm", "mmm", "Feb"},
        PlaceholderCase{"mmmm", "mmmm", "February"}, PlaceholderCase{"q", "q", "1"},
        PlaceholderCase{"qLate", "q", "4", At(2024, 12, 31, 0, 0, 0)}, PlaceholderCase{"y", "y", "60"},
        PlaceholderCase{"yy", "yy", "24"}, PlaceholderCase{"yyyy", "yyyy", "2024"},
        PlaceholderCase{"yyy", "yyy", "2460"}, PlaceholderCase{"yyEarlyCentury", "yy", "05", At(2005, 3, 1, 0, 0, 0)},
        PlaceholderCase{"h", "h", "13"}, PlaceholderCase{"hMorning", "h", "7", At(2024, 2, 29, 7, 0, 0)},
        PlaceholderCase{"hh", "hh", "07", At(2024, 2, 29, 7, 0, 0)}, PlaceholderCase{"n", "n", "5"},
        PlaceholderCase{"nn", "nn", "05"}, PlaceholderCase{"s", "s", "9"}, PlaceholderCase{"ss", "ss", "09"},
        PlaceholderCase{"ttttt", "ttttt", "13:05:09"}, PlaceholderCase{"c", "c", "02/29/24 13:05:09"},
        PlaceholderCase{"MinuteAfterHour", "h:mm", "13:05"}, PlaceholderCase{"MinuteRightAfterHour", "hmm", "1305"},
        PlaceholderCase{"MonthAfterOtherPlaceholder", "hh:mm dd/mm", "13:05 29/02"},
        PlaceholderCase{"MonthNameAfterHour", "h mmm", "13 Feb"},
        PlaceholderCase{"MonthWithoutHour", "mm:ss", "02:09"},
        PlaceholderCase{"UpperCasePlaceholders", "DD.MM.YYYY HH:NN", "29.02.2024 13:05"},
        PlaceholderCase{"AmPmUpper", "hh AM/PM", "01 PM"}, PlaceholderCase{"AmPmLower", "h:nn am/pm", "1:05 pm"},
        PlaceholderCase{"APUpper", "h A/P", "1 P"}, PlaceholderCase{"APLower", "h a/p", "1 p"},
        PlaceholderCase{"AmpmSystem", "hh AMPM", "01 PM"},
        PlaceholderCase{"Midnight12h", "h AM/PM", "12 AM", At(2024, 2, 29, 0, 30, 0)},
        PlaceholderCase{"Noon12h", "h AM/PM", "12 PM", At(2024, 2, 29, 12, 0, 0)},
        PlaceholderCase{"Backslash", "\\d\\a\\y d", "day 29"}, PlaceholderCase{"Quoted", "\"at\" h \"o'clock\"", "at 13 o'clock"},
        PlaceholderCase{"QuotedPlaceholders", "\"hh:mm\"", "hh:mm"},
        PlaceholderCase{"UnclosedQuote", "h \"rest", "13 rest"}, PlaceholderCase{"TrailingBackslash", "h\\", "13"},
        PlaceholderCase{"Separators", "dd/mm/yyyy hh:nn:ss", "29/02/2024 13:05:09"},
        PlaceholderCase{"OtherTextCopied", "[h] x!", "[13] x!"}, PlaceholderCase{"Empty", "", ""},
        PlaceholderCase{"NoSuchDay", "d", "", At(2023, 2, 29, 0, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// A quoted text found inside an alignment word is taken as alignment, and the setting applies: "h"
// occurs in "right", while "nn" occurs in no such word and is a format. An unclosed quote also
// falls back to the setting.
TEST_F(ClockTest, TimeUsesItsFormatOrTheSetting) {
  struct Case {
    std::string code, format, expected;
  } cases[] = {
      {"time", "\"hh:mm\"", "13:05"},
      {"time", "\"center\"", "13:05"},       // an alignment word
      {"time", "\"scroll-LEFT\"", "13:05"},  // in any case
      {"time", "\"h\"", "13:05"},            // a letter of "right"
      {"time", "\"n\"", "13:05"},            // a letter of "center"
      {"time", "\"nn\"", "05"},
      {"time", "", "13:05"},
      {"time", "\"\"", "13:05"},
      {"time", "\"x", "13:05"},
      {"TIME", "\"ss\"", "09"},
      {"Time", "", "13:05"},
      {"time2", "\"hh\"", ""},
      {"date", "\"d\"", "2024-02-29"},  // a letter of "date"
      {"date", "\"dd\"", "29"},
      {"today", "", "2024-02-29"},
      {"TODAY", "\"mmmm\"", "February"},
      {"time||date", "\"hh||yyyy\"", "132024"},
      {"time||=, ||date", "\"hh||x||yyyy\"", "13, 2024"},
      {"time||date", "\"hh\"", "1313"},
      {"time>>date", "\"hh>>nn\"", "13"},
  };
  // Codes and formats are split at "||" and paired by position; the part "=, " is literal text
  // that uses up its format x. A single format serves both codes, so "hh" gives 13 twice.
  for (const Case& c : cases) EXPECT_EQ(Text(c.code, c.format), c.expected) << c.code << " with " << c.format;
}

TEST_F(ClockTest, EmptySettingsGiveTheSystemForms) {
  app().shell.timeformat.clear();
  app().shell.dateformat.clear();
  // Cleared settings give the same texts as ttttt and ddddd; an alignment word still counts as no
  // format.
  EXPECT_EQ(Text("time"), "13:05:09");
  EXPECT_EQ(Text("date"), "02/29/24");
  EXPECT_EQ(Text("today", "\"center\""), "02/29/24");
}

TEST_F(ClockTest, TheClockIsReadAtEachRequest) {
  EXPECT_EQ(Text("time", "\"hh:nn:ss\""), "13:05:09");
  platform.Clock().Advance(std::chrono::seconds(61));
  EXPECT_EQ(Text("time", "\"hh:nn:ss\""), "13:06:10");
  platform.Clock().SetLocal(At(2025, 1, 1, 0, 0, 0));
  EXPECT_EQ(Text("date"), "2025-01-01");
}

TEST_F(ClockTest, ALongOrOddFormatIsCopied) {
  const std::string many(100 * 1024, 'h');
  EXPECT_EQ(FormatClock(many, kLeapDay).size(), 100u * 1024);  // "13" for every two letters
  // Five t are the longest run with a meaning; the sixth has none by itself and is copied. Eight d
  // split into dddddd and dd, so 29 follows 2024.
  EXPECT_EQ(FormatClock(std::string(6, 't'), kLeapDay), "13:05:09t");
  EXPECT_EQ(FormatClock(std::string(8, 'd'), kLeapDay), "Thursday, February 29, 202429");
}

}  // namespace
}  // namespace dw::test
