// The sorts of the phone lists: contacts by name without regard to case,
// calls oldest first (by number within a minute), text messages by date
// and time; whole records move, ranges are honoured, and no input deepens
// the stack or breaks the order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "phone/state/PhoneSorts.h"
#include "phone/state/PhoneStamps.h"
#include "shell/App.h"
#include "support/AppFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;

class PhoneSortsTest : public AppTest {};

std::vector<std::string> ContactNamesInOrder(const std::vector<Contact>& list) {
  std::vector<std::string> names;
  for (const Contact& c : list) names.push_back(c.Name);
  return names;
}

Contact ContactNamed(std::string name) {
  Contact c;
  c.PhoneHome = "tel-" + name;
  c.Name = std::move(name);
  return c;
}

std::vector<Contact> Contacts(std::initializer_list<const char*> names) {
  std::vector<Contact> list;
  for (const char* name : names) list.push_back(ContactNamed(name));
  return list;
}

bool InKeyOrder(const std::vector<Contact>& list) {
  return std::is_sorted(list.begin(), list.end(), [](const Contact& a, const Contact& b) {
    return PhoneSortKey(a.Name) < PhoneSortKey(b.Name);
  });
}

// Where the collation goes by the characters' values, the sort keys by the
// folded text's bytes: they order every pair as the collation's keys do
// (long ASCII runs, letters of two, three and four bytes, a NUL, bytes
// that are not UTF-8).
TEST_F(PhoneSortsTest, TheValueKeyOrdersAsTheCollationKeyWhereTheCollationGoesByValue) {
  if (!PhoneSortsByValue()) GTEST_SKIP() << "this run's collation weighs letters";
  const std::vector<std::string> names = {"",          "a",          "A",           "ab",
                                          "Abcdefghijk", "abcdefghijK", "abcdefghij",  "\xC3\x96lf",
                                          "\xC3\xB6lf",  "olf",        "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80",
                                          "z",         std::string("n\0x", 3), "\xFF\xFE", "\xC3\x28",
                                          "\xE1\xBA\x9E", "\xC3\x9F"};
  for (const std::string& a : names)
    for (const std::string& b : names) {
      SCOPED_TRACE(::testing::PrintToString(a) + " against " + ::testing::PrintToString(b));
      EXPECT_EQ(PhoneValueKey(a) < PhoneValueKey(b), PhoneSortKey(a) < PhoneSortKey(b));
      EXPECT_EQ(PhoneValueKey(a) == PhoneValueKey(b), PhoneSortKey(a) == PhoneSortKey(b));
    }
}

TEST_F(PhoneSortsTest, ContactsSortByNameWithoutRegardToCaseAndMoveWhole) {
  std::vector<Contact> list = Contacts({"bob", "Alice", "alice"});
  SortContacts(list);
  EXPECT_EQ(list[2].Name, "bob");
  EXPECT_TRUE((list[0].Name == "Alice" && list[1].Name == "alice") ||
              (list[0].Name == "alice" && list[1].Name == "Alice"));
  for (const Contact& c : list) EXPECT_EQ(c.PhoneHome, "tel-" + c.Name) << "the record moves whole";

  // Letters beyond ASCII fold too: "Ölf" and "ölf" have one key and sort
  // side by side (where, the locale says).
  list = Contacts({"ölf", "Zed", "adam", "Ölf"});
  SortContacts(list);
  EXPECT_EQ(list.front().Name, "adam");
  EXPECT_EQ(PhoneSortKey("Ölf"), PhoneSortKey("ölf"));
  const auto first = std::find_if(list.begin(), list.end(), [](const Contact& c) { return c.Name != "adam" && c.Name != "Zed"; });
  ASSERT_NE(first, list.end() - 1);
  EXPECT_EQ(PhoneSortKey(first->Name), PhoneSortKey((first + 1)->Name));
  EXPECT_TRUE(InKeyOrder(list));
}

