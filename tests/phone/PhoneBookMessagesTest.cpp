// The phone's books and call lists as its messages bring them: entries
// merged by name into contacts, numbers filed by type, calls with their
// kinds and dates, books spread over two messages, and a book of real size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/PhoneMessagesFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

std::vector<std::string> MessageContactLines(const std::vector<Contact>& list) {
  std::vector<std::string> out;
  for (const Contact& c : list)
    out.push_back(c.Name + " H" + c.PhoneHome + " M" + c.PhoneMobil + " W" + c.PhoneWork + " F" + c.Fax + " O" +
                  c.PhoneOther);
  return out;
}

std::vector<std::string> MessageCallLines(const std::vector<CallEntry>& list) {
  std::vector<std::string> out;
  for (const CallEntry& c : list) out.push_back(c.name + "|" + c.number + "|" + c.date + "|" + c.time + "|" + c.kind);
  return out;
}

TEST_F(PhoneMessagesTest, EntriesOfOneNameMergeIntoOneContactNumberedByType) {
  Show("phonebook.skin", phonelist::kPhoneContacts);
  // Entries prove the phone alive only while the link is up.
  Silent();
  phone().PhoneLinkUp = true;
  Receive(BookMessage("tel", {{"Anna", "/H", "111"}, {"anna", "/M", "222"}, {"Bert", "/X", "333"},
                              {"Carl", "/W", "4"}, {"Carl", "/F", "5"}, {"Carl", "/O", "6"}, {"Carl", "/W", "7"},
                              {"", "/H", "999"}}));
  EXPECT_THAT(MessageContactLines(phone().PhoneContactList),
              ElementsAre("anna H111 M222 W F O", "Bert H333 M W F O", "Carl H M W7 F5 O6"));
  EXPECT_TRUE(phone().PhoneBookLoaded);
  EXPECT_EQ(phone().PhoneBookRefreshState, 3);
  EXPECT_TRUE(PhoneListChanged(phonelist::kPhoneContacts));
  EXPECT_THAT(fills, ElementsAre(phonelist::kPhoneContacts));
  EXPECT_TRUE(SignOfLife());
}

TEST_F(PhoneMessagesTest, ANumberOfAnyOtherTypeIsAHomeNumber) {
  // Only the four types exactly as written file elsewhere.
  const struct {
    const char* type;
    const char* shown;
  } cases[] = {{"/W", "Anna H M W1 F O"}, {"/M", "Anna H M1 W F O"}, {"/F", "Anna H M W F1 O"},
               {"/O", "Anna H M W F O1"}, {"/w", "Anna H1 M W F O"}, {"/m", "Anna H1 M W F O"},
               {"/WW", "Anna H1 M W F O"}, {"W", "Anna H1 M W F O"},  {"W/", "Anna H1 M W F O"},
               {"/", "Anna H1 M W F O"},  {"", "Anna H1 M W F O"},   {"//", "Anna H1 M W F O"},
               {"/H", "Anna H1 M W F O"}, {" /W", "Anna H1 M W F O"}, {"\\W", "Anna H1 M W F O"}};
  for (const auto& c : cases) {
    EmptyPhoneList(phone().PhoneBookStaging);
    Receive(BookMessage("tel", {{"Anna", c.type, "1"}}));
    EXPECT_THAT(MessageContactLines(phone().PhoneContactList), ElementsAre(c.shown)) << "\"" << c.type << "\"";
  }
}

TEST_F(PhoneMessagesTest, AnEntryMissingAChildKeepsThatFieldEmpty) {
  Receive(
      "<PhoneBook id=\"tel\">"
      "<PhoneBookEntry><Name>Anna</Name><Type>/M</Type><Number>111</Number></PhoneBookEntry>"
      "<PhoneBookEntry><Name>Bert</Name><Type>/M</Type></PhoneBookEntry>"
      "<PhoneBookEntry><Name>Carl</Name><Number>333</Number></PhoneBookEntry>"
      "<PhoneBookEntry><Number>444</Number></PhoneBookEntry>"
      "</PhoneBook>");
  EXPECT_THAT(MessageContactLines(phone().PhoneContactList),
              ElementsAre("Anna H M111 W F O", "Bert H M W F O", "Carl H333 M W F O"));
}

