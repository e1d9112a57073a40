// The satellite channel list and favourites lists as the screens, the
// dispatcher's words and verbs, the keyboard's purposes and "next"/"prev"
// reach them: the list rebuilt from the line-up and the selected list, the
// lists made, changed, deleted and selected, the chooser, the stepping
// through a list, and an entry 0 that names no list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "command/HandlerStages.h"
#include "command/KeyboardEnterFixture.h"
#include "radio/Radio.h"
#include "radio/satellite/SatelliteChannels.h"
#include "support/SatelliteChannelFixture.h"

namespace dw::test {
namespace satellitefavourites {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace std::chrono_literals;

// Runs the favourites functions and command words and compares the stored lists, the rows on
// screen, the refreshed screens and the error messages. Favourites are a vector of strings: entry
// 0 is the number of the selected list, with "0" for the whole line-up, and the later entries are
// a name followed by three-digit channel fields. A test stores a line-up and lists, makes the
// service's screen current and only then gives the command, since the result depends on all three.
// Later fixtures add a powered XM receiver whose calls are recorded, and the on-screen keyboard.
constexpr const char* kXMMissing =
    "Sorry, that channel does not exist in the XM Lineup. You might need to wait for full channel load.";
constexpr const char* kSRMissing =
    "Sorry, that channel does not exist in the Sirius Lineup. You might need to wait for full channel load.";

class FavouriteListsTest : public SatelliteChannelTest {
 protected:
  void SetUp() override {
    SatelliteChannelTest::SetUp();
    // Refreshes and error messages are recorded instead of carried out. The hooks go in after the
    // base set-up, and they add to their vectors until a test clears them.
    app().screen.Hooks.UpdateScreen = [this](SkinForm& s) { refreshed.push_back(s.Tag); };
    app().draw.Dimmer.OnErrorScr = [this](const ErrorScrCall& c) { errors.push_back(c); };
  }

  // A command as a button of that screen gives it.
  void Command(const std::string& command, ScreenHandle screen) { Run("\"" + command + "\"", screen); }
  std::vector<ChannelInfo>& Table(bool sirius) { return sirius ? radio().SRChannels : radio().XMChannels; }
  std::vector<std::string>& Favs(bool sirius) { return sirius ? radio().SRFavs : radio().XMFavs; }

  // A line-up of those channels, each named "Ch n".
  void Lineup(bool sirius, std::initializer_list<int> numbers) {
    std::vector<ChannelInfo>& table = Table(sirius);
    // The blank entry 0 is the tuned channel's record; the line-up proper starts at index 1, in
    // the order given.
    table = {ChannelInfo{}};
    for (int n : numbers) table.push_back(ChannelInfo{static_cast<int16_t>(n), "Ch " + std::to_string(n), "", "", ""});
  }

  // The service's screen with its channel list shown (or not), current.
  ScreenHandle Service(const std::string& tag, bool showList = true) {
    // The helper returns the list, not the screen, so the screen is looked up again by its tag.
    ShowScreenWithList(tag, showList);
    return app().screen.Screens[static_cast<size_t>(FindScreen(tag))];
  }
  // Valid only for a screen that has a list: the pointer is dereferenced without a check.
  TouchList& PL(const ScreenHandle& s) { return *s->PL; }

  // The channel each row of a list names (its first three characters).
  static std::vector<int> RowChannels(const TouchList& list) {
    std::vector<int> out;
    // Expects rows that begin with a number; std::stoi throws on anything else. A four-digit
    // channel would be cut, "1000.x" reading as 100.
    for (const std::string& row : ItemsOf(list)) out.push_back(std::stoi(row.substr(0, 3)));
    return out;
  }

