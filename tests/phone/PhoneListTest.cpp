/*
 * Fills the phone list of the current screen from records held in memory and checks what the rows
 * show, which record a row selects and what a selection leaves in the phone state. A typical test
 * stores its records first, then makes a screen with PhoneScreen, calls FillPhoneList and reads
 * Rows(). Contacts keep their stored order, while calls and messages are shown newest first, so
 * row r of n messages is record n - 1 - r. A fill also selects a row, the one remembered for that
 * list in ListRowMemory or else the first, so contact and entry fields change without a separate
 * selection. The last tests step through messages from a detail screen and try list numbers and
 * list lengths at the extremes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/PhoneListFiles.h"
#include "phone/PhoneListFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- Row texts ----

struct CallRowCase {
  const char* what;
  CallEntry call;
  const char* row;
  // Checked apart from the row because the fill writes the resolved name back into the record, and
  // the two can differ: a call without a usable number reads "Unknown" on the row and "|-un-|" in
  // the log.
  const char* storedName;  // the record's name after the fill
};

// The contact's number "+49 30 1234567" has to match the call's "0301234567", so the comparison
// must see through the country code and the spaces. A name that is just a number gives way to the
// contact's name, or stays when no contact has it. The date is shown only beside a time, and a
// date that cannot be parsed, such as "soon", is shown as it stands.
TEST_F(PhoneListTest, CallRowsShowTheResolvedNameAndTheTimeWithTheDate) {
  phone().IntContactList = {Person("Office", "+49 30 1234567")};
  const CallRowCase cases[] = {
      {"time and date", {"Office", "555", "2009/04/20", "12:30", "in"}, "Office (12:30 - 20.04.2009)", "Office"},
      {"a date without a time", {"Office", "555", "2009/04/20", "", "in"}, "Office", "Office"},
      {"name is a known number", {"0301234567", "0301234567", "", "", "in"}, "Office", "Office"},
      {"name is an unknown number", {"0309999999", "0309999999", "", "", "in"}, "0309999999", "0309999999"},
      {"stored as the unknown caption", {"Unknown", "0309999999", "", "", "in"}, "0309999999", "0309999999"},
      {"withheld number", {"Someone", "+", "", "", "in"}, "Unknown", "|-un-|"},
      {"no number", {"", "", "", "", "in"}, "Unknown", "|-un-|"},
      {"a date that reads as none", {"Office", "555", "soon", "12:30", "in"}, "Office (12:30 - soon)", "Office"},
  };
  for (const CallRowCase& c : cases) {
    SCOPED_TRACE(c.what);
    phone().CallList = {c.call};
    PhoneScreen("calls.skin");
    FillPhoneList(phonelist::kAllCalls);
    EXPECT_THAT(Rows(), ElementsAre(c.row));
    EXPECT_EQ(phone().CallList[0].name, c.storedName);
    // The screen is taken down within the loop because the next case adds one under the same name.
    UnloadScreen(CurrentScreenHandle());
  }
}

// Pads to two digits, as the stored dates need: 5 gives "05" and 12 gives "12".
std::string CallDateTwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A call log spans many days: every row shows its own call's date, also in
// a fill of more dates than are kept at hand and with dates too long to
// read; a later fill follows the date setting and a date changed in place.
TEST_F(PhoneListTest, EachCallRowShowsItsOwnDateAndALaterFillFollowsItsChanges) {
  // Built side by side: calls[i] must end up on the row whose text is rows[i], so every push to
  // one has its push to the other.
  std::vector<CallEntry> calls;
  std::vector<std::string> rows;  // oldest first, as stored
  for (int i = 0; i < 100; ++i) {
    // With 100 calls over 45 dates, calls 0, 45 and 90 share day 0, while calls 44 and 89 share
    // day 44. Equal dates therefore lie far apart in the log, and a date text remembered for the
    // wrong call would show up as a wrong row.
    const int day = i % 45;  // 45 dates, most shown on more than one row
    // Each day number gives its own valid date: day 0 is 10 January, day 13 is 11 February and day
    // 44 is 13 September. The day of the month stays within 10 to 13, so it exists in every month.
    const std::string month = CallDateTwoDigits(1 + day % 12), date = CallDateTwoDigits(10 + day / 12);
    calls.push_back({"A", "1", "2009/" + month + "/" + date, "12:30", "in"});
    rows.push_back("A (12:30 - " + date + "." + month + ".2009)");
  }
  // None of these reads as a date, so each must appear on its row unchanged. The last one starts
  // like a real date and still has to be shown whole, not cut down to 20.04.2009.
  for (const char* unread : {"sometime last spring", "soon", "2009/04/20 or so, late"}) {
    calls.push_back({"A", "1", unread, "12:30", "in"});
    rows.push_back(std::string("A (12:30 - ") + unread + ")");
  }
  phone().CallList = calls;
  PhoneScreen("calls.skin");
  FillPhoneList(phonelist::kAllCalls);
  // Compared in reverse since the log is stored oldest first and shown newest first: the last
  // unreadable date is on row 0 and call 0 on the bottom row.
  EXPECT_THAT(Rows(), ::testing::ElementsAreArray(rows.rbegin(), rows.rend()));

  // The format and one stored date change between two fills of the same log. Date texts carried
  // over from the first fill would still read 10.01.2009 here and fail.
  app().shell.dateformat = "yyyy-mm-dd";
  phone().CallList[1].date = "2010/12/31";
  FillPhoneList(phonelist::kAllCalls);
  const std::vector<std::string> shown = Rows();
  ASSERT_EQ(shown.size(), rows.size());
  // The bottom three rows are calls 0, 1 and 2. Call 0 has month 01 and day 10, call 1 is the one
  // edited above, and call 2 has month 03 and day 10.
  EXPECT_EQ(shown[shown.size() - 1], "A (12:30 - 2009-01-10)");
  EXPECT_EQ(shown[shown.size() - 2], "A (12:30 - 2010-12-31)");
  EXPECT_EQ(shown[shown.size() - 3], "A (12:30 - 2009-03-10)");
}

struct SmsRowCase {
  const char* what;
  SmsEntry sms;
  const char* row;
};

// Messages differ from calls in one point: a date without a time is still shown, as "Office
// (20.04.2009)", where a call row would give just the name.
TEST_F(PhoneListTest, SmsRowsShowTheTimeAndTheDateTheyHave) {
  phone().IntContactList = {Person("Office", "+49 30 1234567")};
  const SmsRowCase cases[] = {
      {"both", {"Office", "1", "hello", "2009/04/20", "12:30", "in "}, "Office (12:30 - 20.04.2009)"},
      {"time only", {"Office", "1", "hello", "", "12:30", "in "}, "Office (12:30)"},
      {"date only", {"Office", "1", "hello", "2009/04/20", "", "in "}, "Office (20.04.2009)"},
      {"neither", {"Office", "1", "hello", "", "", "in "}, "Office"},
      {"name is a known number", {"0301234567", "0301234567", "hi", "", "", "in "}, "Office"},
      {"name is an unknown number", {"0309999999", "0309999999", "hi", "", "", "in "}, "0309999999"},
  };
  for (const SmsRowCase& c : cases) {
    SCOPED_TRACE(c.what);
    phone().SmsInList = {c.sms};
    PhoneScreen("sms.skin");
    FillPhoneList(phonelist::kSmsIn);
    EXPECT_THAT(Rows(), ElementsAre(c.row));
    UnloadScreen(CurrentScreenHandle());
  }
}

// A fill marks its list as changed when it has rewritten a name in it, so that the resolved name
// reaches the file. A fill that changes no name must leave the mark alone, or looking at a list
// would cause a write.
TEST_F(PhoneListTest, ResolvedNamesMarkTheirListForTheNextSaveOnly) {
  phone().IntContactList = {Person("Office", "+49 30 1234567")};
  phone().CallList = {{"Office", "555", "", "", "in"}};
  PhoneScreen("calls.skin");
  FillPhoneList(phonelist::kAllCalls);
  EXPECT_FALSE(PhoneListChanged(phonelist::kAllCalls)) << "nothing renamed, nothing to write";
  phone().CallList.push_back({"0301234567", "0301234567", "", "", "in"});
  // This message could be resolved just like the call added above, but it must wait for its own
  // list to be filled: filling the calls neither renames nor marks it.
  phone().SmsOutList = {{"0301234567", "0301234567", "hi", "", "", "out"}};
  FillPhoneList(phonelist::kAllCalls);
  EXPECT_TRUE(PhoneListChanged(phonelist::kAllCalls));
  EXPECT_FALSE(PhoneListChanged(phonelist::kSmsOut));
  FillPhoneList(phonelist::kSmsOut);
  EXPECT_TRUE(PhoneListChanged(phonelist::kSmsOut));
  EXPECT_EQ(phone().SmsOutList[0].name, "Office");
}

TEST_F(PhoneListTest, ALineBreakInANameStaysInsideItsRow) {
  phone().IntContactList = {Person("Ada\nLovelace", "1")};
  PhoneScreen("contacts.skin");
  FillPhoneList(phonelist::kIntContacts);
  // The break is shown as a space, so one contact takes exactly one row and the row numbers still
  // match the record numbers.
  EXPECT_THAT(Rows(), ElementsAre("Ada Lovelace"));
}

// ---- Order and filters ----

TEST_F(PhoneListTest, CallListsShowTheirKindNewestFirst) {
  // The fourth call has an empty kind. It belongs to none of the three kinds and is therefore
  // missing even from the list of all calls, which shows three rows for four records.
  phone().CallList = {{"A", "1", "", "", "in"}, {"B", "2", "", "", "out"}, {"C", "3", "", "", "missed"},
                      {"D", "4", "", "", ""}};
  PhoneScreen("calls.skin");
  FillPhoneList(phonelist::kAllCalls);
  EXPECT_THAT(Rows(), ElementsAre("C", "B", "A"));
  ASSERT_EQ(phoneLists().ShownCalls.size(), 3u);
  // ShownCalls holds the filtered calls in row order, so its first entry is the newest call shown,
  // number 3, and not the first record of CallList.
  EXPECT_EQ(phoneLists().ShownCalls[0].number, "3");
  const std::pair<int16_t, const char*> single[] = {
      {phonelist::kIncomingCalls, "A"}, {phonelist::kDialedCalls, "B"}, {phonelist::kMissedCalls, "C"}};
  for (const auto& [list, row] : single) {
    FillPhoneList(list);
    EXPECT_THAT(Rows(), ElementsAre(row)) << list;
    // The shown calls are replaced at each fill, not added to: the count drops from three to one
    // and stays there.
    EXPECT_EQ(phoneLists().ShownCalls.size(), 1u);
  }
}

TEST_F(PhoneListTest, AnEmptyMessageListShowsNoRowsAnEmptyBookOneEmptyRow) {
  PhoneScreen("rozed.skin");
  FillPhoneList(phonelist::kSmsIn);
  EXPECT_THAT(Rows(), IsEmpty());
  FillPhoneList(phonelist::kIntContacts);
  EXPECT_THAT(Rows(), ElementsAre(""));
  // An empty call list keeps one blank shown call, and row 0 selects it.
  FillPhoneList(phonelist::kAllCalls);
  EXPECT_THAT(Rows(), IsEmpty());
  EXPECT_EQ(phoneLists().ShownCalls.size(), 1u);
  EXPECT_EQ(phone().SelectedEntryIndex, 0);
  // The picture path is made from the selected name, so a blank call leaves nothing between the
  // folder and the extension.
  EXPECT_EQ(app().values.CoverArtPath, "/pics/.jpg");
}

TEST_F(PhoneListTest, SmsListsShowTheNewestMessageFirst) {
  phone().SmsSentList = {{"Old", "1", "a", "", "", "out"}, {"New", "2", "b", "", "", "out"}};
  PhoneScreen("sms.skin");
  FillPhoneList(phonelist::kSmsSent);
  EXPECT_THAT(Rows(), ElementsAre("New", "Old"));
  EXPECT_EQ(phone().PhoneListNo, phonelist::kSmsSent);
}

// ---- Cycling ----

struct CycleCase {
  int16_t from;
  const char* word;
  int16_t to;
};

// The lists form three rings: 0 to 2 are contacts, 3 to 6 calls and 7 to 10 messages. A step past
// the end of a ring returns to its other end, so 6 goes on to 3 and 7 goes back to 10. From -1,
// where no list is shown, the words enter the contacts ring: next gives 0 and prev gives 2.
TEST_F(PhoneListTest, TheCycleStaysInsideTheGroupOfTheShownList) {
  const CycleCase cases[] = {
      {-1, "contactsnext", 0}, {-1, "contactsprev", 2}, {2, "contactsnext", 0}, {0, "contactsprev", 2},
      {1, "contactsnext", 2},  {6, "contactsnext", 3},  {3, "contactsprev", 6}, {4, "contactsnext", 5},
      {10, "contactsnext", 7}, {7, "contactsprev", 10}, {8, "contactsprev", 7},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.word);
    const ScreenHandle s = PhoneScreen("rozed.skin", c.from);
    Word(c.word);
    EXPECT_EQ(s->CurInList, c.to);
    EXPECT_EQ(phoneLists().SelectedListNo, c.to);
    UnloadScreen(s);
  }
}

TEST_F(PhoneListTest, TheCycleLeavesAScreenWithoutAPhoneListAlone) {
  const ScreenHandle s = PhoneScreen("rozed.skin", 4);
  // Without ShowPB the word must change neither the list number nor a label, although 4 would
  // otherwise move on to 5.
  s->ShowPB = false;
  Word("contactsnext");
  EXPECT_EQ(s->CurInList, 4);
  EXPECT_THAT(labels, IsEmpty());
}

TEST_F(PhoneListTest, AListNotLoadedShowsEmptyWithItsTitleOnly) {
  phone().IntContactList = {Person("Ada", "1"), Person("Bob", "2")};
  const ScreenHandle s = PhoneScreen("contacts.skin");
  FillPhoneList(phonelist::kIntContacts);
  // Selecting Bob on row 1 gives the test something to lose: the row must still be remembered for
  // the internal book after the switch, while the contact name must be gone.
  int32_t second = 1;
  SelectPhoneListEntry(second);
  labels.clear();
  phone().SimBookLoaded = false;
  // From list 0 this wraps to the SIM list, whose loaded flag was just cleared. The list number
  // and title move on, but no rows are filled.
  Word("contactsprev");
  EXPECT_EQ(s->CurInList, phonelist::kSimContacts);
  EXPECT_THAT(Rows(), IsEmpty());
  EXPECT_EQ(phone().PhoneListTitle, "SIM");
  EXPECT_THAT(labels, IsEmpty()) << "the title label keeps the list shown before";
  EXPECT_EQ(phoneLists().ListRowMemory[phonelist::kIntContacts], 1);
  EXPECT_EQ(phoneLists().ListRowMemory[phonelist::kSimContacts], 0);
  EXPECT_EQ(phone().ContactName, "") << "a contact list's fill clears the selection first";
}

TEST_F(PhoneListTest, TheFillSetsTheTitleLabelAndHidesTheIcons) {
  const ScreenHandle s = PhoneScreen("sms.skin");
  // Switched on beforehand, so that the check below proves the fill switched it off.
  s->PB->ShowIcons = true;
  FillPhoneList(phonelist::kSmsOut);
  EXPECT_THAT(labels, ElementsAre("inlist_rozed=Outbox"));
  EXPECT_FALSE(s->PB->ShowIcons);
}

// ---- Selection ----

TEST_F(PhoneListTest, ARowOfAMessageListSelectsTheMessageShownThere) {
  // Three messages, so the middle row and the middle record coincide at index 1: highest index 2
  // less row 1. The name and text checks below tell the records apart.
  phone().SmsInList = {{"A", "1", "first", "2009/04/20", "08:00", "in "},
                       {"B", "2", "second", "2009/04/21", "09:00", "in "},
                       {"C", "3", "third", "2009/04/22", "10:00", "in "}};
  phone().IncomingSmsFlag = true;
  PhoneScreen("sms.skin");
  FillPhoneList(phonelist::kSmsIn);
  int32_t row = 1;
  SelectPhoneListEntry(row);
  PhoneState& p = phone();
  EXPECT_EQ(p.SmsIndex, 1);  // highest index 2, row 1
  EXPECT_EQ(p.EntryName, "B");
  EXPECT_EQ(p.EntryNumber, "2");
  EXPECT_EQ(p.EntryText, "second");
  // The entry keeps the stored form of the date; the date format applies to the row text.
  EXPECT_EQ(p.EntryDate, "2009/04/21");
  EXPECT_EQ(p.EntryTime, "09:00");
  // Stored as "in " with a trailing space, but the inbox gives the kind without it. The archive,
  // in contrast, passes on what each record holds.
  EXPECT_EQ(p.EntryKind, "in");
  EXPECT_EQ(p.PhoneListNo, phonelist::kSmsIn);
  EXPECT_EQ(p.SelectedEntryIndex, 1);
  EXPECT_EQ(phoneLists().ListRowMemory[phonelist::kSmsIn], 1);
  EXPECT_FALSE(p.IncomingSmsFlag);
  EXPECT_EQ(app().values.CoverArtPath, "/pics/B.jpg");
}

struct FlagCase {
  int16_t list;
  bool missedCleared;
  bool smsCleared;
};

TEST_F(PhoneListTest, OnlyTheMissedAndTheIncomingListsClearTheirFlags) {
  phone().CallList = {{"A", "1", "", "", "missed"}, {"B", "2", "", "", "in"}, {"C", "3", "", "", "out"}};
  phone().SmsArchiveList = {{"X", "9", "t", "", "", "in "}};
  // Lists 3 and 6 show missed calls and clear that flag, and list 7 clears the message flag. The
  // other five leave both flags set. Filling is enough; no row has to be chosen by hand.
  const FlagCase cases[] = {{3, true, false}, {4, false, false}, {5, false, false}, {6, true, false},
                            {7, false, true}, {8, false, false}, {9, false, false}, {10, false, false}};
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.list);
    phone().MissedCallFlag = phone().IncomingSmsFlag = true;
    PhoneScreen("rozed.skin", c.list);
    FillPhoneList(c.list);
    EXPECT_EQ(phone().MissedCallFlag, !c.missedCleared);
    EXPECT_EQ(phone().IncomingSmsFlag, !c.smsCleared);
    UnloadScreen(CurrentScreenHandle());
  }
  EXPECT_EQ(phone().EntryKind, "in ") << "the archive keeps each message's own kind";
}

TEST_F(PhoneListTest, TheOtherBooksGiveOnlyTheNameAndTheNumbers) {
  Contact full = Person("Ada", "0170");
  full.EMail = "ada@example.org";
  full.City = "London";
  phone().IntContactList = {full};
  phone().PhoneContactList = {full};
  phone().SimContactList = {full};
  // The internal book comes first on purpose of the check: it leaves a city and an address in the
  // phone state, and the two other books must blank them again even though their own records carry
  // both.
  for (int16_t list : {phonelist::kIntContacts, phonelist::kPhoneContacts, phonelist::kSimContacts}) {
    SCOPED_TRACE(list);
    PhoneScreen("contacts.skin", list);
    FillPhoneList(list);
    EXPECT_EQ(phone().ContactName, "Ada");
    EXPECT_EQ(phone().ContactPhoneMobil, "0170");
    EXPECT_EQ(phone().ContactCity, list == phonelist::kIntContacts ? "London" : "");
    EXPECT_EQ(phone().ContactEMail, list == phonelist::kIntContacts ? "ada@example.org" : "");
    EXPECT_EQ(phone().SelectedEntryIndex, 0);
    UnloadScreen(CurrentScreenHandle());
  }
}

TEST_F(PhoneListTest, ACallRowGivesItsCallerAsItWasStored) {
  phone().CallList = {{"|-un-|", "", "", "", "missed"}, {"Ada", "0170", "", "", "in"}};
  // Planted to show that selecting a call clears the numbers of the contact selected before; a
  // call brings just its name and one number.
  phone().ContactPhoneHome = "stale";
  PhoneScreen("calls.skin");
  FillPhoneList(phonelist::kAllCalls);  // row 0: Ada
  EXPECT_EQ(phone().ContactName, "Ada");
  EXPECT_EQ(phone().ContactField, "0170");
  EXPECT_EQ(phone().ContactPhoneHome, "");
  // Row 1 is the older record 0. Its stored "|-un-|" is turned into the caption "Unknown" for the
  // contact name, and its missing number leaves the field empty.
  int32_t row = 1;
  SelectPhoneListEntry(row);
  EXPECT_EQ(phone().ContactName, "Unknown");
  EXPECT_EQ(phone().ContactField, "");
}

TEST_F(PhoneListTest, ARememberedRowIsSelectedAgainOrTheFirstWhenTheListShrank) {
  phone().IntContactList = {Person("A", "1"), Person("B", "2"), Person("C", "3")};
  PhoneScreen("contacts.skin");
  FillPhoneList(phonelist::kIntContacts);
  int32_t row = 2;
  SelectPhoneListEntry(row);
  FillPhoneList(phonelist::kIntContacts);
  EXPECT_EQ(CurrentScreenHandle()->PB->Value(), 2);
  EXPECT_EQ(phone().ContactName, "C");
  // Two contacts are left on rows 0 and 1, so the remembered row 2 no longer exists. The selection
  // falls back to the first row, not to the last one left.
  phone().IntContactList.pop_back();
  FillPhoneList(phonelist::kIntContacts);
  EXPECT_EQ(CurrentScreenHandle()->PB->Value(), 0);
  EXPECT_EQ(phone().ContactName, "A");
}

TEST_F(PhoneListTest, EachChangeOfTheSelectedRowQueuesItsOwnClick) {
  phone().IntContactList = {Person("A", "1"), Person("B", "2"), Person("C", "3"), Person("D", "4")};
  PhoneScreen("contacts.skin");
  FillPhoneList(phonelist::kIntContacts);
  // The list stands on row 3 while the remembered row is 1, and the book then shrinks to rows 0 to
  // 2. The fill has to correct the position twice, to 2 and then to 1, and each move queues a
  // click.
  CurrentScreenHandle()->PB->SetValue(3);
  phoneLists().ListRowMemory[phonelist::kIntContacts] = 1;
  phone().IntContactList.resize(3);
  // Counted after the setup, so clicks queued by the first fill or by SetValue do not enter the
  // comparison.
  const size_t before = Clicks().size();
  FillPhoneList(phonelist::kIntContacts);
  const std::vector<std::string> clicks = Clicks();
  ASSERT_EQ(clicks.size(), before + 2);
  EXPECT_EQ(clicks[before], "CLCK2") << "first back inside the shorter list";
  EXPECT_EQ(clicks[before + 1], "CLCK1") << "then the remembered row";
  // A refill that lands on the same row queues nothing.
  FillPhoneList(phonelist::kIntContacts);
  EXPECT_EQ(Clicks().size(), before + 2);
}

TEST_F(PhoneListTest, ARowBeyondTheListStillClearsAndSetsThePicture) {
  phone().CallList = {{"Ada", "0170", "", "", "missed"}};
  PhoneScreen("calls.skin");
  FillPhoneList(phonelist::kMissedCalls);
  phone().ContactName = "kept";
  phone().ContactPhoneWork = "cleared";
  phone().MissedCallFlag = true;
  // The list has one row, so row 5 has no call behind it. The name stays because no record
  // replaces it, but the other steps of a selection still run: numbers and flag are cleared, the
  // index is stored and the picture path is built from the name kept.
  int32_t row = 5;
  SelectPhoneListEntry(row);
  EXPECT_EQ(phone().ContactName, "kept");
  EXPECT_EQ(phone().ContactPhoneWork, "");
  EXPECT_FALSE(phone().MissedCallFlag);
  EXPECT_EQ(phone().SelectedEntryIndex, 5);
  EXPECT_EQ(app().values.CoverArtPath, "/pics/kept.jpg");
}

// ---- Stepping through the messages on their detail screen ----

class SmsStepTest : public PhoneListTest {
 protected:
  void SetUp() override {
    PhoneListTest::SetUp();
    phone().SmsInList = {{"A", "1", "first", "", "", "in "},
                         {"B", "2", "second", "", "", "in "},
                         {"C", "3", "third", "", "", "in "}};
    PhoneScreen("sms.skin");
    // Must run while the message list's screen is current. It makes the inbox the list being
    // shown, which the stepping words depend on.
    FillPhoneList(phonelist::kSmsIn);
    details = AddPlain("smsindetails.skin");
    Box(details, "", "");
    // From here the detail screen is current, as it would be when the words are pressed. A test
    // that selects a row has to switch back to sms.skin for that moment.
    app().screen.CurScreen = "smsindetails.skin";
  }
  // The word is wrapped in quotes and run with the detail screen as its screen.
  void Press(const char* word) { Exec(std::string("\"") + word + "\"", details); }
  ScreenHandle details;
};

TEST_F(SmsStepTest, TheWordsStepToTheNeighbourAndTheListFollows) {
  int32_t row = 1;  // record 1
  app().screen.CurScreen = "sms.skin";
  SelectPhoneListEntry(row);
  app().screen.CurScreen = "smsindetails.skin";
  // "prev" goes up the list to the newer message, so the record index rises from 1 to 2 while the
  // remembered row falls to 0. The two always add up to 2 for three messages.
  Press("prev");
  EXPECT_EQ(phone().SmsIndex, 2);
  EXPECT_EQ(phone().EntryName, "C");
  EXPECT_EQ(details->txt[0]->Text(), "third");
  EXPECT_EQ(phoneLists().ListRowMemory[phonelist::kSmsIn], 0);
  EXPECT_EQ(app().values.CoverArtPath, "/pics/C.jpg");
  Press("next");
  // "dwnext" works as "next" does: the two presses take the index from 2 to 0 and the row from 0
  // to 2.
  Press("dwnext");
  EXPECT_EQ(phone().SmsIndex, 0);
  EXPECT_EQ(details->txt[0]->Text(), "first");
  EXPECT_EQ(phoneLists().ListRowMemory[phonelist::kSmsIn], 2);
}

TEST_F(SmsStepTest, AtEitherEndNothingChanges) {
  PhoneState& p = phone();
  // Index 2 is the newest message, with nothing before it, and index 0 the oldest, with nothing
  // after it.
  for (const auto& [index, word] : {std::pair{2, "prev"}, std::pair{0, "next"}}) {
    SCOPED_TRACE(word);
    p.SmsIndex = index;
    p.EntryText = "as it was";
    // Three messages have no row 7, so a step that recalculated the row would be bound to
    // overwrite this value.
    phoneLists().ListRowMemory[phonelist::kSmsIn] = 7;
    details->txt[0]->SetText("box");
    Press(word);
    EXPECT_EQ(p.SmsIndex, index);
    EXPECT_EQ(p.EntryText, "as it was");
    EXPECT_EQ(phoneLists().ListRowMemory[phonelist::kSmsIn], 7);
    EXPECT_EQ(details->txt[0]->Text(), "box");
  }
}

TEST_F(SmsStepTest, WithoutAMessageListShownOnlyNextLowersTheIndex) {
  PhoneState& p = phone();
  // With no list shown there is no record to load. "next" still lowers the index from 2 to 1 but
  // leaves the entry text, and "prev" does nothing at all.
  p.PhoneListNo = phonelist::kNone;
  p.SmsIndex = 2;
  p.EntryText = "kept";
  Press("next");
  EXPECT_EQ(p.SmsIndex, 1);
  EXPECT_EQ(p.EntryText, "kept");
  EXPECT_EQ(details->txt[0]->Text(), "");
  Press("prev");
  EXPECT_EQ(p.SmsIndex, 1);
}

// ---- Bad input ----

TEST_F(PhoneListTest, AListNumberOutsideTheElevenShowsNothing) {
  for (int16_t n : {int16_t{99}, int16_t{-7}}) {
    SCOPED_TRACE(n);
    // The number under test is given to the screen, while the fill is called with kNone. It is not
    // corrected to a valid list: it stays in CurInList and SelectedListNo, and both filling and
    // selecting must cope with it.
    const ScreenHandle s = PhoneScreen("rozed.skin", n);
    EXPECT_NO_THROW(FillPhoneList(phonelist::kNone));
    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_EQ(s->CurInList, n);
    EXPECT_EQ(phoneLists().SelectedListNo, n);
    int32_t row = 0;
    EXPECT_NO_THROW(SelectPhoneListEntry(row));
    UnloadScreen(s);
  }
}

TEST_F(PhoneListTest, ALongBookSelectsAnyRowExactly) {
  ContactBook& book = phone().IntContactList;
  book.clear();
  // More rows than a signed 16-bit number can count, whose limit is 32767. Each contact carries
  // its own row number in name and phone number, so being off by one would show.
  for (int i = 0; i < 50000; ++i) book.push_back(Person("Contact " + std::to_string(i), std::to_string(i)));
  PhoneScreen("contacts.skin");
  FillPhoneList(phonelist::kIntContacts);
  TouchList& pb = *CurrentScreenHandle()->PB;
  EXPECT_EQ(pb.Max(), 49999);
  // Puts the list on its last row first, so the 40000 expected below can come only from the row
  // passed in.
  pb.SetValue(49999);
  pb.CenterList();
  int32_t row = 40000;
  SelectPhoneListEntry(row);
  EXPECT_EQ(phone().SelectedEntryIndex, 40000);
  EXPECT_EQ(phone().ContactName, "Contact 40000");
  EXPECT_EQ(phone().ContactPhoneMobil, "40000");
}

TEST_F(PhoneListTest, ALongMessageListSelectsAnyMessageExactly) {
  std::vector<SmsEntry>& inbox = phone().SmsInList;
  inbox.clear();
  for (int i = 0; i < 40000; ++i) inbox.push_back({"N" + std::to_string(i), "1", "text " + std::to_string(i), "", "", "in "});
  PhoneScreen("sms.skin");
  FillPhoneList(phonelist::kSmsIn);
  // The reversal has to be exact past 32767 as well: 39999 less row 39999 is record 0, and 39999
  // less row 0 is record 39999.
  int32_t row = 39999;  // the oldest
  SelectPhoneListEntry(row);
  EXPECT_EQ(phone().SmsIndex, 0);
  EXPECT_EQ(phone().EntryText, "text 0");
  row = 0;
  SelectPhoneListEntry(row);
  EXPECT_EQ(phone().SmsIndex, 39999);
  EXPECT_EQ(phone().EntryText, "text 39999");
}

}  // namespace
}  // namespace dw::test