// A field is all the text below its element (nested markup and CDATA
// joined), the first child of each name counts, a Name deeper down is not
// the entry's, and an entry inside another one's field is an entry of its
// own while the outer one keeps the fields that follow it.
TEST_F(PhoneMessagesTest, AnEntrysFieldsAreTheWholeTextOfItsFirstChildOfEachName) {
  Receive(
      "<PhoneBook id=\"tel\">"
      "<PhoneBookEntry><Name>An<i>n</i>a</Name><Type>/M</Type><Number><![CDATA[1]]>11</Number></PhoneBookEntry>"
      "<PhoneBookEntry><Name>Bert</Name><Name>Xaver</Name><Number>2</Number><Number>9</Number>"
      "<Type>/W</Type><Type>/H</Type></PhoneBookEntry>"
      "<PhoneBookEntry><Group><Name>Nobody</Name></Group><Name>Carl</Name><Number>3</Number></PhoneBookEntry>"
      "<PhoneBookEntry><Name>Dora</Name><Number><PhoneBookEntry><Name>Eve</Name><Number>5</Number></PhoneBookEntry>"
      "4</Number><Type>/M</Type></PhoneBookEntry>"
      "<PhoneBookEntry><Name>Fritz</Name><Number/><Type>/W</Type></PhoneBookEntry>"
      "<PhoneBookEntry><Name><![CDATA[Gus]]></Name><Type><![CDATA[/F]]></Type><Number>7<!-- x -->8</Number>"
      "</PhoneBookEntry>"
      "</PhoneBook>");
  EXPECT_THAT(MessageContactLines(phone().PhoneContactList),
              ElementsAre("Anna H M111 W F O", "Bert H M W2 F O", "Carl H3 M W F O", "Dora H MEve54 W F O",
                          "Eve H5 M W F O", "Fritz H M W F O", "Gus H M W F78 O"));
}

// A message not in UTF-8 is read as Windows-1252, whole: its entries' fields
// are those of the decoded text, which lasts while they are merged (many
// entries, so a field read from a text gone would show).
TEST_F(PhoneMessagesTest, ABookNotInUtf8IsReadAsWindows1252) {
  std::string body = "<PhoneBook id=\"tel\">";
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(100 + i);
    body += "<PhoneBookEntry><Name>M\xFCller " + n + " \x80</Name><Type>/M</Type><Number>0" + n +
            "</Number></PhoneBookEntry>";
    expected.push_back("M\xC3\xBCller " + n + " \xE2\x82\xAC H M0" + n + " W F O");
  }
  Receive(body + "</PhoneBook>");
  EXPECT_EQ(MessageContactLines(phone().PhoneContactList), expected);
}

struct BookChoiceCase {
  const char* id;
  std::vector<std::string> ids;  // the phone's directory of books
  const char* into;              // "phone", "sim", "calls" or "" for none
};

TEST_F(PhoneMessagesTest, TheBookIsChosenByItsIdInAnyCase) {
  const BookChoiceCase cases[] = {
      {"TEL", {}, "phone"},  {"main", {}, "phone"},    {"me", {"ME", "SM"}, "phone"}, {"SM", {"ME", "SM"}, ""},
      {"SIM", {}, "sim"},    {"sim", {"ME"}, "sim"},   {"rc", {}, "calls"},           {"Dc", {}, "calls"},
      {"other", {}, ""},     {"", {}, ""},
  };
  for (const BookChoiceCase& c : cases) {
    PhoneState& p = phone();
    p.PhoneBookIds = c.ids;
    for (auto* list : {&p.PhoneBookStaging, &p.SimBookStaging}) EmptyPhoneList(*list);
    for (auto* book : {&p.PhoneContactList, &p.SimContactList}) EmptyPhoneList(*book);
    EmptyPhoneList(p.CallStaging);
    EmptyPhoneList(p.CallList);
    Receive(BookMessage(c.id, {{"Anna", "/H", "111"}}));
    const std::string into = !p.PhoneContactList[0].Name.empty() ? "phone"
                             : !p.SimContactList[0].Name.empty() ? "sim"
                             : !p.CallList[0].name.empty()       ? "calls"
                                                                 : "";
    EXPECT_EQ(into, c.into) << c.id;
  }
}