  std::vector<std::string> refreshed;
  std::vector<ErrorScrCall> errors;
};

// ---- The channel list ----

TEST_F(FavouriteListsTest, TheChannelListShowsTheLineupOrTheSelectedListSortedWithoutChannelZero) {
  struct Case {
    const char* what;
    std::vector<std::string> favs;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"no list selected: every channel but 0", {"0", "Rock,005"}, {5, 12, 47, 100}},
      {"list 1", {"1", "Rock,047,005"}, {5, 47}},
      {"list 2", {"2", "Rock,005", "Talk,012,100"}, {12, 100}},
      {"a list without channels", {"1", "Empty"}, {}},
      {"a name holding a channel's digits is no member", {"1", "Top 100,005"}, {5}},
  };
  for (const bool sirius : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sirius ? "Sirius: " : "XM: ") + c.what);
      // The channels are out of order and include a 0, so a missing sort or a channel 0 left in
      // the list would show.
      Lineup(sirius, {47, 5, 0, 100, 12});
      Favs(sirius) = c.favs;
      // The pointer to member picks the service's tuned channel. 12 is in some of the lists and
      // missing from others.
      radio().*(sirius ? &RadioState::SRCurrentTunedChannel : &RadioState::XMCurrentTunedChannel) = 12;
      ScreenHandle s = Service(sirius ? "sirius.skin" : "xm.skin");
      // A row from before the rebuild: it must be gone afterwards, or the list was added to
      // instead of refilled.
      PL(s).AddItem("999.stale");
      sirius ? SRFillChannelList(true) : XMFillChannelList(true);
      EXPECT_THAT(RowChannels(PL(s)), ElementsAreArray(c.rows));
      const auto tuned = std::find(c.rows.begin(), c.rows.end(), 12);
      // With the whole line-up 12 stands at row 1, behind 5; in list 1, which holds 5 and 47, it
      // is missing and row 0 is expected. An empty list also reports 0.
      EXPECT_EQ(PL(s).Value(), tuned == c.rows.end() ? 0 : tuned - c.rows.begin())
          << "the tuned channel's row, else the first";
    }
  }
}

TEST_F(FavouriteListsTest, TheHeartbeatIsOnAfterEveryRebuildAlsoWithoutAList) {
  Lineup(false, {5, 12});
  for (const bool showList : {true, false}) {
    SCOPED_TRACE(showList ? "list shown" : "no list shown");
    ScreenHandle s = Service("xm.skin", showList);
    // The timer is switched off before each call, so finding it on proves that this very call
    // started it.
    s->TimerUpdate->SetEnabled(false);
    XMFillChannelList(false);
    EXPECT_TRUE(Heartbeat(s));
    s->TimerUpdate->SetEnabled(false);
    XMSearchList();
    EXPECT_TRUE(Heartbeat(s));
    if (showList) EXPECT_THAT(RowChannels(PL(s)), ElementsAre(5, 12));
  }
}

TEST_F(FavouriteListsTest, ShowingTheScreenHighlightsTheTunedChannelUnlessASearchJustSelectedARow) {
  Lineup(false, {5, 12, 47});
  radio().XMCurrentTunedChannel = 47;
  for (const char* target : {"", "searchlist", "xmadd1"}) {
    SCOPED_TRACE(target);
    ScreenHandle s = Service("xm.skin");
    // No row is selected to begin with, so a highlight on row 2 can only come from the call.
    PL(s).SetValue(-1);
    cs().OSKTarget = target;
    XMSearchList();
    // Channel 47 is the third row, index 2. Only the target "searchlist" keeps it from being
    // highlighted, as the row the search picked has to stay selected.
    EXPECT_EQ(PL(s).Value() == 2, std::string(target) != "searchlist") << "the tuned channel's row";
    // The target is used up in each case, so the next showing of the screen highlights the tuned
    // channel again.
    EXPECT_EQ(cs().OSKTarget, "");
  }
}