TEST_F(PhoneSortsTest, ContactsSortInTheOrderOfTheirCollationKeysWhateverTheirCharacters) {
  // Any two names end in the order of their keys (equal keys either way):
  // case, letters beyond ASCII (two and three bytes), punctuation, digits,
  // blanks, bytes that are not UTF-8 (read as Latin-1), a NUL, prefixes.
  const std::vector<std::string> names = {"anna", "Anna", "ANNA", "anna ", "annA b", "Ann", "ann-a", "ann.a",
                                          "Ann 2", "Ann 10", "10 Ann", "2", "Élise", "élise", "Elise", "Eliše",
                                          "Ölf", "ölf", "Olf", "Zoë", "zoe", "Æsa", "ßa", "Straße", "STRASSE",
                                          "€uro", "euro", "\xE9lise", "\xEAtre", "\xC3\xAAtre", "\xFF",
                                          std::string("a\0b", 3), "a\x01b", "", " ", "_x", "~x", "\xE2\x82",
                                          std::string("ANNA\0ZED MARIA", 14), "Anna\x01" "abc maria",
                                          "ANNA MARIA LUISE", "anna maria luisa"};
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      std::vector<Contact> pair = {ContactNamed(a), ContactNamed(b)};
      SortContacts(pair);
      const std::wstring first = PhoneSortKey(pair[0].Name), second = PhoneSortKey(pair[1].Name);
      EXPECT_LE(first.compare(second), 0) << "\"" << a << "\" and \"" << b << "\"";
    }
  }
  std::vector<Contact> all;
  for (const std::string& name : names) all.push_back(ContactNamed(name));
  std::mt19937 random(11);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(all.begin(), all.end(), random);
    SortContacts(all);
    EXPECT_TRUE(InKeyOrder(all));
    for (const Contact& c : all) EXPECT_EQ(c.PhoneHome, "tel-" + c.Name);
  }
}

TEST_F(PhoneSortsTest, NamesOfOneLongStartSortByWhatFollowsIt) {
  // A family of names alike for their first twenty-odd bytes (or exactly
  // sixteen, a whole number of words): they differ right after the shared
  // start, a few bytes on, only past the next eight bytes, in one byte of a
  // word alone, or not at all but in length (one ends where another goes
  // on), in case, and in letters beyond ASCII.
  const std::vector<std::string> tails = {"",          "a",          "A",           "ab",          "abcdefgh",
                                          "abcdefgh ", "abcdefghi",  "abcdefghij",  "abcdefgh\x01", "abcdefgz",
                                          "abcdefgH",  "abcdefghIJ", "abcdefghija", "\xC3\xA9",   "\xC3\x89mil",
                                          "Zed",       "z",          "0",           " ",           "abcdefghijklmnopq",
                                          "abcdefghijklmnopQ",       "abcdefghijklmnop",         "zbcdefgh",
                                          "abcdefgh12345678",        "abcdefgh92345678",         "bbcdefgh"};
  for (const std::string start : {"M\xC3\xBCller-L\xC3\xBC" "denscheidt, ", "Schmidt-Schulze,"}) {
    std::vector<Contact> family;
    for (const std::string& tail : tails) family.push_back(ContactNamed(start + tail));
    std::mt19937 random(23);
    for (int round = 0; round < 20; ++round) {
      std::shuffle(family.begin(), family.end(), random);
      SortContacts(family);
      EXPECT_TRUE(InKeyOrder(family)) << start << ", round " << round;
      for (const Contact& c : family) EXPECT_EQ(c.PhoneHome, "tel-" + c.Name);
    }
    // Two of the family alone: their shared start then is longer still.
    for (const std::string& a : tails) {
      for (const std::string& b : tails) {
        std::vector<Contact> pair = {ContactNamed(start + a), ContactNamed(start + b)};
        SortContacts(pair);
        EXPECT_TRUE(InKeyOrder(pair)) << "\"" << start + a << "\" and \"" << start + b << "\"";
      }
    }
  }
}

