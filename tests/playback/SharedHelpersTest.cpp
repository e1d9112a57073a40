// The clock text, the bracket cut and the channel sort shared by the
// player, the media library and the satellite receivers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "playback/FormatTime.h"
#include "playback/QuickSortChannels.h"
#include "media/StripParentheses.h"

namespace dw {
namespace {

TEST(FormatTime, ClockTextForEachRange) {
  struct Case {
    int32_t seconds;
    const char* want;
  };
  const Case cases[] = {
      {0, "00:00"},          {59, "00:59"},       {61, "01:01"},       {3599, "59:59"},
      {3600, "01:00:00"},    {86399, "23:59:59"}, {360000, "100:00:00"},
      {-5, "-01:-05"},  // each field keeps the sign; hours -1 are not shown
      {-3600, "00:00"},  // -1 hour is not shown, and nothing is left over
      {118000000, "46:40"},  // 32777 hours do not fit: left out
      {INT32_MAX, "14:07"},  {INT32_MIN, "-15:-08"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTime(c.seconds), c.want) << c.seconds;
}

TEST(StripParentheses, CutsTheFirstBracketedPartOnly) {
  struct Case {
    std::string text;
    std::string want;
  };
  const Case cases[] = {
      {"Best Of (Live)", "Best Of "},
      {"A (b) C", "A  C"},
      {"(Live) Album", " Album"},
      {"a (b) c (d)", "a  c (d)"},
      {")x(", ")x("},
      {"x(", "x("},
      {"x)", "x)"},
      {"plain", "plain"},
      {"", ""},
      {"()", ""},
      // A bracket beyond the 32767th character counts as absent.
      {std::string(32764, 'a') + "(b)", std::string(32764, 'a')},
      {std::string(32765, 'a') + "(b)", std::string(32765, 'a') + "(b)"},
      {"\xC3\xA9t\xC3\xA9 (live)", "\xC3\xA9t\xC3\xA9 "},
  };
  for (const Case& c : cases) EXPECT_TRUE(StripParentheses(c.text) == c.want) << c.text.substr(0, 40) << " " << c.text.size();
}

std::vector<ChannelInfo> Channels(std::initializer_list<int16_t> numbers) {
  std::vector<ChannelInfo> out;
  for (int16_t n : numbers) out.push_back({n, "name" + std::to_string(n), "cat", "artist", "title" + std::to_string(n)});
  return out;
}

std::vector<int16_t> Numbers(const std::vector<ChannelInfo>& channels) {
  std::vector<int16_t> out;
  for (const auto& c : channels) out.push_back(c.Number);
  return out;
}

TEST(QuickSortChannels, SortsWholeRecordsByNumber) {
  auto list = Channels({20, 5, 5, 1});
  QuickSortChannels(list, 0, 3);
  EXPECT_EQ(Numbers(list), (std::vector<int16_t>{1, 5, 5, 20}));
  for (const auto& c : list) {
    EXPECT_EQ(c.Name, "name" + std::to_string(c.Number));
    EXPECT_EQ(c.Title, "title" + std::to_string(c.Number));
  }
}

TEST(QuickSortChannels, RangesAndOrders) {
  struct Case {
    const char* name;
    std::vector<int16_t> numbers;
    int32_t first, last;
    std::vector<int16_t> want;
  };
  std::vector<int16_t> descending, ascending;
  for (int16_t i = 500; i > 0; --i) descending.push_back(i);
  for (int16_t i = 1; i <= 500; ++i) ascending.push_back(i);
  const Case cases[] = {
      {"entry 0 left alone", {99, 3, 2, 1}, 1, 3, {99, 1, 2, 3}},
      {"one record", {3, 2, 1}, 1, 1, {3, 2, 1}},
      {"first beyond last", {3, 2, 1}, 2, 0, {3, 2, 1}},
      {"negative numbers", {0, -5, 7, -32768, 32767}, 0, 4, {-32768, -5, 0, 7, 32767}},
      {"all equal", {4, 4, 4, 4, 4}, 0, 4, {4, 4, 4, 4, 4}},
      {"already sorted", {1, 2, 3, 4}, 0, 3, {1, 2, 3, 4}},
      {"long reversed", descending, 0, 499, ascending},
  };
  for (const Case& c : cases) {
    std::vector<ChannelInfo> list;
    for (int16_t n : c.numbers) list.push_back({n, "", "", "", ""});
    QuickSortChannels(list, c.first, c.last);
    EXPECT_EQ(Numbers(list), c.want) << c.name;
  }
}

TEST(QuickSortChannels, ARangeOutsideTheListFailsToTheCallerUntouched) {
  auto list = Channels({3, 2, 1});
  EXPECT_THROW(QuickSortChannels(list, 0, 3), std::out_of_range);
  EXPECT_THROW(QuickSortChannels(list, -1, 2), std::out_of_range);
  EXPECT_EQ(Numbers(list), (std::vector<int16_t>{3, 2, 1}));
}

}  // namespace
}  // namespace dw
