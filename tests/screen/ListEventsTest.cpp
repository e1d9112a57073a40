// What a screen does with each event of its four lists: the idle reason,
// the event or command raised, the wheel, and the play list's single tap,
// tuning and playing; the browser list's file or folder event and
// activation; the phone list's entry and number labels; flicks.
#include <gmock/gmock.h>

#include <cstring>
#include <map>

#include "command/InvalidCommand.h"
#include "screen/ListEventFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Puts lists with known rows on a shown screen, delivers event tags such as "CLCK2" through each
// list's Events, and compares the ordered record of what the handlers did. Calls() hands that
// record out and empties it, so a test takes it once per step and keeps the result if it needs it
// again. The record, the log, the command queue, the wheel and the settings in app() outlive a
// loop round, which is why the table-driven tests call Forget() and set the relevant state again
// before delivering a tag. A tag names a row, but several handlers use the selected row instead,
// so many tests make the two differ.
class ListEvents : public ListEventTest {
 protected:
  // The base SetUp has to come first: it installs the recording hooks and the wheel, and the lists
  // filled here belong to the screen it shows.
  void SetUp() override {
    ListEventTest::SetUp();
    // Lists of different lengths, each with row 2 selected, so the wheel
    // shows whose Max it took.
    Fill(PL(), {"LSTone", "LSTtwo", "LSTthree", "LSTfour"});
    // Fill takes the first three characters as the row type and the rest as the value: "DIR.." is
    // a folder row with the value "..". Row 2 is a song here, so the tap in the big table raises
    // the file event.
    Fill(DL(), {"DIR..", "DIRb", "SNGa.mp3", "SNGc.mp3", "SNGd.mp3"});
    Fill(PB(), {"LSTp0", "LSTp1", "LSTp2", "LSTp3", "LSTp4", "LSTp5"});
    Fill(CL(), {"LSTc0", "LSTc1", "LSTc2", "LSTc3", "LSTc4", "LSTc5", "LSTc6"});
    // Row 2 is also the number in the tags below and the value the wheel must show once it is
    // linked to a list.
    for (TouchList* l : {&PL(), &DL(), &PB(), &CL()}) l->SetValue(2);
  }
  // The form in which the record shows a text handed to Exec: the quoted text, then the repeat
  // flag, which is False for a raised event.
  static std::string Raised(const std::string& event) { return "\"" + event + "\", False"; }
};

