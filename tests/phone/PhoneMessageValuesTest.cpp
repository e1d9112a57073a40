// Reading the values in the phone program's messages: attributes with the
// phone's hexadecimal form, the text below an element, numbers, switches,
// dates and times.
#include "phone/PhoneMessageValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "phone/PhoneMessageDocument.h"

namespace dw::test {
namespace {

// The node returned points into doc, so the caller must keep doc alive while using it. A parse
// failure is reported but does not stop the test.
pugi::xml_node ParsedMessageRoot(pugi::xml_document& doc, const char* xml) {
  EXPECT_TRUE(doc.load_string(xml));
  return doc.document_element();
}

struct MessageAttrCase {
  const char* xml;
  const char* expected;
  // Read from the converted value, not from the attribute as it was sent.
  int16_t number;  // what the value reads as a number
};

// Only a lower-case 0x at the start of a word is replaced: "10x1" holds one after a digit and
// stays, and so does "0X1F", which then reads as 0 because the number ends at the X. With two
// numbers, "&H0A &H0B", the first one counts and gives 10. A missing attribute gives an empty
// text, which reads as 0.
TEST(PhoneMessageValuesTest, AttributesTurnThePhonesHexadecimalIntoTheNumberMarker) {
  const MessageAttrCase cases[] = {
      {"<E/>", "", 0},
      {"<E other=\"5\"/>", "", 0},
      {"<E value=\"12\"/>", "12", 12},
      {"<E value=\"0x1F\"/>", "&H1F", 31},
      {"<E value=\"0X1F\"/>", "0X1F", 0},
      {"<E value=\"0x0A 0x0B\"/>", "&H0A &H0B", 10},
      {"<E value=\"10x1\"/>", "10x1", 10},
  };
  for (const MessageAttrCase& c : cases) {
    pugi::xml_document doc;
    const std::string value = GetXmlAttr("value", ParsedMessageRoot(doc, c.xml));
    EXPECT_EQ(value, c.expected) << c.xml;
    EXPECT_EQ(ReadPhoneInt16(value), std::optional<int16_t>(c.number)) << c.xml;
  }
}

// Parsed as any document is, and as a message is (a text before an
// element's first child kept in the element itself): the same text.
TEST(PhoneMessageValuesTest, AnElementsTextIsAllTheTextBelowItJoined) {
  // Pieces join in document order with nothing between them. CDATA counts as text; comments and
  // processing instructions add nothing and do not break the text around them.
  const std::pair<const char*, const char*> cases[] = {
      {"<E>plain</E>", "plain"},
      {"<E>a<b>b<c>c</c></b>d<![CDATA[<e>]]></E>", "abcd<e>"},
      {"<E><x/></E>", ""},
      {"<E/>", ""},
      {"<E>one<x/>two</E>", "onetwo"},
      {"<E><![CDATA[c]]>t<x>u</x></E>", "ctu"},
      {"<E><x>u</x>t<y/>v</E>", "utv"},
      {"<E>t<!-- c -->u</E>", "tu"},
      {"<E>t<?pi c?>u</E>", "tu"},
      {"<E><x>one</x><x>two</x></E>", "onetwo"},
  };
  // The two option sets store a leading text in different places, in a child node or in the
  // element itself, so the reader has to look in both without taking a piece twice.
  for (const unsigned options : {pugi::parse_default, kPhoneMessageParseOptions}) {
    for (const auto& [xml, expected] : cases) {
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_string(xml, options)) << xml;
      EXPECT_EQ(XmlElementText(doc.document_element()), expected) << xml << " options " << options;
    }
  }
  // An empty node is allowed and has no text.
  EXPECT_EQ(XmlElementText(pugi::xml_node()), "");
}

// Each of the 100000 nested elements holds one x before its child. A reader that called itself for
// each level could run out of stack here, so the walk must not depend on depth.
TEST(PhoneMessageValuesTest, ATextDeeperThanAnyStackReadsWhole) {
  std::string xml;
  for (int i = 0; i < 100000; ++i) xml += "<a>x";
  for (int i = 0; i < 100000; ++i) xml += "</a>";
  for (const unsigned options : {pugi::parse_default, kPhoneMessageParseOptions}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str(), options));
    EXPECT_EQ(XmlElementText(doc.document_element()), std::string(100000, 'x'));
  }
}

TEST(PhoneMessageValuesTest, NumbersRoundHalvesToEvenAndRefuseWhatDoesNotFitSixteenBits) {
  // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Blanks are skipped even
  // between digits, and reading ends at the first character that does not fit, so "7abc" is 7.
  // Text without a number is 0, whereas a number out of range, such as 32768, gives no value at
  // all.
  const std::pair<const char*, std::optional<int16_t>> cases[] = {
      {"10", 10},        {" 1 0", 10},     {"&H0A", 10},     {"2.5", 2},        {"3.5", 4},
      {"-5", -5},        {"abc", 0},       {"", 0},          {"32767", 32767},  {"32768", std::nullopt},
      {"-32769", std::nullopt}, {"99999999999", std::nullopt}, {"7abc", 7},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ReadPhoneInt16(text), expected) << text;
}

TEST(PhoneMessageValuesTest, SwitchesReadWordsInAnyCaseOrNumbersAndNothingElse) {
  // Any number other than 0 is on, including -1. An empty text gives no value here, unlike in
  // ReadPhoneInt16, where it is 0.
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"True", true},  {"FALSE", false},      {"true", true},         {"1", true},
      {"0", false},    {"-1", true},          {"yes", std::nullopt},  {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ReadPhoneSwitch(text), expected) << text;
}

TEST(PhoneMessageValuesTest, DatesInTheKnownFormsBecomeTheListsFormOthersStayAsSent) {
  // With the year last, the separator decides the order: dots put the day first and slashes the
  // month, so 07.03.2026 and 03/07/2026 are the same day. A year of two digits is not a known
  // form.
  const std::pair<const char*, const char*> cases[] = {
      {"2026/03/07", "2026/03/07"},
      {"2026-3-7", "2026/03/07"},
      {"07.03.2026", "2026/03/07"},
      {"03/07/2026", "2026/03/07"},
      {" 2024/02/29 ", "2024/02/29"},
      {"2023/02/29", "2023/02/29"},  // no such day: kept as sent
      {"2026/13/01", "2026/13/01"},
      {"26/03/07", "26/03/07"},
      {"yesterday", "yesterday"},
      {"2026\r/03\n/07", "2026/03/07"},  // control characters removed, then kept
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ReadPhoneDate(text), expected) << text;
}

TEST(PhoneMessageValuesTest, TimesBecomeHoursAndMinutesOrNothing) {
  // The hour may have one digit and is padded, but minutes need two. Seconds are checked and then
  // dropped: 23:59:59 gives 23:59, while 12:05:61 gives nothing. Unlike a date, a time that can't
  // be read is not kept as sent.
  const std::pair<const char*, const char*> cases[] = {
      {"9:05", "09:05"},  {"09:05", "09:05"}, {"23:59:59", "23:59"}, {"00:00:00", "00:00"},
      {"24:00", ""},      {"12:60", ""},      {"12:5", ""},          {"12:05:61", ""},
      {"noon", ""},       {"", ""},           {"12:05 PM", ""},      {"123:05", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ReadPhoneTime(text), expected) << text;
}

}  // namespace
}  // namespace dw::test