// Records of distinct names in an order made of cycles of every length
// from one to nine (the record at each place belongs at the next place of
// its cycle), inside a list whose records before and after the sorted range
// must not move: each record ends at its place, whole.
TEST_F(PhoneSortsTest, RecordsInCyclesOfEveryLengthEndWholeAtTheirPlaces) {
  constexpr int kLongestCycle = 9;
  std::vector<std::string> sortedNames;
  for (int n = 0; n < kLongestCycle * (kLongestCycle + 1) / 2; ++n)
    sortedNames.push_back("n" + std::to_string(100 + n));
  // place -> the place in sortedNames of the record put there
  std::vector<size_t> from(sortedNames.size());
  for (size_t start = 0, length = 1; length <= kLongestCycle; start += length, ++length)
    for (size_t k = 0; k < length; ++k) from[start + k] = start + (k + 1) % length;
  for (const auto& [before, after] : {std::pair{0, 0}, {3, 0}, {0, 2}, {4, 5}}) {
    std::vector<Contact> list;
    for (int n = 0; n < before; ++n) list.push_back(ContactNamed("z-before " + std::to_string(n)));
    for (size_t at : from) list.push_back(ContactNamed(sortedNames[at]));
    for (int n = 0; n < after; ++n) list.push_back(ContactNamed("a-after " + std::to_string(n)));
    SortContacts(list, before, static_cast<int32_t>(before + sortedNames.size()) - 1);
    std::vector<std::string> expected;
    for (int n = 0; n < before; ++n) expected.push_back("z-before " + std::to_string(n));
    expected.insert(expected.end(), sortedNames.begin(), sortedNames.end());
    for (int n = 0; n < after; ++n) expected.push_back("a-after " + std::to_string(n));
    EXPECT_EQ(ContactNamesInOrder(list), expected) << before << " before, " << after << " after";
    for (const Contact& c : list) EXPECT_EQ(c.PhoneHome, "tel-" + c.Name);
  }
}

// Equal keys (one name in several forms of case) end where the sort has
// always put them: a book shown in one order keeps showing it.
TEST_F(PhoneSortsTest, EqualNamesEndInTheSamePlacesAsEver) {
  auto numbered = [](std::initializer_list<const char*> names) {
    std::vector<Contact> list;
    int n = 0;
    for (const char* name : names) {
      Contact c;
      c.Name = name;
      c.PhoneHome = std::to_string(n++);
      list.push_back(c);
    }
    return list;
  };
  auto order = [](const std::vector<Contact>& list) {
    std::vector<std::string> out;
    for (const Contact& c : list) out.push_back(c.Name + "#" + c.PhoneHome);
    return out;
  };
  std::vector<Contact> list = numbered({"anna", "Bert", "ANNA", "bert", "Anna", "Carl", "BERT", "anna", "carl",
                                        "Anna", "Bert", "ANNA", "bert", "anna", "Carl", "Anna"});
  SortContacts(list);
  EXPECT_THAT(order(list), ElementsAre("Anna#9", "anna#7", "ANNA#11", "Anna#15", "anna#13", "Anna#4", "ANNA#2", "anna#0",
                                       "bert#12", "Bert#1", "Bert#10", "BERT#6", "bert#3", "Carl#5", "Carl#14",
                                       "carl#8"));
  list = numbered({"Dora", "anna", "Bert", "ANNA", "bert", "Anna", "Carl", "BERT", "anna", "carl", "Anna", "aaron"});
  SortContacts(list, 1, 9);
  EXPECT_THAT(order(list), ElementsAre("Dora#0", "Anna#5", "anna#8", "ANNA#3", "anna#1", "BERT#7", "bert#4", "Bert#2",
                                       "carl#9", "Carl#6", "Anna#10", "aaron#11"));
}

// The same in a book of hundreds (a sort that size takes other steps): the
// forms of two names, a short one and one longer than the words compared
// first, among hundreds of other names, end where the sort has always put
// them.
TEST_F(PhoneSortsTest, EqualNamesInABookOfHundredsEndInTheSamePlacesAsEver) {
  std::vector<Contact> book;
  for (int i = 0; i < 400; ++i) book.push_back(ContactNamed("Name " + std::to_string(1000 + i * 7 % 400)));
  const char* const forms[] = {"anna", "ANNA", "Anna", "anna", "Wilhelmina Longname-Schulz",
                               "WILHELMINA LONGNAME-SCHULZ", "wilhelmina longname-schulz", "Wilhelmina Longname-Schulz"};
  int n = 0;
  for (const char* form : forms) {
    book[static_cast<size_t>(n * 47 + 3)] = ContactNamed(form);
    book[static_cast<size_t>(n * 47 + 3)].PhoneHome = std::to_string(n);
    ++n;
  }
  SortContacts(book);
  EXPECT_TRUE(InKeyOrder(book));
  std::vector<std::string> equal;
  for (const Contact& c : book)
    if (c.Name.find("Name ") != 0) equal.push_back(c.Name + "#" + c.PhoneHome);
  EXPECT_THAT(equal, ElementsAre("ANNA#1", "Anna#2", "anna#3", "anna#0", "Wilhelmina Longname-Schulz#4",
                                 "Wilhelmina Longname-Schulz#7", "wilhelmina longname-schulz#6",
                                 "WILHELMINA LONGNAME-SCHULZ#5"));
}

