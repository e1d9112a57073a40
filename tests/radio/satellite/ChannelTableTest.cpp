// The XM and Sirius channel tables fed by the receivers' channel events as
// the control delivers them: the fields each service sends, updates in
// place, the tuned channel's record, the channel texts and list items, the
// service screen's list (only that screen, only while it shows its list,
// only the selected favourites), and the end of the line-up on the
// simulated receivers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "radio/Radio.h"
#include "radio/satellite/ChannelListItems.h"
#include "radio/satellite/SatelliteChannels.h"
#include "skin/ScreenList.h"
#include "support/SatelliteChannelFixture.h"

namespace dw::test {
namespace satellitetable {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// Feeds satellite events into the two service handlers and checks what they leave in the channel
// tables, in the rows of the current screen's list and in the formatted texts. Most tests call the
// handlers through one helper that takes a service flag, so the same body can serve XM and Sirius.
// Entry 0 of a table is the tuned channel's record and the line-up starts at index 1, which is why
// tests reset a table to one blank record. The screen must be current before the data arrives if
// rows are expected. The last tests power on the simulated receivers and let time run instead.
class ChannelTableTest : public SatelliteChannelTest {
 protected:
  // One event as the control's queue hands it to the program.
  static void Report(bool sirius, SatelliteEvent event, const std::string& text, int32_t channel) {
    // The handler is called directly, without the queue or any waiting, so a test can check the
    // table and the rows on its very next line.
    const SatelliteEventArgs args = Event(event, text, channel);
    sirius ? HandleSiriusEvent(args) : HandleXMEvent(args);
  }
  static void Data(bool sirius, int32_t channel, const std::string& text) {
    Report(sirius, SatelliteEvent::VBChannelData, text, channel);
  }
  // Returns a reference to the live table: assigning through it replaces the radio's own state,
  // not a copy.
  std::vector<ChannelInfo>& Table(bool sirius) { return sirius ? radio().SRChannels : radio().XMChannels; }
};

// ---- Channel data ----

TEST_F(ChannelTableTest, ChannelDataFillsANewEntryFromEachServicesFields) {
  struct Case {
    const char* what;
    bool sirius;
    int32_t channel;
    const char* data;
    ChannelInfo expected;
  };
  // Fields are counted from 0 between the bars. "x|Hits 1|x|Pop|x|A|T" gives XM field 1 "Hits 1",
  // 3 "Pop", 5 "A" and 6 "T"; the x fields must leave no trace. Sirius has no such gap after the
  // name, so its category is field 2 and its artist and title are fields 4 and 5. The number comes
  // from the event's channel argument, not from the text.
  const Case cases[] = {
      {"XM: fields 1, 3, 5, 6", false, 5, "x|Hits 1|x|Pop|x|A|T", {5, "Hits 1", "Pop", "A", "T"}},
      {"XM channel 1 is the preview whatever field 3 says", false, 1, "1|First|1|Rock|1|A|T",
       {1, "First", "Preview", "A", "T"}},
      {"XM channel 1 with no field 3 at all", false, 1, "1|First", {1, "First", "Preview", "", ""}},
      {"XM: a short text leaves the rest empty", false, 7, "7|Seven|7", {7, "Seven", "", "", ""}},
      {"Sirius: fields 1, 2, 4, 5", true, 5, "5|Hits 1|Pop|5|A|T", {5, "Hits 1", "Pop", "A", "T"}},
      {"Sirius: an empty field 1 takes field 0", true, 6, "Six||Jazz|6|A|T", {6, "Six", "Jazz", "A", "T"}},
      {"Sirius channel 1 keeps its category", true, 1, "1|One|Rock|1|A|T", {1, "One", "Rock", "A", "T"}},
      {"a negative channel is a channel", false, -3, "x|Minus|x|Talk", {-3, "Minus", "Talk", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One blank record stands for the tuned channel, so the new entry has to land at index 1.
    Table(c.sirius) = {ChannelInfo{}};
    Data(c.sirius, c.channel, c.data);
    // Matching the whole table also proves that channel data leaves entry 0 blank and adds exactly
    // one entry.
    EXPECT_THAT(Table(c.sirius), ElementsAre(ChannelInfo{}, c.expected));
  }
}

TEST_F(ChannelTableTest, ASecondReportUpdatesTheEntryAndItsRowInPlace) {
  TouchList& list = ShowScreenWithList("xm.skin");
  Data(false, 5, "x|Hits 1|x|Pop|x|A|T");
  Data(false, 9, "x|Nine|x|Rock|x|B|U");
  // A row the table does not hold, out of order: a re-sort would move it.
  list.AddItem("001.zzz");
  ASSERT_THAT(ItemsOf(list), ElementsAre("005.Hits 1 / A / T", "009.Nine / B / U", "001.zzz"));

  // This text ends at field 3, so artist (field 5) and title (field 6) are absent. An existing
  // entry keeps "A" and "T" here, whereas a new entry would get empty strings.
  Data(false, 5, "x|Hits 2|x|News");
  EXPECT_THAT(radio().XMChannels,
              ElementsAre(ChannelInfo{}, ChannelInfo{5, "Hits 2", "News", "A", "T"}, ChannelInfo{9, "Nine", "Rock", "B", "U"}))
      << "one entry; the fields the text lacks keep their values";
  EXPECT_THAT(ItemsOf(list), ElementsAre("005.Hits 2 / A / T", "009.Nine / B / U", "001.zzz"))
      << "its row rewritten where it stands, nothing re-sorted";
  // The rewrite changes the row's text; its type must still be the list type afterwards.
  EXPECT_EQ(list.GetType(0), "LST");
}

TEST_F(ChannelTableTest, NewChannelsJoinOnlyTheServicesOwnShownListInOrder) {
  struct Case {
    const char* what;
    const char* screen;
    bool showList;
    bool sirius;
    bool joins;
  };
  // Three things must agree for a row to appear: the screen belongs to the service of the event,
  // its name matches in any case, and its list is shown. Each failing case breaks just one of
  // them.
  const Case cases[] = {
      {"the XM screen showing its list", "xm.skin", true, false, true},
      {"the screen name in any case", "XM.Skin", true, false, true},
      {"the Sirius screen for Sirius", "sirius.skin", true, true, true},
      {"the XM screen with its list hidden", "xm.skin", false, false, false},
      {"another screen with a list", "radio.skin", true, false, false},
      {"the Sirius screen for XM", "sirius.skin", true, false, false},
      {"the XM screen for Sirius", "xm.skin", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table(c.sirius) = {ChannelInfo{}};
    TouchList& list = ShowScreenWithList(c.screen, c.showList);
    // The leading bar lets the number go in front: "12" plus the XM text gives "12|Channel
    // 12|x|News|x|A|T", with the category in field 3, while the Sirius text has it in field 2.
    const std::string base = c.sirius ? "|Channel 12|News|12|A|T" : "|Channel 12|x|News|x|A|T";
    // Channel 12 is sent before 3, so the expected order 003, 012 can only come from a sort after
    // adding.
    Data(c.sirius, 12, "12" + base);
    Data(c.sirius, 3, c.sirius ? "3|Three|Pop|3" : "3|Three|3|Pop");
    // Three entries are the blank entry 0 and the two new channels; hiding the list or showing
    // another screen must not cost the table any data.
    EXPECT_EQ(Table(c.sirius).size(), 3u) << "the table fills whatever the screen";
    if (c.joins)
      EXPECT_THAT(ItemsOf(list), ElementsAre("003.Three", "012.Channel 12 / A / T")) << "added, then sorted";
    else
      EXPECT_THAT(ItemsOf(list), IsEmpty());
  }
}

// The rows on the screen show the sorted list after each new channel, not the
// order the list had before the new channel was sorted in.
TEST_F(ChannelTableTest, TheShownRowsFollowTheSortAsChannelsArrive) {
  Table(false) = {ChannelInfo{}};
  TouchList& list = ShowScreenWithList("xm.skin");
  // The list needs room for four rows, or the later arrivals would have no label to check.
  list.SetBounds(0, 0, 400, 400);
  // Shown as the screen shows it: the rows laid out as labels.
  list.MakeTransparent(0, 0);
  list.SetVisible(true);
  CurrentScreen()->Window().Show();
  // Both checks guard the loop below: without a layout there are no labels, and a last row below 3
  // would leave fewer than the four rows it reads.
  ASSERT_TRUE(list.View.LaidOut);
  ASSERT_GE(list.View.LastRow, 3);
  // The order makes most arrivals shift rows already shown: 2 goes above 7, 12 goes below, and 1
  // pushes all three down.
  for (const int channel : {7, 2, 12, 1}) {
    const std::string n = std::to_string(channel);
    Data(false, channel, n + "|Name " + n + "|" + n + "|Pop");
  }
  ASSERT_THAT(ItemsOf(list), ElementsAre("001.Name 1", "002.Name 2", "007.Name 7", "012.Name 12"));
  for (int32_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(list.RowLabel(row));
    // Labels are numbered from the top of the visible part and items from the start of the list,
    // so TopIndex converts one into the other.
    EXPECT_EQ(list.RowLabel(row)->Caption(), list.GetDesc(list.View.TopIndex + row));
  }
  // The loop would also pass on a list scrolled away from its start; this pins the first label to
  // channel 1.
  EXPECT_EQ(list.RowLabel(0)->Caption().substr(0, 4), "001.");
}

TEST_F(ChannelTableTest, TheSelectedFavouritesListDecidesWhichNewChannelsShow) {
  struct Case {
    const char* what;
    std::vector<std::string> favs;
    std::vector<std::string> rows;
  };
  // Entry 0 is the number of the selected list as text and the lists follow from index 1, so "1"
  // selects "Top 100,005". Everything before a list's first comma is its name, which leaves 005 as
  // that list's only channel.
  const Case cases[] = {
      {"no list selected: every channel", {"0", "Top 100,005"}, {"005.Five", "100.Hundred"}},
      // A list's name is no channel: "Top 100" neither shows channel 100 nor
      // hides it.
      {"the name holding a channel's digits", {"1", "Top 100,005"}, {"005.Five"}},
      {"a channel field", {"1", "Mix,100"}, {"100.Hundred"}},
      {"an empty list", {"1", "Nothing"}, {}},
      // An edited file: the whole line-up shows, as with no list selected.
      {"a number naming no list", {"4", "Top 100,005"}, {"005.Five", "100.Hundred"}},
      {"no number at all", {"abc", "Top 100,005"}, {"005.Five", "100.Hundred"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    radio().XMChannels = {ChannelInfo{}};
    radio().XMFavs = c.favs;
    TouchList& list = ShowScreenWithList("xm.skin");
    // Channel 100 comes first, so the cases that show both channels also see the sort put 005
    // above it.
    Data(false, 100, "100|Hundred");
    Data(false, 5, "5|Five");
    EXPECT_THAT(ItemsOf(list), ElementsAreArray(c.rows));
    // The favourites filter rows only: both channels join the table even when the selected list
    // shows neither.
    EXPECT_EQ(radio().XMChannels.size(), 3u);
  }
}

TEST_F(ChannelTableTest, AListHoldsAChannelOnlyByItsChannelFields) {
  struct Case {
    const char* line;
    int32_t channel;
    bool holds;
  };
  // A channel is compared as a whole field after the first comma, written with at least three
  // digits: 5 matches "005" but not "5", -5 matches "-005", and 1000 matches "1000" while 100 does
  // not. A line without a comma is all name, so "005" alone holds nothing.
  const Case cases[] = {
      {"Top 100,005", 100, false}, {"Top 100,005", 5, true},   {"Rock,005,012,047", 12, true},
      {"Rock,005,012,047", 47, true}, {"Rock,005,012", 2, false}, {"005", 5, false},
      {"Rock", 5, false},             {"Mix,1000", 1000, true},  {"Mix,1000", 100, false},
      {"Mix,-005", -5, true},         {"Mix,5", 5, false},       {"", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FavouriteListHoldsChannel(c.line, c.channel), c.holds) << c.line << " / " << c.channel;
}

// ---- The tuned channel and songs ----

TEST_F(ChannelTableTest, TheTunedChannelsDataRewritesEntryZeroAndItsEntryButNoRow) {
  for (const bool sirius : {false, true}) {
    SCOPED_TRACE(sirius ? "Sirius" : "XM");
    const std::string five = sirius ? "5|Hits 1|Pop|5|A|T" : "5|Hits 1|5|Pop|5|A|T";
    const std::string fiveNew = sirius ? "5|Hits 9|Soul|5|C|D" : "5|Hits 9|5|Soul|5|C|D";
    TouchList& list = ShowScreenWithList(sirius ? "sirius.skin" : "xm.skin");
    Table(sirius) = {ChannelInfo{}};
    Data(sirius, 5, five);

    // Not in the line-up: entry 0 only (Sirius: only while it holds it).
    Table(sirius)[0] = {8, "Eight", "Talk", "E", "F"};
    // Entry 0 holds channel 8 and the event is about 7, which no entry holds. XM rewrites entry 0
    // regardless; Sirius first compares the numbers and leaves the record of 8 alone.
    Report(sirius, SatelliteEvent::VBChannelChanged, sirius ? "7|Seven|Jazz|7|G|H" : "7|Seven|7|Jazz|7|G|H", 7);
    const ChannelInfo keptOrRewritten =
        sirius ? ChannelInfo{8, "Eight", "Talk", "E", "F"} : ChannelInfo{7, "Seven", "Jazz", "G", "H"};
    EXPECT_EQ(Table(sirius)[0], keptOrRewritten);
    EXPECT_EQ(Table(sirius).size(), 2u) << "nothing joins the line-up";

    // In the line-up: its entry too, the row left as it was.
    Table(sirius)[0] = {5, "Old", "Old", "Old", "Old"};
    // Now entry 0 does hold channel 5, so both services rewrite it along with the line-up entry at
    // index 1.
    Report(sirius, SatelliteEvent::VBChannelChanged, fiveNew, 5);
    const ChannelInfo updated{5, "Hits 9", "Soul", "C", "D"};
    EXPECT_EQ(Table(sirius)[0], updated);
    EXPECT_EQ(Table(sirius)[1], updated);
    // The row still shows the text from the earlier channel data: a tuned-channel event changes
    // the table without touching the list.
    EXPECT_THAT(ItemsOf(list), ElementsAre("005.Hits 1 / A / T"));
  }
}

TEST_F(ChannelTableTest, ASongChangesArtistAndTitleAndTheRowFollows) {
  for (const bool sirius : {false, true}) {
    SCOPED_TRACE(sirius ? "Sirius" : "XM");
    TouchList& list = ShowScreenWithList(sirius ? "sirius.skin" : "xm.skin");
    Table(sirius) = {ChannelInfo{}};
    Data(sirius, 5, sirius ? "5|Hits 1|Pop|5|A|T" : "5|Hits 1|5|Pop|5|A|T");
    // Channel data fills only the line-up entry, so entry 0 is set by hand to make channel 5 the
    // tuned one.
    Table(sirius)[0] = {5, "Hits 1", "Pop", "A", "T"};

    // A song text has just two fields, artist then title. Name and category are not in it and must
    // survive in both records.
    Report(sirius, SatelliteEvent::VBSongChanged, "New Artist|New Song", 5);
    EXPECT_EQ(Table(sirius)[0], (ChannelInfo{5, "Hits 1", "Pop", "New Artist", "New Song"}));
    EXPECT_EQ(Table(sirius)[1], (ChannelInfo{5, "Hits 1", "Pop", "New Artist", "New Song"}));
    EXPECT_THAT(ItemsOf(list), ElementsAre("005.Hits 1 / New Artist / New Song"));

    // A channel without a line-up entry: entry 0 (XM always, Sirius only
    // while it holds that channel), no row.
    Report(sirius, SatelliteEvent::VBSongChanged, "Other|Tune", 9);
    // The XM record takes number 9, "Other" and "Tune", but keeps "Hits 1" and "Pop", because a
    // song event brings neither name nor category. Sirius ignores the event, as its entry 0 holds
    // 5.
    const ChannelInfo entryZero = sirius ? ChannelInfo{5, "Hits 1", "Pop", "New Artist", "New Song"}
                                         : ChannelInfo{9, "Hits 1", "Pop", "Other", "Tune"};
    EXPECT_EQ(Table(sirius)[0], entryZero);
    EXPECT_EQ(Table(sirius).size(), 2u);
    EXPECT_THAT(ItemsOf(list), ElementsAre("005.Hits 1 / New Artist / New Song"));
  }
}

// ---- Texts and items ----

TEST_F(ChannelTableTest, ChannelTextsFollowTheTemplateOrTheJoiningRules) {
  struct Case {
    const char* format;
    ChannelInfo channel;
    const char* text;
  };
  // Placeholders match in any case and can repeat; %album% gives the station name, and one without
  // its closing percent sign stays as typed. An empty format joins name, artist and title with " /
  // " and skips the empty ones, so an empty name with "A" and "T" gives "A / T" without a leading
  // separator.
  const Case cases[] = {
      {"%STATION% (%Genre%)", {5, "Hits 1", "Pop", "A", "T"}, "Hits 1 (Pop)"},
      {"%album%", {5, "Hits 1", "Pop", "A", "T"}, "Hits 1"},
      {"%Artist% - %TITLE% on %station%, %station%", {5, "Hits 1", "Pop", "A", "T"}, "A - T on Hits 1, Hits 1"},
      {"no placeholder", {5, "Hits 1", "Pop", "A", "T"}, "no placeholder"},
      {"%station", {5, "Hits 1", "Pop", "A", "T"}, "%station"},
      {"", {5, "Hits 1", "Pop", "A", "T"}, "Hits 1 / A / T"},
      {"", {5, "Hits 1", "Pop", "", ""}, "Hits 1"},
      {"", {5, "Hits 1", "Pop", "", "T"}, "Hits 1 / T"},
      {"", {5, "Hits 1", "Pop", "A", ""}, "Hits 1 / A"},
      {"", {5, "", "Pop", "A", "T"}, "A / T"},
      {"", {5, "", "Pop", "", "T"}, "T"},
      {"", {5, "", "Pop", "", ""}, ""},
  };
  for (const Case& c : cases) {
    radio().XMChannels = {ChannelInfo{}, c.channel};
    radio().SRChannels = {ChannelInfo{}, c.channel};
    // Comparing with a filled optional keeps "no such channel" apart from an empty text, which the
    // last case expects as a real result.
    EXPECT_EQ(XMFormatChannel(1, c.format), std::optional<std::string>(c.text)) << c.format;
    EXPECT_EQ(SRFormatChannel(1, c.format), std::optional<std::string>(c.text)) << c.format;
  }
  // Entry 0 is a channel too; an index outside the table is none, so the
  // caller keeps the text it showed.
  radio().XMChannels = {{7, "Tuned", "", "", ""}, {5, "Hits 1", "", "", ""}};
  EXPECT_EQ(XMFormatChannel(0, ""), "Tuned");
  EXPECT_EQ(XMFormatChannel(2, ""), std::nullopt);
  EXPECT_EQ(XMFormatChannel(-1, ""), std::nullopt);
  // Thirty-one entries have indexes 0 to 30, so 31 is the first one outside, and a template must
  // not change that answer.
  radio().XMChannels.resize(31);
  EXPECT_EQ(XMFormatChannel(31, "%station%"), std::nullopt);
}

TEST_F(ChannelTableTest, ItemsNameTheirChannelByTheFirstThreeCharacters) {
  // Rows are formatted when they are added or rewritten, so the format has to be set before the
  // channels arrive.
  app().shell.xmformat = "%station% [%genre%]";
  TouchList& list = ShowScreenWithList("xm.skin");
  Data(false, 5, "5|Five|5|Pop");
  Data(false, 47, "47|Forty-seven|47|Jazz");
  Data(false, 1000, "1000|Thousand|1000|Talk");
  EXPECT_THAT(ItemsOf(list), ElementsAre("005.Five [Pop]", "047.Forty-seven [Jazz]", "1000.Thousand [Talk]"))
      << "items use xmformat; a four-digit number takes four";
  // The result is the row's position counted from 1, which leaves 0 free to mean "not found".
  EXPECT_EQ(XMSelectListItem(5), 1);
  EXPECT_EQ(XMSelectListItem(47), 2);
  EXPECT_EQ(XMSelectListItem(1000), 0) << "1000 or more is never found";
  // "1000.Thousand" begins with "100", so a lookup for channel 100 lands on the third row although
  // no channel 100 was sent.
  EXPECT_EQ(XMSelectListItem(100), 3) << "its first three characters read 100";
  EXPECT_EQ(XMSelectListItem(6), 0);

  // A song for 1000 finds no row to rewrite; one for 47 rewrites its own.
  Report(false, SatelliteEvent::VBSongChanged, "A|T", 1000);
  Report(false, SatelliteEvent::VBSongChanged, "A|T", 47);
  // The row of 47 is rewritten here too, but this format shows neither artist nor title, so its
  // text comes out the same.
  EXPECT_THAT(ItemsOf(list), ElementsAre("005.Five [Pop]", "047.Forty-seven [Jazz]", "1000.Thousand [Talk]"));
  // Changing the format alone redraws nothing. The next song rewrites only the row of 47, while
  // its neighbours keep the text built with the old format.
  app().shell.xmformat = "%artist%";
  Report(false, SatelliteEvent::VBSongChanged, "B|U", 47);
  EXPECT_THAT(ItemsOf(list), ElementsAre("005.Five [Pop]", "047.B", "1000.Thousand [Talk]"));

  // The lookup reads whatever screen is current; an empty list holds no
  // row, not even one of channel 0.
  TouchList& other = ShowScreenWithList("radio.skin");
  EXPECT_EQ(XMSelectListItem(0), 0);
  other.AddItem("012.x");
  // Both services' lookups search the list of the current screen, even though this screen belongs
  // to neither of them.
  EXPECT_EQ(XMSelectListItem(12), 1);
  EXPECT_EQ(SRSelectListItem(12), 1);
}

// ---- The end of the line-up ----

TEST_F(ChannelTableTest, TheXMLineupArrivesOutOfOrderAndIsSortedOnceComplete) {
  TouchList& list = ShowScreenWithList("xm.skin");
  XMPowerON();
  // The wait is meant to stop in the middle of the line-up; the next check and the two size checks
  // fail if the simulation is already done or has barely begun.
  RunFor(300ms);
  ASSERT_TRUE(XMRadio() && XMRadio()->IsFetching());
  const std::vector<int32_t> order = SimulatedSatelliteSendingOrder();
  const std::vector<int> arrived = LineupNumbers(radio().XMChannels);
  ASSERT_GT(arrived.size(), 2u);
  ASSERT_LT(arrived.size(), order.size());
  // Until the line-up is complete the table is a prefix of the sending order: channels are
  // appended, not sorted in.
  EXPECT_THAT(arrived, ElementsAreArray(order.begin(), order.begin() + static_cast<ptrdiff_t>(arrived.size())))
      << "arrival order while the line-up comes";
  EXPECT_FALSE(radio().XMLineupComplete);
  std::vector<std::string> rows = ItemsOf(list);
  EXPECT_EQ(rows.size(), arrived.size());
  // Numbers are padded to three digits, so sorting the rows as text gives the same order as
  // sorting by number.
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << "each new row added, then the list sorted";

  RunFor(1s);
  ASSERT_FALSE(XMRadio()->IsFetching());
  EXPECT_TRUE(radio().XMLineupComplete);
  std::vector<int> all(30);
  for (int i = 0; i < 30; ++i) all[static_cast<size_t>(i)] = i + 1;
  // Matching 1 to 30 in exact order shows that completion sorted the table, which was still in
  // arrival order above.
  EXPECT_THAT(LineupNumbers(radio().XMChannels), ElementsAreArray(all));
  rows = ItemsOf(list);
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows.front(), "001.Channel 1 / Artist 1-1 / Song 1-1");
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
  EXPECT_EQ(radio().XMChannels[1].Category, "Preview");

  // Channels after completion stand last, unsorted; the list keeps sorting.
  Say(XM(), Event(SatelliteEvent::VBChannelData, "40|Forty|40|Rock", 40));
  Say(XM(), Event(SatelliteEvent::VBChannelData, "35|Thirty-five|35|Rock", 35));
  const std::vector<int> numbers = LineupNumbers(radio().XMChannels);
  EXPECT_THAT(std::vector<int>(numbers.end() - 3, numbers.end()), ElementsAre(30, 40, 35));
  rows = ItemsOf(list);
  EXPECT_THAT(std::vector<std::string>(rows.end() - 2, rows.end()), ElementsAre("035.Thirty-five", "040.Forty"));
}

TEST_F(ChannelTableTest, TheSiriusFetchWalksTheLineupAndEndsOnceOnTheLastChannel) {
  TouchList& list = ShowScreenWithList("sirius.skin");
  SRPowerON();
  RunFor(3s);
  ASSERT_TRUE(SiriusRadio() && SiriusRadio()->IsPowered());
  std::vector<std::string> requests;
  // Radio and signal information requests also start with "Request"; they are left out so that
  // only the calls that move the fetch along are compared.
  for (const std::string& call : SR().Calls())
    if (call.starts_with("Request") && call != "RequestRadioInfo" && call != "RequestSignalInfo")
      requests.push_back(call);
  std::vector<std::string> expected = {"RequestChannel 1"};
  // With 30 channels the chain is one request for channel 1, then 29 "next" requests from 1 to 29,
  // then the end channel: 31 calls. A second chain would show up as extra calls.
  for (int n = 1; n < 30; ++n) expected.push_back("RequestNextChannel " + std::to_string(n) + " 1");
  expected.push_back("RequestChannel " + std::to_string(SR().FetchEndChannel()));
  EXPECT_THAT(requests, ElementsAreArray(expected))
      << "one chain: the pause while the signal is acquired starts no second one";
  EXPECT_THAT(LogStarting("SR---> Radio FULL"), ElementsAre("SR---> Radio FULL Channel Fetch done"));
  EXPECT_FALSE(radio().SRFetchRunning);
  EXPECT_TRUE(radio().SRLineupComplete);
  EXPECT_EQ(LineupNumbers(radio().SRChannels).size(), 30u);
  // Entry 0 is the tuned channel's record and has no place in the order, so the check starts at
  // index 1.
  EXPECT_TRUE(std::is_sorted(radio().SRChannels.begin() + 1, radio().SRChannels.end(),
                             [](const ChannelInfo& a, const ChannelInfo& b) { return a.Number < b.Number; }));
  EXPECT_EQ(ItemsOf(list).size(), 30u);

  // The last channel again, once the fetch has ended: no second done line.
  Say(SR(), Event(SatelliteEvent::VBChannelData, SR().ChannelData(30), 30));
  EXPECT_THAT(LogStarting("SR---> Radio FULL"), ElementsAre("SR---> Radio FULL Channel Fetch done"));
}

TEST_F(ChannelTableTest, WithoutItsDebugSwitchTheFetchEndsSilently) {
  // The switch is turned off before power-on, because lines logged during the fetch would stay in
  // the log.
  app().shell.srdebug = false;
  SRPowerON();
  RunFor(3s);
  EXPECT_TRUE(radio().SRLineupComplete);
  EXPECT_THAT(LogStarting("SR---> "), IsEmpty());
}

}  // namespace satellitetable
}  // namespace dw::test
