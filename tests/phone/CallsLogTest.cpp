// The call log the calls keep, and the name a number is shown with.
#include "phone/CallsLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/PhoneListFiles.h"
#include "phone/state/PhoneStateFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;

// Checks the call log against fixed entries, and the name a number is shown with against three
// contact books. Entries go in through AddCallLogEntry under the limit in maxcalllistentries, and
// the tests read CallList back, oldest first. The lookup tests extend the same fixture with the
// books and put each number in their tables both to LookupNameByNumber and to the index from
// NamesByNumberNow, so the two have to agree. All of it runs through the shared app() state, so
// limit, caption and book order must be set before the call that reads them.
class CallsLogTest : public PhoneStateTest {
 protected:
  void SetUp() override {
    PhoneStateTest::SetUp();
    app().phone.UnknownCallerText = "Unknown";
    // Entries are stamped from this clock, so it is pinned; the stamp test expects 2026/03/07 and
    // 09:05, without the seconds.
    platform.Clock().SetLocal({2026, 3, 7, 9, 5, 30, 0});
  }
  static std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const CallEntry& c : app().phone.CallList) out.push_back(c.name + "/" + c.number + "/" + c.kind);
    return out;
  }
  // The name doubles as the number, so Call("a", "in") reads back from Calls as a/a/in.
  static CallEntry Call(const std::string& name, const std::string& kind) { return {name, name, "", "", kind}; }
};

TEST_F(CallsLogTest, AKindOverItsLimitLosesItsOldestAndTheRestMoveUp) {
  // A setting of 2 keeps three of a kind. The list starts with two in (a, c) and three out (b, d,
  // e), so adding f as out drops b alone, while g as in still has room.
  app().shell.maxcalllistentries = 2;
  app().phone.CallList = {Call("a", "in"), Call("b", "out"), Call("c", "in"), Call("d", "out"), Call("e", "out")};
  AddCallLogEntry("f", "f", "out");
  EXPECT_THAT(Calls(), ElementsAre("a/a/in", "c/c/in", "d/d/out", "e/e/out", "f/f/out"));
  // A kind under its limit grows the list.
  AddCallLogEntry("g", "g", "in");
  EXPECT_THAT(Calls(), ElementsAre("a/a/in", "c/c/in", "d/d/out", "e/e/out", "f/f/out", "g/g/in"));
  EXPECT_TRUE(PhoneListChanged(phonelist::kAllCalls));
}

TEST_F(CallsLogTest, TheLimitKeepsOneMoreThanTheSettingOfEachKind) {
  struct Case {
    int16_t setting;
    size_t kept;
  };
  // The setting is held to 0 through 100 before one is added: -5 counts as 0 and keeps 1, 500
  // counts as 100 and keeps 101.
  for (const Case c : {Case{0, 1}, Case{3, 4}, Case{-5, 1}, Case{500, 101}}) {
    SCOPED_TRACE(c.setting);
    app().shell.maxcalllistentries = c.setting;
    app().phone.CallList.clear();
    for (int i = 0; i < 120; ++i) AddCallLogEntry("n", std::to_string(i), "out");
    ASSERT_EQ(app().phone.CallList.size(), c.kept);
    EXPECT_EQ(app().phone.CallList.back().number, "119");
    // With 4 kept of the numbers 0 to 119, the first one left is 116.
    EXPECT_EQ(app().phone.CallList.front().number, std::to_string(120 - c.kept));
  }
}

TEST_F(CallsLogTest, AnEmptiedListHasItsOneRecordWritten) {
  app().shell.maxcalllistentries = 5;
  EmptyPhoneList(app().phone.CallList);
  AddCallLogEntry("Ada", "0301", "in");
  EXPECT_THAT(Calls(), ElementsAre("Ada/0301/in"));
}

TEST_F(CallsLogTest, TheEntryIsNamedByWhatIsKnownAndStampedWithTheClock) {
  struct Case {
    const char* name;
    const char* number;
    const char* logged;
  };
  app().shell.maxcalllistentries = 100;
  // An empty number or a lone + is logged as |-un-| even when a name is given. The caption gives
  // way to the number only in its exact spelling: unknown in lower case is kept, and so is an
  // empty name.
  for (const Case c : {Case{"Ada", "0301", "Ada"}, Case{"Ada", "", "|-un-|"}, Case{"Ada", "+", "|-un-|"},
                       Case{"Unknown", "0301", "0301"}, Case{"", "0301", ""}, Case{"unknown", "0301", "unknown"}}) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.number);
    AddCallLogEntry(c.name, c.number, "out");
    const CallEntry& e = app().phone.CallList.back();
    EXPECT_EQ(e.name, c.logged);
    EXPECT_EQ(e.number, c.number);
    EXPECT_EQ(e.date, "2026/03/07");
    EXPECT_EQ(e.time, "09:05");
  }
}

// A contact with one number in the field given.
Contact ContactWithNumber(const std::string& name, std::string Contact::*field, const std::string& number) {
  Contact c;
  c.Name = name;
  c.*field = number;
  return c;
}