// Hundreds of names alike in the eight bytes that follow the start they
// all share, in families told apart only past them (one name of each
// family ends right there): in any order, they end in the order of their
// keys, records whole.
TEST_F(PhoneSortsTest, HundredsOfNamesAlikePastTheirSharedStartSortByWhatFollows) {
  const std::vector<std::string> tails = {"", "0", "1", "10", "2", "9", "x", "xy", "\xC3\xA9", "\xC3\xA9" "a", " ", "z", "0\x01"};
  std::vector<Contact> book;
  for (int family = 0; family < 30; ++family) {
    const std::string start = std::string("M\xC3\xBCller, Gruppe") + static_cast<char>('a' + family / 26) +
                              static_cast<char>('a' + family % 26) + "-------";
    for (const std::string& tail : tails) book.push_back(ContactNamed(start + tail));
  }
  std::mt19937 random(11);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(book.begin(), book.end(), random);
    SortContacts(book);
    EXPECT_TRUE(InKeyOrder(book)) << "round " << round;
    for (const Contact& c : book) EXPECT_EQ(c.PhoneHome, "tel-" + c.Name);
  }
}

// The order alone, for a caller that copies the records elsewhere: the
// places SortContacts would move the records to, equal names included, and
// the list left as it was.
TEST_F(PhoneSortsTest, TheContactOrderIsTheSortsOrderAndLeavesTheListAsItIs) {
  std::mt19937 random(7);
  std::vector<Contact> many;
  for (int i = 0; i < 3000; ++i) many.push_back(ContactNamed((i % 3 ? "Müller " : "müller ") + std::to_string(random() % 900)));
  const std::vector<std::vector<Contact>> lists = {
      {}, Contacts({"only"}), Contacts({"bob", "Alice", "alice", "ANNA", "bert", "Anna", "Carl", "BERT"}), many};
  for (const std::vector<Contact>& given : lists) {
    SCOPED_TRACE(given.size());
    std::vector<Contact> list = given;
    std::vector<size_t> order = {42};  // what it held before is no part of the answer
    ContactSortOrder(list, order);
    EXPECT_EQ(ContactNamesInOrder(list), ContactNamesInOrder(given)) << "no record moved";
    std::vector<Contact> sorted = given;
    SortContacts(sorted);
    ASSERT_EQ(order.size(), given.size());
    std::vector<std::string> byOrder;
    for (size_t place : order) byOrder.push_back(list.at(place).Name + "/" + list.at(place).PhoneHome);
    std::vector<std::string> bySort;
    for (const Contact& c : sorted) bySort.push_back(c.Name + "/" + c.PhoneHome);
    EXPECT_EQ(byOrder, bySort);
  }
}

TEST_F(PhoneSortsTest, CallsSortOldestFirstThenByNumber) {
  PhoneState& p = app().phone;
  p.CallStaging = {CallEntry{"b", "222", "2010/01/01", "00:00", "in"},
                   CallEntry{"a", "333", "2009/12/31", "23:59", "out"},
                   CallEntry{"c", "111", "2010/01/01", "00:00", "missed"},
                   CallEntry{"d", "999", "2009/12/31", "08:15", "in"}};
  SortCalls();
  std::vector<std::string> order;
  for (const CallEntry& c : p.CallStaging) order.push_back(c.name + ":" + c.kind);
  EXPECT_THAT(order, ElementsAre("d:in", "a:out", "c:missed", "b:in"));
}