TEST_F(FavouriteListsTest, TheChooserListsTheNamesUpToTheFirstComma) {
  for (const bool sirius : {false, true}) {
    SCOPED_TRACE(sirius ? "Sirius" : "XM");
    const std::string tag = sirius ? "srfavlist.skin" : "xmfavlist.skin";
    ScreenHandle chooser = AddPlain(tag);
    TouchList& dl = chooser->Window().Add<TouchList>("DL", 0);
    chooser->DL = &dl;
    chooser->ShowDL = true;
    // The chooser is filled only if it is the current screen and shows its list, so the test sets
    // both by hand.
    app().screen.CurScreen = tag;
    dl.AddItem("stale");
    Favs(sirius) = {"0", "Rock,005,012", "Talk", "Top 100,100"};
    sirius ? SRShowFavLists() : XMShowFavLists();
    // Entry 0 is the selection and gets no row. The row at index n therefore stands for list n +
    // 1.
    EXPECT_THAT(ItemsOf(dl), ElementsAre("Rock", "Talk", "Top 100"));
    chooser->ShowDL = false;
    // The lists change while the chooser is hidden, so a refill would replace the three old names
    // with "Other".
    Favs(sirius) = {"0", "Other"};
    sirius ? SRShowFavLists() : XMShowFavLists();
    EXPECT_THAT(ItemsOf(dl), ElementsAre("Rock", "Talk", "Top 100")) << "a hidden chooser is left alone";
  }
}

// ---- Changing the lists ----

TEST_F(FavouriteListsTest, AddingAChannelKeepsTheFieldsSortedAndRebuildsTheSelectedList) {
  struct Case {
    const char* what;
    std::vector<std::string> favs;
    int32_t channel;
    int32_t list;
    std::vector<std::string> after;
    bool rebuilt;
    bool error;
  };
  // List 0 means the selected one; another number names a list directly. Adding 12 to
  // "Rock,005,047" puts it between the two, and 100 joins "Top 100,005" because those digits
  // belong to the name. Rows are rebuilt only when the list changed is the selected one, and a
  // channel missing from the line-up is refused with a message.
  const Case cases[] = {
      {"into the middle", {"1", "Rock,005,047"}, 12, 0, {"1", "Rock,005,012,047"}, true, false},
      {"already there: same line, still rebuilt", {"1", "Rock,005,012,047"}, 5, 0, {"1", "Rock,005,012,047"}, true,
       false},
      {"a channel the line-up lacks", {"1", "Rock,005"}, 99, 0, {"1", "Rock,005"}, false, true},
      {"the name's digits are no member", {"1", "Top 100,005"}, 100, 0, {"1", "Top 100,005,100"}, true, false},
      {"to another list: no rebuild", {"1", "Rock", "Talk,047"}, 12, 2, {"1", "Rock", "Talk,012,047"}, false, false},
      {"no list selected, list 0", {"0", "Rock"}, 12, 0, {"0", "Rock"}, false, false},
      {"a list number no list has", {"1", "Rock"}, 12, 3, {"1", "Rock"}, false, false},
  };
  for (const bool sirius : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sirius ? "Sirius: " : "XM: ") + c.what);
      Lineup(sirius, {5, 12, 47, 100});
      Favs(sirius) = c.favs;
      errors.clear();
      ScreenHandle s = Service(sirius ? "sirius.skin" : "xm.skin");
      // A rebuild clears this row. Its number is higher than any in the line-up, so if it survives
      // it is the last one.
      PL(s).AddItem("999.marker");
      sirius ? SRAddFavorite(c.channel, c.list) : XMAddFavorite(c.channel, c.list);
      EXPECT_THAT(Favs(sirius), ElementsAreArray(c.after));
      // The check for an empty list comes first because back() on an empty vector is undefined.
      EXPECT_EQ(!RowChannels(PL(s)).empty() && RowChannels(PL(s)).back() == 999, !c.rebuilt);
      if (c.error)
        EXPECT_THAT(errors, ElementsAre(ErrorScrCall{sirius ? "Sirius Favorites" : "XM Favorites", "",
                                                     sirius ? kSRMissing : kXMMissing, 5}));
      else
        EXPECT_THAT(errors, IsEmpty());
    }
  }
}