// Four lists times six tags. Besides the recorded calls, each round checks the idle count, the
// command queue and the wheel, so an unwanted side effect fails as well as a missing one.
TEST_F(ListEvents, EachOfTheTwentyFourCellsDoesExactlyItsWork) {
  s().AppName = "nav";
  // Two of the five numbers are set. The other labels must still be written, with empty text, or
  // they would keep showing the number of the entry selected before.
  app().phone.ContactPhoneHome = "111";
  app().phone.ContactPhoneMobil = "333";
  const std::vector<std::string> numbers = {"label number_home_rozed=111", "label number_work_rozed=",
                                            "label number_mobil_rozed=333", "label number_fax_rozed=",
                                            "label number_other_rozed="};
  // The entry is selected before the labels are written, because the labels show the numbers of
  // the entry just chosen.
  std::vector<std::string> pbClick = {"idle PB_Click", "phone 2"};
  pbClick.insert(pbClick.end(), numbers.begin(), numbers.end());
  struct Case {
    const char* list;
    const char* tag;
    std::vector<std::string> calls;
    const char* wheelList;  // the list CurrControl names afterwards, "" for none
    std::vector<std::string> queued;
  };
  // The cells are deliberately uneven. SCLK makes no idle call, SCRL makes one for DL and CL but
  // not for PL and PB, and "behind nav" comes only from clicks and double clicks on PL and DL. The
  // DL flick queues a word where the other three raise an event.
  const Case cases[] = {
      {"PL", "MDWN2", {"idle PL_MouseDown", Raised("ONPLCLICK")}, "", {}},
      {"PL", "CLCK2", {"idle PL_Click", "behind nav"}, "PL", {}},
      {"PL", "DBCK2", {"idle PL_DBLClick", "behind nav", "play 2"}, "PL", {}},
      {"PL", "SCLK2", {Raised("ONPLSELCLICK")}, "", {}},
      {"PL", "SCRL", {}, "", {}},
      {"PL", "FLCK+", {"idle PL_Flick", Raised("ONPLFLICKR")}, "", {}},
      {"DL", "MDWN2", {"idle DL_MouseDown", Raised("ONFILECLICK")}, "", {}},
      {"DL", "CLCK2", {"idle DL_Click", "behind nav"}, "DL", {}},
      {"DL", "DBCK2", {"idle DL_DBLClick", "behind nav"}, "", {}},
      {"DL", "SCLK2", {Raised("ONDLSELCLICK")}, "", {}},
      {"DL", "SCRL", {"idle DL_Scrolled"}, "", {}},
      {"DL", "FLCK+", {"idle DL_Flick"}, "", {"\"BROWSE\""}},
      {"PB", "MDWN2", {"idle PB_MouseDown", Raised("ONPBCLICK")}, "", {}},
      {"PB", "CLCK2", pbClick, "", {}},
      {"PB", "DBCK2", {"idle PB_DBLClick", Raised("ONPBDBLCLICK")}, "", {}},
      {"PB", "SCLK2", {}, "", {}},
      {"PB", "SCRL", {}, "", {}},
      {"PB", "FLCK+", {"idle PB_Flick", Raised("ONPBFLICKR")}, "", {}},
      {"CL", "MDWN2", {"idle CL_MouseDown", Raised("ONCLCLICK")}, "", {}},
      {"CL", "CLCK2", {"idle CL_Click"}, "CL", {}},
      {"CL", "DBCK2", {"idle CL_DBLClick", Raised("ONCLDBLCLICK")}, "", {}},
      {"CL", "SCLK2", {Raised("ONCLSELCLICK")}, "", {}},
      {"CL", "SCRL", {"idle CL_Scrolled"}, "", {}},
      {"CL", "FLCK+", {"idle CL_Flick", Raised("ONCLFLICKR")}, "", {}},
  };
  std::map<std::string, TouchList*> lists = {{"PL", &PL()}, {"DL", &DL()}, {"PB", &PB()}, {"CL", &CL()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + c.tag);
    Forget();
    // The DL flick leaves "BROWSE" in the queue. Raising an event also runs what waits there, so
    // without this the next case would record a call that is not its own.
    app().command.CommandQueue.Clear();
    s().CurrControl = nullptr;
    // No list here can supply 100 or 50: their last rows are 3, 4, 5 and 6. A wheel that still has
    // a Max of 100 was therefore not linked.
    wheel->SetMax(100);
    wheel->SetValue(50);
    // Before the idle point any idle call sets the count back to 0.
    s().IDLESet = 100;
    s().IDLECount = 5;

    Tag(*lists[c.list], c.tag);
    const std::vector<std::string> got = Calls();
    EXPECT_EQ(got, c.calls);
    // Whether the count must fall to 0 is read from the record itself: a cell whose first call is
    // an idle call resets it, and the others, such as SCLK, must leave it at 5.
    const bool idled = !got.empty() && got.front().starts_with("idle ");
    EXPECT_EQ(s().IDLECount, idled ? 0 : 5);
    std::vector<std::string> queued;
    for (size_t i = 0; i < app().command.CommandQueue.Count(); ++i) queued.push_back(app().command.CommandQueue.Item(i));
    EXPECT_EQ(queued, c.queued);
    // An empty name means the event must leave both CurrControl and the wheel alone.
    if (*c.wheelList) {
      TouchList* linked = lists[c.wheelList];
      EXPECT_EQ(s().CurrControl, linked);
      EXPECT_EQ(wheel->Max(), linked->Max());
      EXPECT_EQ(wheel->Value(), 2);
    } else {
      EXPECT_EQ(s().CurrControl, nullptr);
      EXPECT_EQ(wheel->Max(), 100);
    }
  }
}

