// Reloading the phone lists: which file is read, when the phone program is
// asked and when only the wish is kept, and the list the screen shows filled
// again; through the "reload" word on a running link whose peer reads what
// is asked.
#include "phone/PhoneListReload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "phone/PhoneLinkFixture.h"
#include "phone/PhoneListFiles.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::string ContactBookXml(const std::string& name) {
  return "<?xml version=\"1.0\"?><AddressBook><AddressBookEntry><Name>" + name +
         "</Name></AddressBookEntry></AddressBook>";
}

class PhoneListReloadTest : public PhoneLinkWordsTest {
 protected:
  void SetUp() override {
    PhoneLinkWordsTest::SetUp();
    app().player.ScreenChange.FillPhoneList = [this](int16_t list) { fills.push_back(list); };
    dir.Write("PHONEPB.XML", ContactBookXml("From PHONEPB"));
    dir.Write("SIMPB.XML", ContactBookXml("From SIMPB"));
    dir.Write("CALLS.XML", "<?xml version=\"1.0\"?><AllCalls><Call><name>From CALLS</name></Call></AllCalls>");
    dir.Write("SMS.XML",
              "<?xml version=\"1.0\"?><AllSMS><SMS><Name>From SMS</Name><Type>Inbox</Type></SMS></AllSMS>");
  }

  // The phone screen current, showing list n in its phone list.
  void ShowList(int16_t n, bool phoneBook = true) {
    ScreenHandle screen = AddScreen("rozed.skin");
    screen->CurInList = n;
    screen->ShowPB = phoneBook;
    app().screen.CurScreen = "rozed.skin";
  }

  std::vector<int16_t> fills;
};

// The first record's name of a list, "" when the list holds nothing read.
std::string FirstReloadedName(int16_t list) {
  const PhoneState& p = app().phone;
  switch (list) {
    case 0: return p.IntContactList.empty() ? "" : p.IntContactList[0].Name;
    case 1: return p.PhoneContactList.empty() ? "" : p.PhoneContactList[0].Name;
    case 2: return p.SimContactList.empty() ? "" : p.SimContactList[0].Name;
    case 3: case 4: case 5: case 6: return p.CallList.empty() ? "" : p.CallList[0].name;
    default: return p.SmsInList.empty() ? "" : p.SmsInList[0].name;
  }
}

int32_t ReloadRefreshState(int16_t list) {
  const PhoneState& p = app().phone;
  switch (list) {
    case 0: return p.IntListRefreshState;
    case 1: return p.PhoneBookRefreshState;
    case 2: return p.SimBookRefreshState;
    case 3: case 4: case 5: case 6: return p.CallsRefreshState;
    default: return p.SmsRefreshState;
  }
}

struct ReloadCase {
  const char* name;
  int16_t list;  // shown on the current screen
  // The phone program's state before the word.
  std::function<void(PhoneState&)> setUp;
  std::vector<std::string> bodies;  // asked of the phone program
  std::string read;                 // the list's first name after it
  int32_t refresh;                  // the list's refresh state after it
  std::vector<int16_t> fills;
  friend void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }
};

void PhoneProgramIsReady(PhoneState& p) { p.PhoneInitState = 3; }
void PhoneReadyWithBooks(PhoneState& p) {
  p.PhoneInitState = 3;
  p.PhoneBooksState = 3;
  p.PhoneBookIds = {"ME", "FD"};
}