TEST_F(PhoneMessagesTest, EntriesWithoutABookChangeNothing) {
  phone().PhoneContactList = {MessageContact("Kept")};
  Receive("<PhoneBookEntry><Name>Anna</Name><Number>1</Number></PhoneBookEntry>");
  EXPECT_THAT(MessageContactLines(phone().PhoneContactList), ElementsAre("Kept H M W F O"));
}

TEST_F(PhoneMessagesTest, CallEntriesTakeTheirKindByTheListAndTheirDateFromTheEntryAfter) {
  Show("calls.skin", phonelist::kMissedCalls);
  Receive(BookMessage("RC", {{"Anna", "", "111"}, {"Anna", "/DT", "2026/03/07   09:15"}, {"Bert", "/DT", "2020/01/01   00:00"},
                             {"Bert", "", "222"}}));
  // Sorted by date and time: the order is the sort's.
  EXPECT_THAT(MessageCallLines(phone().CallStaging), UnorderedElementsAre("Anna|111|2026/03/07|09:15|in", "Bert|222|||in"));
  // The next list's answer adds to the same buffer.
  Receive(BookMessage("DC", {{"Carl", "", "333"}, {"Carl", "/DT", " 2026/03/08 "}}));
  Receive(BookMessage("rc", {{"Dora", "", "444"}}));
  EXPECT_THAT(MessageCallLines(phone().CallList),
              UnorderedElementsAre("Anna|111|2026/03/07|09:15|in", "Bert|222|||in", "Carl|333|2026/03/08||out",
                                   "Dora|444|||"));
  EXPECT_TRUE(phone().CallsLoaded);
  EXPECT_EQ(phone().CallsRefreshState, 3);
  EXPECT_THAT(fills, ElementsAre(phonelist::kMissedCalls, phonelist::kMissedCalls, phonelist::kMissedCalls));
  // A list sent again (a reload's first answer, or unasked) replaces the
  // calls of its kind and keeps the others: the lists never show only the
  // kind that came first, nor a call twice.
  Receive(BookMessage("RC", {{"Anna", "", "111"}, {"Anna", "/DT", "2026/03/07   09:15"}, {"Eve", "", "555"}}));
  EXPECT_THAT(MessageCallLines(phone().CallList),
              UnorderedElementsAre("Anna|111|2026/03/07|09:15|in", "Eve|555|||in", "Carl|333|2026/03/08||out",
                                   "Dora|444|||"));
}

TEST_F(PhoneMessagesTest, ABookOverTwoMessagesKeepsBothParts) {
  EmptyPhoneList(phone().SimBookStaging);
  Receive(BookMessage("SIM", {{"Anna", "/H", "1"}, {"Bert", "/H", "2"}}));
  Receive(BookMessage("SIM", {{"Carl", "/H", "3"}, {"ANNA", "/M", "4"}}));
  EXPECT_THAT(MessageContactLines(phone().SimContactList),
              ElementsAre("ANNA H1 M4 W F O", "Bert H2 M W F O", "Carl H3 M W F O"));
  EXPECT_TRUE(phone().SimBookLoaded);
  EXPECT_EQ(phone().SimBookRefreshState, 3);
}