TEST_F(PhoneSortsTest, CallsTheLinkStampsItselfSortInTheOrderTheyHappened) {
  // year, month, day, hour, minute, second, millisecond
  auto at = [](int year, int month, int day, int hour, int minute) {
    return platform::LocalDateTime{year, month, day, hour, minute, 0, 0};
  };
  const platform::LocalDateTime moments[] = {at(2010, 1, 1, 0, 0), at(2009, 12, 31, 23, 59), at(2009, 9, 5, 7, 3),
                                             at(2009, 10, 5, 7, 3), at(2009, 10, 5, 17, 3)};
  EXPECT_EQ(PhoneDateStamp(moments[2]), "2009/09/05");
  EXPECT_EQ(PhoneTimeStamp(moments[2]), "07:03");
  PhoneState& p = app().phone;
  p.CallStaging.clear();
  for (const platform::LocalDateTime& t : moments)
    p.CallStaging.push_back(CallEntry{"x", "1", PhoneDateStamp(t), PhoneTimeStamp(t), "in"});
  SortCalls();
  std::vector<std::string> order;
  for (const CallEntry& c : p.CallStaging) order.push_back(c.date + " " + c.time);
  EXPECT_THAT(order, ElementsAre("2009/09/05 07:03", "2009/10/05 07:03", "2009/10/05 17:03", "2009/12/31 23:59",
                                 "2010/01/01 00:00"));
}

TEST_F(PhoneSortsTest, TextMessagesSortByDateAndTime) {
  PhoneState& p = app().phone;
  p.SmsStaging = {SmsEntry{"late", "1", "x", "2009/04/20", "18:00", "in "},
                  SmsEntry{"early", "2", "y", "2009/04/20", "07:30", "out"},
                  SmsEntry{"old", "3", "z", "2008/11/02", "23:00", "in "}};
  SortSms();
  EXPECT_EQ(p.SmsStaging[0].name + p.SmsStaging[1].name + p.SmsStaging[2].name, "oldearlylate");
  EXPECT_EQ(p.SmsStaging[1].text, "y");
}

TEST_F(PhoneSortsTest, RangesOneRecordAndRangesOutsideTheList) {
  std::vector<Contact> one = Contacts({"only"});
  SortContacts(one);
  EXPECT_THAT(ContactNamesInOrder(one), ElementsAre("only"));

  std::vector<Contact> list = Contacts({"d", "c", "b", "a"});
  SortContacts(list, 1, 2);
  EXPECT_THAT(ContactNamesInOrder(list), ElementsAre("d", "b", "c", "a"));
  for (const auto& [low, high] : {std::pair{-1, 2}, {0, 4}, {3, 1}, {2, 2}}) {
    SortContacts(list, low, high);
    EXPECT_THAT(ContactNamesInOrder(list), ElementsAre("d", "b", "c", "a")) << low << ".." << high;
  }
  std::vector<Contact> none;
  SortContacts(none);
  EXPECT_TRUE(none.empty());
  app().phone.CallStaging.clear();
  SortCalls();
  EXPECT_TRUE(app().phone.CallStaging.empty());
}

TEST_F(PhoneSortsTest, ManyEqualNamesKeepTheStackShallow) {
  std::vector<Contact> list(50'000, ContactNamed("Same Name"));
  list[25'000].Name = "aardvark";
  list[100].Name = "zebra";
  SortContacts(list);
  EXPECT_EQ(list.front().Name, "aardvark");
  EXPECT_EQ(list.back().Name, "zebra");
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const Contact& c) { return c.Name == "Same Name"; }), 49'998);
}

TEST_F(PhoneSortsTest, AnyOrderOfInputEndsInKeyOrder) {
  // Shapes that a middle pivot handles worst, and random names.
  std::mt19937 random(7);
  std::vector<std::vector<Contact>> inputs;
  std::vector<Contact> pipe, sawtooth, randomNames, sorted;
  for (int i = 0; i < 4000; ++i) {
    const int organ = i < 2000 ? i : 3999 - i;
    pipe.push_back(ContactNamed("n" + std::to_string(100000 + organ)));
    sawtooth.push_back(ContactNamed("n" + std::to_string(100000 + i % 37)));
    randomNames.push_back(ContactNamed(std::string(1, static_cast<char>('A' + random() % 26)) +
                                  std::string(1, static_cast<char>('a' + random() % 26)) + std::to_string(random() % 50)));
    sorted.push_back(ContactNamed("n" + std::to_string(100000 + i)));
  }
  std::vector<Contact> reversed(sorted.rbegin(), sorted.rend());
  for (std::vector<Contact>* list : {&pipe, &sawtooth, &randomNames, &sorted, &reversed}) {
    const size_t size = list->size();
    SortContacts(*list);
    EXPECT_EQ(list->size(), size);
    EXPECT_TRUE(InKeyOrder(*list));
  }
}

}  // namespace
}  // namespace dw::test