TEST_F(FavouriteListsTest, RemovingTakesTheChannelFieldNeverTheName) {
  struct Case {
    std::vector<std::string> favs;
    int32_t channel;
    std::vector<std::string> after;
  };
  // Only whole fields after the name are removed: the list "005,005" loses its channel and keeps
  // its name. Nothing changes when no list is selected, when the list lacks the channel, or for
  // channel 0.
  const Case cases[] = {
      {{"1", "Top 100,005,100"}, 100, {"1", "Top 100,005"}},
      {{"1", "Rock,005,012,047"}, 12, {"1", "Rock,005,047"}},
      {{"1", "Rock,005"}, 5, {"1", "Rock"}},
      {{"1", "Rock,005"}, 7, {"1", "Rock,005"}},
      {{"2", "Rock,005", "005,005"}, 5, {"2", "Rock,005", "005"}},
      {{"0", "Rock,005"}, 5, {"0", "Rock,005"}},
      {{"1", "Rock,005"}, 0, {"1", "Rock,005"}},
  };
  Lineup(false, {5, 12, 47, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.favs[1]);
    radio().XMFavs = c.favs;
    Service("xm.skin");  // the service's screen shows its list
    XMRemoveFavorite(c.channel);
    EXPECT_THAT(radio().XMFavs, ElementsAreArray(c.after));
  }
}

TEST_F(FavouriteListsTest, DeletingSelectsTheListThatMovesUpOrTheWholeLineupAfterTheLast) {
  struct Case {
    std::vector<std::string> favs;
    std::vector<std::string> after;
  };
  // Deleting list 2 of three moves C up into its place, so entry 0 stays "2" and now selects C.
  // Deleting list 3 leaves nothing at that number, so the selection falls back to "0".
  const Case cases[] = {
      {{"2", "A,005", "B,012", "C,047"}, {"2", "A,005", "C,047"}},
      {{"3", "A,005", "B,012", "C,047"}, {"0", "A,005", "B,012"}},
      {{"1", "A,005"}, {"0"}},
      {{"0", "A,005"}, {"0", "A,005"}},
      {{"0"}, {"0"}},
  };
  Lineup(false, {5, 12, 47});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.favs));
    radio().XMFavs = c.favs;
    ScreenHandle s = Service("xm.skin");
    refreshed.clear();
    Command("xmdellist", s);
    EXPECT_THAT(radio().XMFavs, ElementsAreArray(c.after));
    EXPECT_THAT(refreshed, ElementsAre("xm.skin")) << "refreshed whatever happened";
  }
  radio().XMFavs = {"2", "A,005", "B,012", "C,047"};
  Command("xmdellist", Service("xm.skin"));
  EXPECT_THAT(RowChannels(PL(Service("xm.skin"))), IsEmpty()) << "a new screen; the old one was rebuilt";
}

TEST_F(FavouriteListsTest, XmfavCyclesThroughTheListsAndTheWholeLineup) {
  Lineup(false, {5, 12, 47});
  radio().XMFavs = {"0", "A,005", "B,012,047"};
  ScreenHandle s = Service("xm.skin");
  std::vector<std::string> seen;
  std::vector<std::vector<int>> rows;
  for (int i = 0; i < 3; ++i) {
    // From "0" the word goes to 1, then 2, then back to "0", as there are two lists. Each press
    // also rebuilds the rows, which is why they are captured inside the loop.
    Command("xmfav", s);
    seen.push_back(radio().XMFavs[0]);
    rows.push_back(RowChannels(PL(s)));
  }
  EXPECT_THAT(seen, ElementsAre("1", "2", "0"));
  EXPECT_THAT(rows, ElementsAre(ElementsAre(5), ElementsAre(12, 47), ElementsAre(5, 12, 47)));
  EXPECT_THAT(refreshed, ElementsAre("xm.skin", "xm.skin", "xm.skin"));

  radio().XMFavs = {"0"};
  refreshed.clear();
  // The list is emptied first, so a rebuild would be seen as the three channels of the line-up
  // coming back.
  PL(s).Clear();
  Command("xmfav", s);
  EXPECT_THAT(radio().XMFavs, ElementsAre("0"));
  EXPECT_THAT(refreshed, IsEmpty());
  EXPECT_THAT(RowChannels(PL(s)), IsEmpty()) << "no lists: nothing rebuilt";
}

