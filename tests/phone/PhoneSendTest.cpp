/*
 * Builds request bodies with the phonebody functions and checks them in two ways. The
 * parameterized test frames a body in a root element, parses it with pugixml and compares the
 * value read back with the expected text. The plain tests pin the exact bytes of the bodies, so a
 * change in attribute order, quoting or the self-closing form fails there even if the XML still
 * parses the same.
 */
#include "phone/PhoneSend.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace dw {
namespace {

// Every character that could end a value, an attribute or a line, and one
// XML forbids.
const std::string kAwkward = "A&B <C> \"D\" 'E'\r\nF\tG\x01H \xC3\xA9";
// Only the \x01 is gone. A parser turns a raw tab in an attribute into a space and a raw CR LF
// into one line end, so both survive only when written as character references.
const std::string kAwkwardRead = "A&B <C> \"D\" 'E'\r\nF\tGH \xC3\xA9";

struct BodyCase {
  const char* name;
  std::string body;
  const char* element;
  const char* attribute;  // "" for the element's text
};

class BodyEscaping : public ::testing::TestWithParam<BodyCase> {};

// The phone program's parser reads back each value exactly (the forbidden
// character left out), and the body holds one element: no value added one.
TEST_P(BodyEscaping, AValueReadsBackAsGiven) {
  const BodyCase& c = GetParam();
  pugi::xml_document doc;
  const std::string framed = "<PhoneControl.NET>" + c.body + "</PhoneControl.NET>";
  ASSERT_TRUE(doc.load_string(framed.c_str())) << c.body;
  const pugi::xml_node root = doc.child("PhoneControl.NET");
  // If <C> in a value were written raw it would become markup and change this count or the
  // element's children.
  ASSERT_EQ(std::distance(root.begin(), root.end()), 1);
  const pugi::xml_node element = root.child(c.element);
  ASSERT_TRUE(element) << c.body;
  for (const pugi::xml_node child : element.children()) EXPECT_NE(child.type(), pugi::node_element) << "text only";
  const std::string value = *c.attribute ? element.attribute(c.attribute).value() : element.text().get();
  EXPECT_EQ(value, kAwkwardRead);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyEscaping,
    ::testing::Values(BodyCase{"Dial", phonebody::Dial(kAwkward), "Dial", "number"},
                      BodyCase{"SmsNumber", phonebody::SendSms(kAwkward, "hi"), "SendSMS", "number"},
                      BodyCase{"SmsText", phonebody::SendSms("+49", kAwkward), "SendSMS", ""},
                      BodyCase{"Key", phonebody::SendKey(kAwkward), "SendKey", ""},
                      BodyCase{"HeadsetDevice", phonebody::ConnectHeadset(kAwkward, true), "BTConnectHSP", "device"},
                      BodyCase{"BookId", phonebody::RefreshPhoneBook(kAwkward), "RefreshPhoneBook", "id"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhoneBodies, AsThePhoneProgramKnowsThem) {
  // An empty id leaves the attribute out altogether.
  EXPECT_EQ(phonebody::RefreshPhoneBook(""), "<RefreshPhoneBook/>");
  EXPECT_EQ(phonebody::RefreshPhoneBook("SIM"), "<RefreshPhoneBook id=\"SIM\"/>");
  EXPECT_EQ(phonebody::ConnectHeadset("Nokia", true), "<BTConnectHSP device=\"Nokia\">True</BTConnectHSP>");
  EXPECT_EQ(phonebody::ConnectHeadset("Nokia", false), "<BTConnectHSP device=\"Nokia\">False</BTConnectHSP>");
  EXPECT_EQ(phonebody::Dial("+4917"), "<Dial number=\"+4917\"/>");
  EXPECT_EQ(phonebody::SendSms("+4917", "Hi"), "<SendSMS number=\"+4917\">Hi</SendSMS>");
  EXPECT_EQ(phonebody::SendKey("#"), "<SendKey>#</SendKey>");
}

TEST(PhoneBodies, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
  // The literal is split because b is a hex digit and would be read as part of the \xFF escape.
  EXPECT_EQ(EscapePhoneValue("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace dw
