/*
 * Pins down a record that gathers changed rows as half-open spans, merges them and hands them to a
 * second record. One test feeds ranges through Add and reads them back from Spans; the other
 * follows the all-rows state through MoveTo. That state lists no spans, so All has to be asked
 * before an empty Spans is taken to mean no change.
 */
#include "platform/pixels/ChangedRows.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace dw::platform {
namespace {

TEST(ChangedRows, SpansMergeWhereTheyMeetAndStaySorted) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> added;
    std::vector<RowSpan> spans;
  };
  // Nine separate rows collapse to {0, 81}, so the unchanged rows between them then count as
  // changed too.
  const Case cases[] = {
      {"one row", {{20, 40}}, {{20, 40}}},
      {"apart, sorted", {{60, 80}, {0, 20}}, {{0, 20}, {60, 80}}},
      {"touching become one", {{0, 20}, {20, 40}}, {{0, 40}}},
      {"overlapping become one", {{10, 30}, {0, 15}}, {{0, 30}}},
      {"one joins two", {{0, 10}, {20, 30}, {5, 25}}, {{0, 30}}},
      {"empty adds nothing", {{10, 10}, {30, 20}}, {}},
      {"past eight, their bounding span", {{0, 1}, {10, 11}, {20, 21}, {30, 31}, {40, 41}, {50, 51}, {60, 61},
                                            {70, 71}, {80, 81}}, {{0, 81}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangedRows rows;
    for (const auto& [top, bottom] : c.added) rows.Add(top, bottom);
    EXPECT_EQ(rows.Spans(), c.spans);
    EXPECT_EQ(rows.Empty(), c.spans.empty());
    EXPECT_FALSE(rows.All());
  }
}

TEST(ChangedRows, AllHoldsEveryRowUntilClearedAndMovesWithTheRecord) {
  ChangedRows rows;
  rows.Add(0, 10);
  rows.AddAll();
  rows.Add(50, 60);
  EXPECT_TRUE(rows.All());
  EXPECT_TRUE(rows.Spans().empty());
  ChangedRows taken;
  taken.Add(5, 6);
  rows.MoveTo(taken);
  EXPECT_TRUE(taken.All());
  EXPECT_TRUE(rows.Empty());
  rows.Add(3, 4);
  // taken holds every row at this point; ending with just {3, 4} shows that a move replaces the
  // old contents.
  rows.MoveTo(taken);
  EXPECT_FALSE(taken.All());
  EXPECT_EQ(taken.Spans(), (std::vector<RowSpan>{{3, 4}}));
  EXPECT_TRUE(rows.Empty());
}

}  // namespace
}  // namespace dw::platform