TEST_F(FavouriteListsTest, TheSiriusWordsWorkOnTheSiriusLists) {
  Lineup(true, {5, 12});
  // XM gets a line-up and a list of its own, so a Sirius word that reached the wrong service would
  // change something that is checked at the end.
  Lineup(false, {5, 12});
  radio().SRFavs = {"0", "A,005,012", "B"};
  radio().XMFavs = {"0", "X,005"};
  ScreenHandle s = Service("sirius.skin");
  Command("srfav", s);
  EXPECT_EQ(radio().SRFavs[0], "1");
  // Selecting list 1 left the rows 005 and 012; row 1 is channel 12, the one the next word has to
  // remove.
  PL(s).SetValue(1);
  Command("srminus1", s);
  EXPECT_THAT(radio().SRFavs, ElementsAre("1", "A,005", "B"));
  // List "B" moves up into the deleted list's place, so entry 0 stays "1" and selects it.
  Command("srdellist", s);
  EXPECT_THAT(radio().SRFavs, ElementsAre("1", "B"));
  Command("srfav;0", s);
  EXPECT_EQ(radio().SRFavs[0], "0");
  EXPECT_THAT(radio().XMFavs, ElementsAre("0", "X,005")) << "XM's lists untouched";
}

TEST_F(FavouriteListsTest, TheXmfavVerbSelectsAWholeNumberWithinTheLists) {
  struct Case {
    const char* arg;
    const char* entry0;
    bool refreshed;
  };
  // The argument is rounded first, with halves going to the even number: 1.5 and 2.5 both give 2,
  // and -0.4 gives 0. The result must then lie between 0 and the number of lists, here 2, so 3, -1
  // and the huge number are refused.
  const Case cases[] = {
      {"3", "1", false}, {"-1", "1", false}, {"0", "0", true},    {"1.5", "2", true},
      {"2.5", "2", true}, {"2", "2", true},  {"-0.4", "0", true}, {"99999999999999999999", "1", false},
  };
  Lineup(false, {5, 12, 47});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    // List 1 is selected at the start, so a refused argument shows as an entry 0 that is still
    // "1".
    radio().XMFavs = {"1", "A,005", "B,012"};
    ScreenHandle s = Service("xm.skin");
    refreshed.clear();
    ClearLog();
    Command(std::string("xmfav;") + c.arg, s);
    EXPECT_EQ(radio().XMFavs[0], c.entry0);
    EXPECT_EQ(refreshed.size(), c.refreshed ? 1u : 0u);
    if (!c.refreshed)
      EXPECT_THAT(LogStarting("WARNING! xmfav"),
                  ElementsAre(std::string("WARNING! xmfav: \"") + c.arg + "\" names no favourites list"));
    if (std::string(c.arg) == "0") EXPECT_THAT(RowChannels(PL(s)), ElementsAre(5, 12, 47));
  }
}