class ReloadTest : public PhoneListReloadTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTest, ReloadReadsOnceAsksWhenReadyAndThenWaits) {
  const ReloadCase& c = GetParam();
  const int peer = Running();
  ShowList(c.list);
  c.setUp(app().phone);
  RunWord("reload");
  EXPECT_THAT(PeerBodies(peer), ElementsAreArray(c.bodies));
  EXPECT_EQ(FirstReloadedName(c.list), c.read);
  EXPECT_EQ(ReloadRefreshState(c.list), c.refresh);
  EXPECT_THAT(fills, ElementsAreArray(c.fills));
  // Again: the file is not read twice and nothing more is asked.
  for (const char* file : {"INTERNALPB.XML", "PHONEPB.XML", "SIMPB.XML", "CALLS.XML", "SMS.XML"})
    dir.Write(file, "<broken");
  fills.clear();
  RunWord("RELOAD");
  EXPECT_THAT(PeerBodies(peer), IsEmpty());
  EXPECT_EQ(FirstReloadedName(c.list), c.read);
  EXPECT_EQ(ReloadRefreshState(c.list), c.refresh);
  EXPECT_THAT(fills, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReloadTest,
    ::testing::Values(
        // Not ready: the wish is kept and no file is read.
        ReloadCase{"PhoneBookNotReady", 1, [](PhoneState&) {}, {}, "", 1, {}},
        ReloadCase{"SimBookNotReady", 2, [](PhoneState&) {}, {}, "", 1, {}},
        ReloadCase{"CallsNotReady", 4, [](PhoneState&) {}, {}, "", 1, {}},
        // Ready: one read, the request, state 2.
        ReloadCase{"PhoneBook", 1, PhoneReadyWithBooks, {"<RefreshPhoneBook id=\"ME\"/>"}, "From PHONEPB", 2, {1}},
        ReloadCase{"PhoneBookBeforeItsIdIsKnown", 1, PhoneProgramIsReady, {"<GetPhoneBooks/>"}, "From PHONEPB", 1, {1}},
        ReloadCase{"PhoneBookWithoutAnyId",
                   1,
                   [](PhoneState& p) {
                     p.PhoneInitState = 3;
                     p.PhoneBooksState = 3;
                   },
                   {"<RefreshPhoneBook/>"},
                   "From PHONEPB",
                   2,
                   {1}},
        ReloadCase{"SimBook", 2, PhoneProgramIsReady, {"<RefreshPhoneBook id=\"SIM\"/>"}, "From SIMPB", 2, {2}},
        ReloadCase{"Calls",
                   6,
                   PhoneProgramIsReady,
                   {"<RefreshPhoneBook id=\"DC\"/>", "<RefreshPhoneBook id=\"RC\"/>", "<RefreshPhoneBook id=\"MC\"/>"},
                   "From CALLS",
                   2,
                   {6}},
        // A request just sent asks nothing and reads nothing more.
        ReloadCase{"CallsRequested",
                   3,
                   [](PhoneState& p) {
                     p.PhoneInitState = 3;
                     p.CallsRefreshState = 2;
                     p.CallsAskedAt = app().runtime->Loop().Now();
                   },
                   {},
                   "From CALLS",
                   2,
                   {3}},
        // The message lists are not reloaded by the word.
        ReloadCase{"Inbox", 7, PhoneProgramIsReady, {}, "", 0, {}},
        ReloadCase{"Archive", 10, PhoneProgramIsReady, {}, "", 0, {}}),
    [](const ::testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

// The internal book is read at the link's start and never asked of the
// phone; without INTERNALPB.XML the phone's book, once come, is copied in.
struct InternalBookCase {
  const char* name;
  bool fileAfterStart;  // INTERNALPB.XML written after the link started
  bool phoneBookCame;
  int16_t shown;
  std::string read;
  int32_t refresh;
  std::vector<int16_t> fills;
  bool marked;
  friend void PrintTo(const InternalBookCase& c, std::ostream* os) { *os << c.name; }
};

class InternalBookTest : public PhoneListReloadTest, public ::testing::WithParamInterface<InternalBookCase> {};

TEST_P(InternalBookTest, TheInternalBookComesFromItsFileOrFromThePhonesBook) {
  const InternalBookCase& c = GetParam();
  const int peer = Running();
  PhoneState& phone = app().phone;
  ASSERT_FALSE(phone.IntListLoaded) << "no INTERNALPB.XML at the start";
  ASSERT_EQ(phone.IntListRefreshState, 1) << "the start wished for the phone's book";
  if (c.fileAfterStart) dir.Write("INTERNALPB.XML", ContactBookXml("From INTERNALPB"));
  if (c.phoneBookCame) {
    phone.PhoneContactList = {Contact{.Name = "From the phone"}, Contact{.Name = "Second"}};
    phone.PhoneBookLoaded = true;
    phone.PhoneBookRefreshState = 3;
  }
  ShowList(c.shown);
  ReloadPhoneLists(0);
  EXPECT_THAT(PeerBodies(peer), IsEmpty()) << "never asked of the phone";
  EXPECT_EQ(FirstReloadedName(0), c.read);
  EXPECT_EQ(phone.IntListRefreshState, c.refresh);
  EXPECT_THAT(fills, ElementsAreArray(c.fills));
  EXPECT_EQ(PhoneListChanged(0), c.marked);
  EXPECT_EQ(phone.IntListLoaded, !c.read.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InternalBookTest,
    ::testing::Values(InternalBookCase{"ReadFromItsFile", true, true, 0, "From INTERNALPB", 1, {0}, false},
                      InternalBookCase{"CopiedFromThePhone", false, true, 0, "From the phone", 3, {0, 0}, true},
                      InternalBookCase{"CopiedWhileAnotherListShows", false, true, 1, "From the phone", 3, {}, true},
                      InternalBookCase{"WishedUntilThePhonesBookComes", false, false, 0, "", 1, {0}, false}),
    [](const ::testing::TestParamInfo<InternalBookCase>& info) { return std::string(info.param.name); });

// A request the phone program never answers (restarted, or lost on the
// way) does not leave the list dead: 5 s after it, a reload asks again and
// says why; before, it waits for the answer.
struct OverdueCase {
  const char* name;
  int16_t list;
  std::vector<std::string> bodies;
  friend void PrintTo(const OverdueCase& c, std::ostream* os) { *os << c.name; }
};

class OverdueRequestTest : public PhoneListReloadTest, public ::testing::WithParamInterface<OverdueCase> {};

TEST_P(OverdueRequestTest, AnUnansweredRequestIsAskedAgainAfterFiveSeconds) {
  const OverdueCase& c = GetParam();
  const int peer = Running();
  PhoneReadyWithBooks(app().phone);
  ShowList(c.list);
  const auto reload = [&] { c.list >= 7 ? ReloadSms() : ReloadPhoneLists(c.list); };
  reload();
  ASSERT_THAT(PeerBodies(peer), ElementsAreArray(c.bodies));
  platform.Clock().Advance(std::chrono::milliseconds(4900));
  reload();
  EXPECT_THAT(PeerBodies(peer), IsEmpty()) << "the answer may still come";
  EXPECT_THAT(LogTexts("Phone link: no answer"), IsEmpty());
  platform.Clock().Advance(std::chrono::milliseconds(100));
  reload();
  EXPECT_THAT(PeerBodies(peer), ElementsAreArray(c.bodies));
  EXPECT_THAT(LogTexts("Phone link: no answer"), ElementsAre(::testing::StartsWith("Phone link: no answer to the request for the ")));
  EXPECT_EQ(ReloadRefreshState(c.list), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverdueRequestTest,
    ::testing::Values(OverdueCase{"PhoneBook", 1, {"<RefreshPhoneBook id=\"ME\"/>"}},
                      OverdueCase{"SimBook", 2, {"<RefreshPhoneBook id=\"SIM\"/>"}},
                      OverdueCase{"Calls", 5,
                                  {"<RefreshPhoneBook id=\"DC\"/>", "<RefreshPhoneBook id=\"RC\"/>",
                                   "<RefreshPhoneBook id=\"MC\"/>"}},
                      OverdueCase{"Messages", 7, {"<RefreshSMS/>"}}),
    [](const ::testing::TestParamInfo<OverdueCase>& info) { return std::string(info.param.name); });

TEST_F(PhoneListReloadTest, TheCopiedBookIsWrittenAtTheClose) {
  Running();
  PhoneState& phone = app().phone;
  phone.PhoneContactList = {Contact{.Name = "From the phone"}};
  phone.PhoneBookLoaded = true;
  phone.PhoneBookRefreshState = 3;
  RunWord("reload");
  RunWord("close_rozed");
  EXPECT_NE(dir.Read("INTERNALPB.XML").find("<Name>From the phone</Name>"), std::string::npos);
}

TEST_F(PhoneListReloadTest, MessagesAreReadOnceAndAskedForWhenThePhoneIsReady) {
  const int peer = Running();
  ShowList(8);
  ReloadSms();
  EXPECT_EQ(app().phone.SmsRefreshState, 1);
  EXPECT_FALSE(app().phone.SmsLoaded) << "not read before the phone is ready";
  app().phone.PhoneInitState = 3;
  ReloadSms();
  EXPECT_THAT(PeerBodies(peer), ElementsAre("<RefreshSMS/>"));
  EXPECT_EQ(FirstReloadedName(7), "From SMS");
  EXPECT_EQ(app().phone.SmsRefreshState, 2);
  EXPECT_THAT(fills, ElementsAre(8));
  ReloadSms();
  EXPECT_THAT(PeerBodies(peer), IsEmpty());
  // A screen without the phone list is not filled.
  fills.clear();
  app().phone.SmsLoaded = false;
  app().phone.SmsRefreshState = 3;
  ShowList(9, false);
  ReloadSms();
  EXPECT_THAT(PeerBodies(peer), ElementsAre("<RefreshSMS/>"));
  EXPECT_THAT(fills, IsEmpty());
}

}  // namespace
}  // namespace dw::test