class NumberLookupTest : public CallsLogTest {
 protected:
  void SetUp() override {
    CallsLogTest::SetUp();
    PhoneState& p = app().phone;
    // A contact with an empty field first: an empty number never finds it.
    p.IntContactList = {ContactWithNumber("Empty", &Contact::PhoneMobil, "555"),
                        ContactWithNumber("Ada", &Contact::PhoneMobil, "0170 1234567"),
                        ContactWithNumber("Work", &Contact::PhoneWork, "030-999 88 77")};
    p.PhoneContactList = {ContactWithNumber("Ada (phone)", &Contact::Fax, "+49 170 1234567"),
                          ContactWithNumber("Short", &Contact::PhoneOther, "112")};
    // Numbers ending in characters of more than one byte: seven of them
    // make a long key; one among ASCII digits a short one.
    p.SimContactList = {ContactWithNumber("Ada (SIM)", &Contact::PhoneHome, "1234567"),
                        ContactWithNumber("Mei", &Contact::PhoneMobil, "030 \uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17"),
                        ContactWithNumber("Mixed", &Contact::PhoneWork, "+49 30 765432\uFF17")};
  }
};

TEST_F(NumberLookupTest, TheLastSevenCharactersFindTheContactInTheBooksOrder) {
  struct Case {
    int16_t book;
    const char* number;
    const char* name;
  };
  for (const Case c : {
           Case{0, "+49 170 1234567", "Ada"},
           Case{0, "0049170 1234567", "Ada"},
           Case{1, "+49 170 1234567", "Ada (phone)"},
           Case{2, "1234567", "Ada (SIM)"},
           Case{7, "1234567", "Ada"},
           Case{0, "9 88 77", "Work"},
           Case{0, "030999 88 77", "Work"},
           Case{0, "0309998877", "Unknown"},  // blanks and dashes count
           Case{0, "112", "Short"},
           Case{0, "7112", "Unknown"},
           Case{0, "", "Unknown"},
           Case{0, "+", "Unknown"},
           Case{0, "+81 \uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17", "Mei"},
           Case{0, "\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17", "Mei"},
           Case{0, "\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17", "Unknown"},
           Case{0, "0 765432\uFF17", "Mixed"},
           Case{0, "765432\uFF17", "Mixed"},
           Case{0, "0 7654327", "Unknown"},
           Case{0, "0 \uFF17654327", "Unknown"},
       }) {
    SCOPED_TRACE(std::to_string(c.book) + " " + c.number);
    app().shell.standardphonebook = c.book;
    EXPECT_EQ(LookupNameByNumber(c.number), c.name);
    // The index a list's fill looks names up in answers the same.
    EXPECT_EQ(NamesByNumberNow().Find(c.number), c.name);
  }
}

TEST_F(NumberLookupTest, ANameLikeTheUnknownCaptionLetsTheNextBookAnswer) {
  // Entry 1 is the internal Ada, the first to match 1234567. Bearing the caption as its name, it
  // counts as no answer.
  app().phone.IntContactList[1].Name = "Unknown";
  EXPECT_EQ(LookupNameByNumber("1234567"), "Ada (phone)");
  EXPECT_EQ(NamesByNumberNow().Find("1234567"), "Ada (phone)");
  // Unknown in every book: the caption.
  app().phone.PhoneContactList[0].Name = "Unknown";
  app().phone.SimContactList[0].Name = "Unknown";
  EXPECT_EQ(LookupNameByNumber("1234567"), "Unknown");
  EXPECT_EQ(NamesByNumberNow().Find("1234567"), "Unknown");
}

// Books of thousands of numbers: the index grows while it is made, book
// after book, and must still find each number's own contact.
TEST_F(NumberLookupTest, EveryNumberOfLargeBooksFindsItsOwnContact) {
  PhoneState& p = app().phone;
  // 7919 shares no factor with 9000000, so the 3000 numbers all differ and keep seven digits: i =
  // 1 gives +49 170 1007919.
  const auto number = [](int i) { return "+49 170 " + std::to_string(1000000 + i * 7919 % 9000000); };
  std::vector<Contact> internal, own;
  for (int i = 0; i < 3000; ++i) {
    (i % 2 ? internal : own).push_back(ContactWithNumber("C" + std::to_string(i), &Contact::PhoneMobil, number(i)));
    (i % 2 ? internal : own).back().PhoneHome = "030-" + std::to_string(200000 + i);  // key "-2....."
  }
  p.IntContactList = internal;
  p.PhoneContactList = own;
  app().shell.standardphonebook = 0;
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(NamesByNumberNow().Find(number(i)), "C" + std::to_string(i));
    // For i = 1 the stored 030-200001 and the asked 0049 30-200001 both end in -200001, the seven
    // characters compared.
    ASSERT_EQ(NamesByNumberNow().Find("0049 30-" + std::to_string(200000 + i)), "C" + std::to_string(i));
  }
  EXPECT_EQ(NamesByNumberNow().Find("+49 170 9999999"), "Unknown");
}

}  // namespace
}  // namespace dw::test