// "013.9 Rock" is channel 13: the first three characters, not the leading
// number rounded.
TEST_F(FavouriteListsTest, XmminusOneRemovesTheChannelOfTheSelectedRowsFirstThreeCharacters) {
  // Number and name join to "013.9 Rock". Read as a decimal and rounded this would be 14, and 14
  // is in the favourites too, so a wrong reading would remove the wrong channel instead of
  // nothing.
  radio().XMChannels = {ChannelInfo{}, ChannelInfo{13, "9 Rock", "", "", ""}, ChannelInfo{14, "Fourteen", "", "", ""}};
  struct Case {
    const char* what;
    bool showList;
    bool emptied;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"row 0, \"013.9 Rock\"", true, false, {"1", "Rock,014"}},
      {"an emptied list: its one empty row names channel 0", true, true, {"1", "Rock,013,014"}},
      {"the list not shown", false, false, {"1", "Rock,013,014"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    radio().XMFavs = {"1", "Rock,013,014"};
    ScreenHandle s = Service("xm.skin", true);
    // The rows are built while the list is still shown; clearing or hiding it comes afterwards, so
    // each case starts from the same two rows.
    XMFillChannelList(false);
    ASSERT_THAT(ItemsOf(PL(s)), ElementsAre("013.9 Rock", "014.Fourteen"));
    PL(s).SetValue(0);
    if (c.emptied) PL(s).Clear();
    s->ShowPL = c.showList;
    Command("xmminus1", s);
    EXPECT_THAT(radio().XMFavs, ElementsAreArray(c.after));
  }
}

// ---- Entry 0 naming no list ----

TEST_F(FavouriteListsTest, AnEntryZeroNamingNoListShowsTheLineupAndChangesNothing) {
  // The values cover a number above the last list, a text, a negative and a fraction. "1.5" is not
  // rounded here, unlike an argument of the xmfav word.
  for (const char* entry0 : {"7", "abc", "-2", "1.5"}) {
    SCOPED_TRACE(entry0);
    radio().XMChannels = {ChannelInfo{}};
    for (int n = 1; n <= 30; ++n) radio().XMChannels.push_back(ChannelInfo{static_cast<int16_t>(n), "C", "", "", ""});
    const std::vector<std::string> favs = {entry0, "A,005", "B,012"};
    radio().XMFavs = favs;
    // XM is the source and channel 5 is tuned, so "next" would have a list to step through if
    // entry 0 were taken for list 1.
    radio().XMIsActive = true;
    radio().XMCurrentTunedChannel = 5;
    ScreenHandle s = Service("xm.skin");
    XMFillChannelList(true);
    EXPECT_EQ(ItemsOf(PL(s)).size(), 30u);
    Command("xmdellist", s);
    XMAddFavorite(7, 0);
    XMRemoveFavorite(5);
    Command("next", s);
    EXPECT_THAT(radio().XMFavs, ElementsAreArray(favs));
    // The cycling word is the way out: from an entry that names no list it goes to "0", the whole
    // line-up, and the lists themselves stay.
    Command("xmfav", s);
    EXPECT_EQ(radio().XMFavs[0], "0");
  }
}

// ---- Stepping ----

class FavouriteSteppingTest : public FavouriteListsTest {
 protected:
  void SetUp() override {
    FavouriteListsTest::SetUp();
    XMPowerON();
    RunFor(150ms);
    ASSERT_TRUE(XMRadio() && XMRadio()->IsPowered());
    // Set only after the power-on time has run, so channels the receiver delivered by then are
    // replaced and the table holds just these three.
    Lineup(false, {5, 12, 47});
    radio().XMIsActive = true;
    screen = Service("xm.skin");
  }
  // The receiver calls one "next" or "prev" makes.
  std::vector<std::string> StepCalls(const char* word, int32_t current, std::vector<std::string> favs) {
    radio().XMCurrentTunedChannel = current;
    radio().XMFavs = std::move(favs);
    // Calls from power-on or from an earlier step are dropped, so the result holds only what this
    // word caused.
    XM().ClearCalls();
    ClearLog();
    Command(word, screen);
    return {XM().Calls().begin(), XM().Calls().end()};
  }
  ScreenHandle screen;
};

TEST_F(FavouriteSteppingTest, NextAndPrevStepThroughTheSelectedListWrappingAtTheEnds) {
  struct Case {
    const char* word;
    int32_t current;
    std::vector<std::string> calls;
  };
  // The list holds 5 and 12. From 5 "next" gives 12 and from 12 it wraps to 5. A current channel
  // outside the list, such as 1, goes to the first field for both words, and 0 as the current
  // channel tunes nothing.
  const Case cases[] = {
      {"next", 1, {"Tune 5"}},   {"prev", 1, {"Tune 5"}},    {"next", 5, {"Tune 12"}},
      {"next", 12, {"Tune 5"}},  {"prev", 5, {"Tune 12"}},   {"prev", 12, {"Tune 5"}},
      {"next", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " from " + std::to_string(c.current));
    EXPECT_THAT(StepCalls(c.word, c.current, {"1", "Rock,005,012"}), ElementsAreArray(c.calls));
  }
  // With the whole line-up selected the step is left to the receiver, which gets its own up or
  // down call instead of a tune.
  EXPECT_THAT(StepCalls("next", 5, {"0", "Rock,005,012"}), ElementsAre("ChannelUp"));
  EXPECT_THAT(StepCalls("prev", 5, {"0", "Rock,005,012"}), ElementsAre("ChannelDown"));
  // StepCalls sets the channel and the lists but not this flag, so it stays false for the step
  // below.
  radio().XMIsActive = false;
  EXPECT_THAT(StepCalls("next", 5, {"1", "Rock,005,012"}), IsEmpty()) << "XM is not the source";
}

TEST_F(FavouriteSteppingTest, FieldsNamingNoChannelAreLoggedOnceAndPassedOver) {
  // The line-up lacks 77, so the step from 5 logs that field and goes on to 12. The message
  // carries the number of the list, not the channel.
  EXPECT_THAT(StepCalls("next", 5, {"1", "Rock,005,077,012"}), ElementsAre("Tune 12"));
  EXPECT_THAT(LogStarting("XM---> Invalid"), ElementsAre("XM---> Invalid Fav in list #: 1"));

  // Both fields of list 2 are tried once and logged, two lines in all, and the search then ends
  // without tuning.
  EXPECT_THAT(StepCalls("next", 9, {"2", "A", "Gone,077,088"}), IsEmpty()) << "no field names a channel: no tune";
  EXPECT_THAT(LogStarting("XM---> Invalid"),
              ElementsAre("XM---> Invalid Fav in list #: 2", "XM---> Invalid Fav in list #: 2"));

  EXPECT_THAT(StepCalls("prev", 9, {"1", "Empty"}), IsEmpty()) << "a list without channels";
  EXPECT_THAT(LogStarting("XM---> Invalid"), IsEmpty());
}

// ---- The keyboard ----

class FavouriteKeyboardTest : public KeyboardEnterWordTest {
 protected:
  void SetUp() override {
    KeyboardEnterWordTest::SetUp();
    InstallRadio();
    app().shell.screenlimit = 0;
    // Error messages are swallowed; these tests judge by the stored lists alone.
    app().draw.Dimmer.OnErrorScr = [](const ErrorScrCall&) {};
  }
  void Command(const std::string& command, ScreenHandle screen) { Run("\"" + command + "\"", screen); }
};

TEST_F(FavouriteKeyboardTest, ATypedNameKeepsNoCommaAndReadsBackWholeAfterAPowerCycle) {
  app().radio.XMFavs = {"0", "Jazz,005"};
  Enter("xmnewlist", "Rock, Pop");
  // The comma becomes a space, because a comma would end the name and turn "Pop" into a channel
  // field. With the space already typed that makes two. Entry 0 becomes "2": a new list is
  // selected at once.
  EXPECT_THAT(app().radio.XMFavs, ElementsAre("2", "Jazz,005", "Rock  Pop"));
  // Carriage return and line feed each become one space, so the name stays on one line.
  Enter("xmnewlist", "Two\r\nLines");
  EXPECT_THAT(app().radio.XMFavs, ElementsAre("3", "Jazz,005", "Rock  Pop", "Two  Lines"));
  XMSaveOut();
  // The lists are wiped between saving and loading, so what is compared next can only have come
  // from the saved data.
  app().radio.XMFavs = {"0"};
  XMLoadIn();
  EXPECT_THAT(app().radio.XMFavs, ElementsAre("3", "Jazz,005", "Rock  Pop", "Two  Lines"));
}

TEST_F(FavouriteKeyboardTest, TheNumberPadAddsOnlyChannelsInItsRange) {
  struct Case {
    const char* target;
    const char* typed;
    bool added;
  };
  // The ends of the range are tried from both sides: XM takes 254 but not 255 or 0, Sirius 224 but
  // not 225. Text that is no plain number in range, such as "1e9", adds nothing.
  const Case cases[] = {
      {"xmadd1", "0", false},   {"xmadd1", "255", false}, {"xmadd1", "254", true}, {"xmadd1", "abc", false},
      {"xmadd1", "1e9", false}, {"sradd1", "224", true},  {"sradd1", "225", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + c.typed);
    const bool sirius = c.target[0] == 's';
    std::vector<ChannelInfo>& table = sirius ? app().radio.SRChannels : app().radio.XMChannels;
    table = {ChannelInfo{}};
    // The refused numbers 0, 225 and 255 are in the line-up, so the range itself must turn them
    // away and not a missing channel.
    for (int16_t n : {int16_t{0}, int16_t{224}, int16_t{254}, int16_t{255}, int16_t{225}})
      table.push_back(ChannelInfo{n, "C", "", "", ""});
    std::vector<std::string>& favs = sirius ? app().radio.SRFavs : app().radio.XMFavs;
    favs = {"1", "L"};
    Enter(c.target, c.typed);
    // Any change to the list's line counts as added; the line is printed on failure to show what
    // went in.
    EXPECT_EQ(favs[1] != "L", c.added) << favs[1];
  }
}

TEST_F(FavouriteKeyboardTest, XmaddOneWithTheWholeLineupAddsThePlaylistsChannelToTheChosenList) {
  app().radio.XMChannels = {ChannelInfo{}, ChannelInfo{12, "Twelve", "", "", ""}};
  app().radio.XMFavs = {"0", "A", "B,047"};
  std::string cmd = "xmadd1";
  bool repeat = false;
  // The command text is passed by reference and rewritten: with "0" selected there is no list to
  // add to, so the word turns into the command that opens the chooser.
  ExecSimpleCommand(cmd, calling, repeat);
  EXPECT_EQ(cmd, "menu;xmfavlist.skin");
  // The chooser opens over the calling screen in place of the keyboard.
  ScreenHandle chooser = AddScreen("xmfavlist.skin");
  // The top history entry is replaced, not covered, so that the chooser sits directly above the
  // calling screen.
  cs().History.Pop();
  cs().History.Push("xmfavlist.skin", "menu;xmfavlist.skin");
  TouchList& pl = calling->Window().Add<TouchList>("PL", 0);
  calling->PL = &pl;
  calling->ShowPL = true;
  pl.AddItem("012.Twelve");
  // The channel to add is the one in this selected row of the calling screen, 012.
  pl.SetValue(0);
  TouchList& dl = chooser->Window().Add<TouchList>("DL", 0);
  chooser->DL = &dl;
  chooser->ShowDL = true;
  app().screen.CurScreen = "xmfavlist.skin";
  XMShowFavLists();
  // Must follow the filling of the chooser. Its rows are "A" and "B" counted from 0, so row 1 is
  // list 2.
  dl.SetValue(1);
  Command("select", chooser);
  // Channel 12 goes in before 047, keeping the fields sorted, and entry 0 stays "0": choosing a
  // list to add to does not select it.
  EXPECT_THAT(app().radio.XMFavs, ElementsAre("0", "A", "B,012,047"));
}

}  // namespace satellitefavourites
}  // namespace dw::test
