// The names a call list shows follow the books: whatever way a book
// changes between two fills, the next fill names the caller from the book
// as it now is (the fills keep an index of the books' numbers, which must
// never answer from a book as it was).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "phone/PhoneList.h"
#include "phone/PhoneMessagesFixture.h"
#include "touchlist/TouchList.h"
#include "values/PhoneCodes.h"

namespace dw::test {
namespace {

constexpr const char* kCallerNumber = "0170 1234567";

class PhoneListNamesTest : public PhoneMessagesTest {
 protected:
  void SetUp() override {
    PhoneMessagesTest::SetUp();
    InstallPhoneValues();
    InstallPhoneList();
    ScreenHandle calls = AddPlain("calls.skin");
    calls->ShowPB = true;
    app().screen.CurScreen = "calls.skin";
    PutBooks();
  }

  // The internal book knows the caller as Ada, the phone's as Ada (phone),
  // the SIM card's not at all; searched in the setting's first order.
  static void PutBooks() {
    PhoneState& p = phone();
    p.IntListLoaded = p.PhoneBookLoaded = p.SimBookLoaded = p.CallsLoaded = p.SmsLoaded = true;
    p.IntContactList = {MessageContact("Bert", "030 555 1212"), MessageContact("Ada", kCallerNumber)};
    p.PhoneContactList = {MessageContact("Ada (phone)", "+49 170 1234567")};
    EmptyPhoneList(p.SimContactList);
    p.UnknownCallerText = "Unknown";
    app().shell.standardphonebook = 0;
  }

  // One fill of the call list with one call stored under its number, as
  // the call log holds a caller nobody was known as; the row it shows.
  static std::string FilledRow() {
    phone().CallList = {CallEntry{kCallerNumber, kCallerNumber, "", "", "in"}};
    FillPhoneList(phonelist::kAllCalls);
    const TouchList& pb = *CurrentScreenHandle()->PB;
    return pb.Max() == 0 ? pb.GetItem(0) : "rows: " + std::to_string(pb.Max() + 1);
  }
};

using BookChange = std::function<void()>;

struct BookChangeCase {
  const char* what;
  BookChange before;  // before the first fill, when the case needs it
  const char* firstRow;
  BookChange change;  // between the two fills
  const char* row;    // the second fill's
};

TEST_F(PhoneListNamesTest, TheFillAfterABookChangedNamesTheCallerFromTheBookAsItIsNow) {
  const BookChange nothing = [] {};
  const BookChange phoneBookFirst = [] { app().shell.standardphonebook = 1; };
  const BookChangeCase cases[] = {
      {"a name edited in place", nothing, "Ada", [] { phone().IntContactList[1].Name = "Ada Lovelace"; },
       "Ada Lovelace"},
      {"a number edited in place", nothing, "Ada",
       [] { phone().IntContactList.at(1).PhoneMobil = "0170 7654321"; }, "Ada (phone)"},
      {"a contact taken out", nothing, "Ada",
       [] { phone().IntContactList.erase(phone().IntContactList.begin() + 1); }, "Ada (phone)"},
      {"a contact added in front", nothing, "Ada",
       [] {
         phone().IntContactList.insert(phone().IntContactList.begin(), MessageContact("Ada Junior", kCallerNumber));
       },
       "Ada Junior"},
      {"a contact added to the book searched last",
       [] {
         phone().IntContactList.pop_back();
         EmptyPhoneList(phone().PhoneContactList);
       },
       kCallerNumber, [] { phone().SimContactList.push_back(MessageContact("Ada (SIM)", kCallerNumber)); },
       "Ada (SIM)"},
      {"every contact edited through the records", nothing, "Ada",
       [] {
         for (Contact& c : phone().IntContactList.Edit()) c.Name += "!";
       },
       "Ada!"},
      {"the book emptied, as at a link start", nothing, "Ada", [] { EmptyPhoneList(phone().IntContactList); },
       "Ada (phone)"},
      {"the book replaced whole", nothing, "Ada",
       [] { phone().IntContactList = {MessageContact("Anna", kCallerNumber)}; }, "Anna"},
      {"the internal book made a copy of the phone's", nothing, "Ada",
       [] { phone().IntContactList = phone().PhoneContactList; }, "Ada (phone)"},
      {"the books searched in another order", nothing, "Ada", phoneBookFirst, "Ada (phone)"},
      {"the unknown caption now the first match's name", nothing, "Ada",
       [] { phone().UnknownCallerText = "Ada"; }, "Ada (phone)"},
      {"the internal book read from its file", nothing, "Ada",
       [this] {
         dir.Write("INTERNALPB.XML",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><AddressBook><AddressBookEntry><Name>Ada (file)"
                     "</Name><PhoneMobil>0170 1234567</PhoneMobil></AddressBookEntry></AddressBook>");
         phone().IntListLoaded = false;
         LoadContactsXml(phonelist::kIntContacts);
       },
       "Ada (file)"},
      {"the phone's book brought by a message", phoneBookFirst, "Ada (phone)",
       [] { PhoneMessagesTest::Receive(BookMessage("tel", {{"Ada (message)", "/M", "+49 170 1234567"}})); },
       "Ada (message)"},
      // Last: the state made afresh has none of the fixture's files.
      {"the whole phone state made afresh", nothing, "Ada",
       [] {
         PhoneState fresh;
         fresh.IntContactList = {MessageContact("Ada (new state)", kCallerNumber)};
         fresh.CallsLoaded = true;
         fresh.UnknownCallerText = "Unknown";
         phone() = std::move(fresh);
       },
       "Ada (new state)"},
  };
  for (const BookChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    PutBooks();
    c.before();
    ASSERT_EQ(FilledRow(), c.firstRow);
    c.change();
    EXPECT_EQ(FilledRow(), c.row);
  }
}

}  // namespace
}  // namespace dw::test