// A name is found again however its first entry's text was read: joined
// from several pieces (read into a buffer the next entry reuses), as one
// piece of the message, or staged by an earlier message; short names and
// names longer than a string keeps in place.
TEST_F(PhoneMessagesTest, ANameMetAgainInAnotherFormFindsItsContactWhereverItsTextWasRead) {
  Receive(
      "<PhoneBook id=\"tel\">"
      "<PhoneBookEntry><Name>An<i>n</i>a</Name><Type>/H</Type><Number>1</Number></PhoneBookEntry>"
      "<PhoneBookEntry><Name>Be<i>r</i>t</Name><Type>/H</Type><Number>2</Number></PhoneBookEntry>"
      "<PhoneBookEntry><Name>Maximilian <b>Longname-Meyer</b></Name><Type>/H</Type><Number>3</Number>"
      "</PhoneBookEntry>"
      "<PhoneBookEntry><Name><![CDATA[Wilhelmina Longname-Schulz]]></Name><Type>/H</Type><Number>4</Number>"
      "</PhoneBookEntry>"
      "<PhoneBookEntry><Name>Ca<i>r</i>l</Name><Type>/H</Type><Number>5</Number></PhoneBookEntry>"
      "<PhoneBookEntry><Name>ANNA</Name><Type>/M</Type><Number>11</Number></PhoneBookEntry>"
      "<PhoneBookEntry><Name>bert</Name><Type>/M</Type><Number>22</Number></PhoneBookEntry>"
      "<PhoneBookEntry><Name>MAXIMILIAN LONGNAME-MEYER</Name><Type>/M</Type><Number>33</Number></PhoneBookEntry>"
      "<PhoneBookEntry><Name>wilhelmina <i>longname-schulz</i></Name><Type>/M</Type><Number>44</Number>"
      "</PhoneBookEntry>"
      "</PhoneBook>");
  EXPECT_THAT(MessageContactLines(phone().PhoneContactList),
              ElementsAre("ANNA H1 M11 W F O", "bert H2 M22 W F O", "Carl H5 M W F O",
                          "MAXIMILIAN LONGNAME-MEYER H3 M33 W F O", "wilhelmina longname-schulz H4 M44 W F O"));
  // The next message of the book finds them as staged.
  Receive(BookMessage("tel", {{"anna", "/W", "111"}, {"Wilhelmina Longname-Schulz", "/W", "444"},
                              {"maximilian longname-meyer", "/W", "333"}, {"CARL", "/W", "555"}}));
  EXPECT_THAT(MessageContactLines(phone().PhoneContactList),
              ElementsAre("anna H1 M11 W111 F O", "bert H2 M22 W F O", "CARL H5 M W555 F O",
                          "maximilian longname-meyer H3 M33 W333 F O", "Wilhelmina Longname-Schulz H4 M44 W444 F O"));
}

// The form met last wins also when it is a form met before: a name going
// back to how it was first spelled is spelled so again, within a message
// and across the two messages of one book, short or long, read as one
// piece or joined.
TEST_F(PhoneMessagesTest, ANameGoingBackToAFormMetBeforeTakesItAgain) {
  struct Case {
    const char* first;   // the name's first entry, as the message has it
    const char* second;  // another form
    const char* third;   // the first form again, as the message has it
    const char* shown;
  };
  const Case cases[] = {
      {"Anna", "ANNA", "Anna", "Anna"},
      {"Wilhelmina Longname-Schulz", "WILHELMINA LONGNAME-SCHULZ", "Wilhelmina Longname-Schulz",
       "Wilhelmina Longname-Schulz"},
      {"An<i>n</i>a", "ANNA", "An<i>n</i>a", "Anna"},
      {"An<i>n</i>a", "ANNA", "Anna", "Anna"},
      {"Wilhelmina <i>Longname-Schulz</i>", "wilhelmina longname-schulz", "Wilhelmina Longname-Schulz",
       "Wilhelmina Longname-Schulz"},
  };
  auto entry = [](const char* name, const char* type, const char* number) {
    return std::string("<PhoneBookEntry><Name>") + name + "</Name><Type>" + type + "</Type><Number>" + number +
           "</Number></PhoneBookEntry>";
  };
  for (const Case& c : cases) {
    const std::string shown = std::string(c.shown) + " H1 M2 W3 F O";
    EmptyPhoneList(phone().PhoneBookStaging);
    Receive("<PhoneBook id=\"tel\">" + entry(c.first, "/H", "1") + entry(c.second, "/M", "2") +
            entry(c.third, "/W", "3") + "</PhoneBook>");
    EXPECT_THAT(MessageContactLines(phone().PhoneContactList), ElementsAre(shown)) << c.first << ", one message";
    EmptyPhoneList(phone().PhoneBookStaging);
    Receive("<PhoneBook id=\"tel\">" + entry(c.first, "/H", "1") + "</PhoneBook>");
    Receive("<PhoneBook id=\"tel\">" + entry(c.second, "/M", "2") + entry(c.third, "/W", "3") + "</PhoneBook>");
    EXPECT_THAT(MessageContactLines(phone().PhoneContactList), ElementsAre(shown)) << c.first << ", two messages";
    EmptyPhoneList(phone().PhoneBookStaging);
    Receive("<PhoneBook id=\"tel\">" + entry(c.first, "/H", "1") + entry(c.second, "/M", "2") + "</PhoneBook>");
    Receive("<PhoneBook id=\"tel\">" + entry(c.third, "/W", "3") + "</PhoneBook>");
    EXPECT_THAT(MessageContactLines(phone().PhoneContactList), ElementsAre(shown))
        << c.first << ", the first form again in the second message";
  }
}