// Events can still be delivered from a copy of the handlers after the screen is gone, so the
// handlers have to notice the unloading themselves.
TEST_F(ListEvents, AnUnloadedScreensListsReachNoHandler) {
  ScreenHandle other = AddScreen("other.skin");
  Fill(*other->PL, {"LSTa", "LSTb"});
  // Taken by value while the screen is loaded, since the list can't be asked for its handlers
  // after the unloading.
  const TouchListEvents events = other->PL->Events;
  Forget();
  // The same handlers are first seen to work, so the silence further down can only come from the
  // unloading.
  RaiseEventTag("MDWN1", events);
  EXPECT_THAT(Calls(), ElementsAre("idle PL_MouseDown", Raised("ONPLCLICK")));
  ASSERT_TRUE(UnloadScreen(other));
  for (const char* tag : {"MDWN1", "CLCK1", "DBCK1", "SCLK1", "SCRL", "FLCK-"}) RaiseEventTag(tag, events);
  EXPECT_THAT(Calls(), IsEmpty());
}

// An activation by single tap sits between the idle call and ONPLCLICK, and passes through
// PL_DBLClick, which is why that idle reason appears for a mere tap.
TEST_F(ListEvents, ASingleTapPlaysTheRowOnlyWhenTheActiveSourcesSettingAsks) {
  Fill(PL(), {"LST025 Jazz", "LST030 Rock", "LST040 Talk"});
  // The selected row is 0 while the tag names row 2. The player gets the named row, "play 2", but
  // the satellite tuners read the selected one, "025 Jazz", and tune 25.
  PL().SetValue(0);
  struct Case {
    const char* name;
    bool xm, sr, radio, video;
    bool audioOn, xmOn, srOn;
    std::vector<std::string> calls;
  };
  const std::string down = "idle PL_MouseDown", act = "idle PL_DBLClick", ev = Raised("ONPLCLICK");
  // The active source decides which setting counts, and XM is asked before Sirius: with both
  // active and only the Sirius setting on, nothing is tuned. Radio and video ignore the audio
  // setting, so it is on in both of their cases.
  const Case cases[] = {
      {"audio", false, false, false, false, true, false, false, {down, act, "play 2", ev}},
      {"audio setting off", false, false, false, false, false, true, true, {down, ev}},
      {"xm without its setting", true, false, false, false, true, false, true, {down, ev}},
      {"xm with its setting", true, false, false, false, false, true, false, {down, act, "xm 25", ev}},
      {"xm before sirius", true, true, false, false, false, false, true, {down, ev}},
      {"sirius with its setting", false, true, false, false, false, false, true, {down, act, "sr 25", ev}},
      {"radio", false, false, true, false, true, false, false, {down, ev}},
      {"video", false, false, false, true, true, false, false, {down, ev}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each flag is written in each round, because app() keeps the values of the case before.
    app().radio.XMIsActive = c.xm;
    app().radio.SRIsActive = c.sr;
    app().radio.RadioIsActive = c.radio;
    app().touchlist.VideoIsActive = c.video;
    app().shell.singleclickaudio = c.audioOn;
    app().shell.singleclickxm = c.xmOn;
    app().shell.singleclicksr = c.srOn;
    Forget();
    Tag(PL(), "MDWN2");
    EXPECT_EQ(Calls(), c.calls);
  }
}

// The double click activates the row, and the tap that follows activates it again under the
// single-tap setting. The order of the two tags matters: ONPLCLICK belongs to the second and so
// ends the record.
TEST_F(ListEvents, ADoubleTapUnderTheSingleTapRuleActivatesTheRowTwiceThenRaisesTheTap) {
  app().shell.singleclickaudio = true;
  Forget();
  Tag(PL(), "DBCK1");
  Tag(PL(), "MDWN1");
  EXPECT_THAT(Calls(), ElementsAre("idle PL_DBLClick", "play 1", "idle PL_MouseDown", "idle PL_DBLClick", "play 1",
                                   Raised("ONPLCLICK")));
}

// The list has rows 0 to 3, so 9 and -1 miss it on either side. Both are tried while a player
// exists; otherwise the missing player alone would explain the silence.
TEST_F(ListEvents, WithoutAPlayerOrWithARowOutsideTheListNothingIsPlayed) {
  Forget();
  Tag(PL(), "DBCK9");
  Tag(PL(), "DBCK-1");
  app().player.Player.reset();
  Tag(PL(), "DBCK1");
  EXPECT_THAT(Calls(), ElementsAre("idle PL_DBLClick", "idle PL_DBLClick", "idle PL_DBLClick"));
  // The wheel is linked to the list even when nothing could be played.
  EXPECT_EQ(s().CurrControl, &PL());
}

// Presets are read one place further on than the row: row 0 tunes PlaylistPaths[1], "8750". Row 2
// therefore meets the text that is no number, and row 3 would need index 4, one past the end; both
// must tune nothing.
TEST_F(ListEvents, TheRadioTunesThePresetAfterTheSelectedRow) {
  app().radio.RadioIsActive = true;
  app().player.PlaylistPaths = {"", "8750", "9010", "not a number"};
  struct Case {
    const char* name;
    int32_t row;
    bool pty, search;
    const char* tag;
    std::vector<std::string> calls;
  };
  // A preset search blocks the tap but not the double tap. Programme types block tuning in both,
  // and the double tap then falls through to the player. None of the tunings is forced, or the
  // record would end in " forced".
  const Case cases[] = {
      {"tap", 0, false, false, "CLCK0", {"idle PL_Click", "tune 8750"}},
      {"tap on row 1", 1, false, false, "CLCK1", {"idle PL_Click", "tune 9010"}},
      {"tap during a preset search", 0, false, true, "CLCK0", {"idle PL_Click"}},
      {"double tap during a preset search", 0, false, true, "DBCK0", {"idle PL_DBLClick", "tune 8750"}},
      {"programme types shown", 0, true, false, "CLCK0", {"idle PL_Click"}},
      // With programme types shown the row goes to the player instead.
      {"double tap with programme types", 0, true, false, "DBCK0", {"idle PL_DBLClick", "play 0"}},
      {"a preset that is no number", 2, false, false, "CLCK2", {"idle PL_Click"}},
      {"no preset after the last row", 3, false, false, "CLCK3", {"idle PL_Click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PL().SetValue(c.row);
    app().radio.RDSPTY = c.pty;
    app().command.PresetSearch = c.search;
    Forget();
    Tag(PL(), c.tag);
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(ListEvents, SatelliteDoubleTapsTuneTheChannelAtTheStartOfTheRow) {
  // The channel comes from the first three characters of the row: "99999 Wide" gives 999, "7"
  // gives 7 and "abc" gives 0. Three digits also keep the number within the int16_t that the
  // tuning hooks take.
  Fill(PL(), {"LST025 Jazz", "LSTabc", "LST7", "LST99999 Wide"});
  struct Case {
    bool xm;
    int32_t row;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {true, 0, {"idle PL_DBLClick", "xm 25"}}, {false, 0, {"idle PL_DBLClick", "sr 25"}},
      {true, 2, {"idle PL_DBLClick", "xm 7"}},  {true, 1, {"idle PL_DBLClick", "xm 0"}},
      {true, 3, {"idle PL_DBLClick", "xm 999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    app().radio.XMIsActive = c.xm;
    // Exactly one of the two sources is active, so the hook that answers shows which one was
    // chosen.
    app().radio.SRIsActive = !c.xm;
    PL().SetValue(c.row);
    Forget();
    // The tuned row is the selected one, whatever row the event names.
    Tag(PL(), "DBCK3");
    EXPECT_EQ(Calls(), c.calls);
  }
}

// Whether the tap raises a file or a folder event depends on the type of the selected row. On the
// launcher, the skin browser and the map browser it makes the idle call and raises neither.
TEST_F(ListEvents, TheBrowserTapRaisesTheEventOfTheSelectedRowNotOfTheTouchedOne) {
  struct Case {
    const char* screen;
    int32_t selected;
    std::vector<std::string> calls;
  };
  const std::string down = "idle DL_MouseDown";
  const Case cases[] = {
      {"audio_browser.skin", 2, {down, Raised("ONFILECLICK")}},
      {"audio_browser.skin", 1, {down, Raised("ONDIRCLICK")}},
      {"audio_browser.skin", 0, {down, Raised("ONDIRCLICK")}},
      {"launch.skin", 2, {down}},
      {"skin_browser.skin", 1, {down}},
      {"mappoint_map_browser.skin", 2, {down}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " row " + std::to_string(c.selected));
    s().Tag = c.screen;
    DL().SetValue(c.selected);
    Forget();
    // The touched row is always of the other kind than the selected one: a folder when the song is
    // selected, the song when a folder is. A handler that looked at the touched row would raise
    // the wrong event.
    Tag(DL(), c.selected == 2 ? "MDWN1" : "MDWN2");
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(ListEvents, OnThePlugInScreenAFolderRowNamesThePlugIn) {
  s().Tag = "pluginmgr.skin";
  auto& variables = app().shell.Variables;
  variables.Set("dlpluginname", "old");
  // The part before the line feed is the row's value and the part after it its display text. The
  // variable has to receive "weather", not "Weather reports".
  Fill(DL(), {"DIRweather\nWeather reports", "SNGsong.mp3"});
  // The song row goes first, while the variable still holds "old", so that a wrong write would
  // show.
  DL().SetValue(1);
  Tag(DL(), "MDWN1");
  EXPECT_EQ(variables.Get("dlpluginname").value_or("?"), "old");
  DL().SetValue(0);
  Tag(DL(), "MDWN0");
  EXPECT_EQ(variables.Get("dlpluginname").value_or("?"), "weather");
  // Elsewhere a folder row leaves the name alone.
  s().Tag = "audio_browser.skin";
  Fill(DL(), {"DIRother"});
  Tag(DL(), "MDWN0");
  EXPECT_EQ(variables.Get("dlpluginname").value_or("?"), "weather");
}

// Double clicks on a browser list that shows a real folder, so that opening a folder row can be
// seen in the list's path.
class BrowserActivation : public ListEvents {
 protected:
  // The files are written and the filter is set before SetPath, because the rows that Select looks
  // for come from that listing and not from the rows ListEvents filled in.
  void SetUp() override {
    ListEvents::SetUp();
    files.Write("music/b/x.mp3", "x");
    files.Write("music/a.mp3", "x");
    DL().FileTypes = "mp3";
    DL().ShowDirs = true;
    DL().SetPath(files.Path() + "music/");
    // Both names are set together, but the test below changes CurScreen alone: the double click
    // goes by that, while the browser tap goes by the form's Tag.
    s().Tag = app().screen.CurScreen = "audio_browser.skin";
  }
  void Select(const std::string& value) {
    for (int32_t i = 0; i <= DL().Max(); ++i)
      if (DL().GetItem(i) == value) return DL().SetValue(i);
    // FAIL leaves only this function. The calling test runs on with the old selection, so later
    // failures in the same case may follow from this one.
    FAIL() << "no row " << value;
  }
  TempDir files;
};

TEST_F(BrowserActivation, ByScreenAndRow) {
  struct Case {
    const char* name;
    const char* current;
    bool showDirs;
    const char* row;
    std::vector<std::string> calls;
    bool opened;   // the list moved into b/
    bool linked;   // CurrControl is the browser list
  };
  const std::string idle = "idle DL_DBLClick";
  // Two screens turn the row into a command of their own, even for a folder, and leave the wheel
  // alone. Elsewhere a song raises "select" and a folder is opened without a command, and both
  // link the wheel. With folders hidden, a folder row does nothing beyond the idle call.
  const Case cases[] = {
      {"skin browser", "skin_browser.skin", true, "b", {idle, Raised("select")}, false, false},
      {"launcher", "launch.skin", true, "b", {idle, Raised("launch")}, false, false},
      {"no folders shown", "audio_browser.skin", false, "b", {idle}, false, false},
      {"a song", "audio_browser.skin", true, "A.mp3", {idle, Raised("select")}, false, true},
      {"a folder", "audio_browser.skin", true, "b", {idle}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the move into b/ that a case may have made. ShowDirs still has the value of the case
    // before at this point and changes only afterwards, so row b can be selected in the case that
    // hides folders.
    DL().SetPath(files.Path() + "music/");
    DL().ShowDirs = c.showDirs;
    Select(c.row);
    app().screen.CurScreen = c.current;
    s().CurrControl = nullptr;
    Forget();
    s().DL_DBLClick(-1);  // the row is the selected one; the index is not used
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(DL().path(), files.Path() + (c.opened ? "music/b/" : "music/"));
    EXPECT_EQ(s().CurrControl, c.linked ? &DL() : nullptr);
    // Opening a folder changes the rows, so the wheel is compared with the list as it is now and
    // not with fixed numbers.
    if (c.linked) {
      EXPECT_EQ(wheel->Max(), DL().Max());
      EXPECT_EQ(wheel->Value(), DL().Value());
    }
  }
}

// The home and mobile numbers are empty here, the reverse of the big table, so each of the five
// labels is seen with a number in one of the two tests.
TEST_F(ListEvents, APhoneTapSelectsTheEntryAndFillsTheNumberLabelsInOrder) {
  app().phone.ContactPhoneWork = "22";
  app().phone.ContactFax = "44";
  app().phone.ContactPhoneOther = "55";
  Forget();
  Tag(PB(), "CLCK4");
  EXPECT_THAT(Calls(), ElementsAre("idle PB_Click", "phone 4", "label number_home_rozed=", "label number_work_rozed=22",
                                   "label number_mobil_rozed=", "label number_fax_rozed=44",
                                   "label number_other_rozed=55"));
  // Without the label service nothing else is touched; a row outside the
  // list selects nothing.
  app().screen.Services.refresh.SetLabelByTag = nullptr;
  // Row 3 is still selected in the phone, so the missing hook stops only the labels. Row 40 lies
  // beyond the last row, 5, and gets no further than the idle call.
  Tag(PB(), "CLCK3");
  Tag(PB(), "CLCK40");
  EXPECT_THAT(Calls(), ElementsAre("idle PB_Click", "phone 3", "idle PB_Click"));
  EXPECT_EQ(s().CurrControl, nullptr);
}

TEST_F(ListEvents, FlicksRaiseTheirSideAndTheBrowserQueuesBrowseOrBack) {
  // The real end of the chain reports what no word takes.
  cs().Handlers.EndOfChain = EndOfChainCommand;
  struct Case {
    const char* list;
    bool right;
    const char* raised;  // "" for the browser list, which queues instead
    const char* queued;
  };
  const Case cases[] = {
      {"PL", true, "ONPLFLICKR", ""}, {"PL", false, "ONPLFLICKL", ""}, {"PB", true, "ONPBFLICKR", ""},
      {"PB", false, "ONPBFLICKL", ""}, {"CL", true, "ONCLFLICKR", ""}, {"CL", false, "ONCLFLICKL", ""},
      {"DL", true, "", "\"BROWSE\""},  {"DL", false, "", "\"BACK\""},
  };
  std::map<std::string, TouchList*> lists = {{"PL", &PL()}, {"DL", &DL()}, {"PB", &PB()}, {"CL", &CL()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + (c.right ? " right" : " left"));
    Forget();
    auto& queue = app().command.CommandQueue;
    queue.Clear();
    // A command already waiting tells the two kinds of flick apart: raising an event runs it,
    // while queueing a word leaves it in place, ahead of the new word.
    queue.Add("\"waiting\"");
    Tag(*lists[c.list], c.right ? "FLCK+" : "FLCK-");
    const std::vector<std::string> got = Calls();
    // Stops the test before front() is called on an empty vector.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), std::string("idle ") + c.list + "_Flick");
    if (*c.raised) {
      // Raising the event also ran what waited in the queue, behind it.
      ASSERT_GE(got.size(), 3u);
      EXPECT_EQ(got[1], Raised(c.raised));
      EXPECT_EQ(got[2], Raised("waiting"));
      EXPECT_TRUE(queue.Empty());
    } else {
      EXPECT_THAT(got, ElementsAre(got.front()));
      ASSERT_EQ(queue.Count(), 2u);
      EXPECT_EQ(queue.Item(0), "\"waiting\"");
      EXPECT_EQ(queue.Item(1), c.queued);
      Run("");  // the heartbeat drains the queue
    }
    // The list events may find no taker without being reported as unknown commands, so no such
    // line may contain "ON". Forget() cleared the log, so the lines are from this round.
    for (const std::string& line : LogStarting("Command not executed: "))
      EXPECT_THAT(line, Not(HasSubstr("ON"))) << line;
    // The log shows words without their quotes, so those are cut off: "BROWSE" is 8 characters
    // long with them, and substr(1, 6) leaves the bare word.
    if (!*c.raised) {
      // The browser's own words run; only the waiting text is unknown.
      const std::string bare = std::string(c.queued).substr(1, std::strlen(c.queued) - 2);
      EXPECT_THAT(LogStarting("Command not executed: "), ElementsAre("Command not executed: waiting"));
      EXPECT_THAT(LogStarting("Executing: "), ::testing::Contains("Executing: " + bare));
    }
  }
}

}  // namespace
}  // namespace dw::test