// Each book the phone sends again replaces the shown one whole: fewer
// contacts, more, a number gone (its field empty again), a longer name, and
// the shown book's stamp changes each time (the list screens' index of its
// numbers is then made again).
TEST_F(PhoneMessagesTest, EachBookSentAgainReplacesTheShownOneWhole) {
  const struct {
    std::initializer_list<BookLine> lines;
    std::vector<std::string> shown;
  } books[] = {
      {{{"Anna", "/H", "1"}, {"Anna", "/M", "2"}, {"Bert", "/W", "3"}, {"Carl", "/F", "4"}},
       {"Anna H1 M2 W F O", "Bert H M W3 F O", "Carl H M W F4 O"}},
      {{{"Anna", "/M", "22"}, {"Bertram Longname-Schulz", "/O", "33"}},
       {"Anna H M22 W F O", "Bertram Longname-Schulz H M W F O33"}},
      {{{"Dora", "/H", "5"}, {"anna", "/W", "6"}, {"Carl", "/H", "7"}, {"Bert", "/H", "8"}, {"Emil", "/F", "9"}},
       {"anna H M W6 F O", "Bert H8 M W F O", "Carl H7 M W F O", "Dora H5 M W F O", "Emil H M W F9 O"}},
      {{{"Bert", "/H", ""}}, {"Bert H M W F O"}},
  };
  for (const auto& book : books) {
    if (phone().PhoneContactList.empty()) EmptyPhoneList(phone().PhoneContactList);
    phone().PhoneContactList.Edit()[0].EMail = "not from the phone";
    const uint64_t before = phone().PhoneContactList.Stamp();
    EmptyPhoneList(phone().PhoneBookStaging);
    Receive(BookMessage("tel", book.lines));
    EXPECT_EQ(MessageContactLines(phone().PhoneContactList), book.shown);
    EXPECT_NE(phone().PhoneContactList.Stamp(), before);
    for (const Contact& c : phone().PhoneContactList.records())
      EXPECT_TRUE(c.EMail.empty() && c.Street.empty() && c.City.empty() && c.Country.empty() && c.ZIP.empty());
  }
}

TEST_F(PhoneMessagesTest, TheFirstContactOfANameIsFoundWhateverItsCase) {
  const std::vector<Contact> list = {MessageContact("Bert"), MessageContact(""), MessageContact("Carl"), MessageContact("anna"),
                                     MessageContact("Dora"), MessageContact("Anna")};
  EXPECT_EQ(FindContactIndexByName("ANNA", list), 3);
  EXPECT_EQ(FindContactIndexByName("bert", list), 0);
  EXPECT_EQ(FindContactIndexByName("Eve", list), -1);
  EXPECT_EQ(FindContactIndexByName("Eve", {}), -1);
}

TEST_F(PhoneMessagesTest, ABookOfTwentyThousandContactsLoadsWhole) {
  std::string body = "<PhoneBook id=\"tel\">";
  for (int i = 0; i < 20000; ++i) {
    const std::string name = "Contact " + std::to_string(100000 + i);
    for (const char* type : {"/H", "/M", "/W"})
      body += "<PhoneBookEntry><Name>" + name + "</Name><Type>" + type + "</Type><Number>" + std::to_string(i) +
              type + "</Number></PhoneBookEntry>";
  }
  body += "</PhoneBook>";
  Receive(body);
  const std::vector<Contact>& list = phone().PhoneContactList;
  ASSERT_THAT(list, SizeIs(20000));
  EXPECT_EQ(list.front().Name, "Contact 100000");
  EXPECT_EQ(list.back().Name, "Contact 119999");
  EXPECT_EQ(list.back().PhoneWork, "19999/W");
  EXPECT_THAT(Warnings(), IsEmpty());
}

}  // namespace
}  // namespace dw::test
