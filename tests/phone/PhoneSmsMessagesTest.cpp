// Text messages as the phone program reports them: one received, all
// received, the answer to a send; what SMS.XML held kept beside them, and
// nothing of a message in the debug log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/PhoneMessagesFixture.h"
#include "phone/SmsAwaitedSends.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Joins all six fields with bars, so one string compares a whole record. An empty field shows as
// two bars side by side: "Anna|111|||first|" has no date, no time and no kind.
std::vector<std::string> MessageSmsLines(const std::vector<SmsEntry>& list) {
  std::vector<std::string> out;
  for (const SmsEntry& m : list) out.push_back(m.name + "|" + m.number + "|" + m.date + "|" + m.time + "|" + m.text + "|" + m.kind);
  return out;
}

// The messages differ only in name and type, so a test has to look for the name to tell which of
// them survived.
std::string SmsXmlWith(const std::vector<std::pair<const char*, const char*>>& messages) {
  std::string xml = "<?xml version=\"1.0\"?><AllSMS>";
  for (const auto& [name, type] : messages)
    xml += std::string("<SMS><Name>") + name + "</Name><Number>1</Number><Date>2026/01/01</Date><Time>10:00</Time>"
           "<Text>t</Text><Type>" + type + "</Type></SMS>";
  return xml + "</AllSMS>";
}

TEST_F(PhoneMessagesTest, AReceivedMessageFillsTheEmptyInboxAsksForAllAndRefillsTheShownInbox) {
  phone().PhoneContactList = {MessageContact("Anna", "0170111222")};
  Show("phonebook.skin", phonelist::kSmsIn);
  Silent();
  // Each value arrives in a form that must be normalized: 07.03.2026 becomes 2026/03/07, 9:05:00
  // becomes 09:05, and the blanks around the text go. The number +49170111222 still finds Anna,
  // whose contact is stored as 0170111222.
  Receive("<IncomingSMS number=\"+49170111222\" date=\"07.03.2026\" time=\"9:05:00\">  Hello there  </IncomingSMS>");
  EXPECT_THAT(MessageSmsLines(phone().SmsInList), ElementsAre("Anna|+49170111222|2026/03/07|09:05|Hello there|in"));
  EXPECT_TRUE(phone().IncomingSmsFlag);
  EXPECT_TRUE(phone().SmsLoaded);
  EXPECT_TRUE(PhoneListChanged(phonelist::kSmsIn));
  EXPECT_THAT(TakeSent(), ElementsAre("<RefreshSMS/>"));
  EXPECT_THAT(fills, ElementsAre(phonelist::kSmsIn));
  EXPECT_TRUE(SignOfLife());
  // A stranger is named by the number; the next message is added after.
  Receive("<IncomingSMS number=\"555\" date=\"someday\" time=\"late\">Hi</IncomingSMS>");
  // A date that cannot be read is kept as it came, while a time that cannot be read becomes empty.
  EXPECT_EQ(MessageSmsLines(phone().SmsInList).back(), "555|555|someday||Hi|in");
}

TEST_F(PhoneMessagesTest, AllMessagesReplaceTheInboxSorted) {
  // Puts the state where a refresh has been asked for, with an empty staging list ready; the
  // answer then moves it from 2 to 3.
  phone().SmsRefreshState = 2;
  EmptyPhoneList(phone().SmsStaging);
  Silent();
  phone().PhoneLinkUp = true;
  Receive(
      "<AllSMS>"
      "<SMS number=\"2\" date=\"2026/03/08\" time=\"10:00\">second</SMS>"
      "<SMS number=\"1\" date=\"2026-03-07\" time=\"10:00\">first</SMS>"
      "</AllSMS>");
  // The answer lists March 8 before March 7, so this order comes from sorting. The dashes of
  // 2026-03-07 have become slashes.
  EXPECT_THAT(MessageSmsLines(phone().SmsInList),
              ElementsAre("1|1|2026/03/07|10:00|first|", "2|2|2026/03/08|10:00|second|"));
  EXPECT_EQ(phone().SmsRefreshState, 3);
  EXPECT_TRUE(SignOfLife());
  // An answer nobody asked for replaces the inbox too.
  Receive("<AllSMS><SMS number=\"3\" date=\"2026/03/09\" time=\"10:00\">third</SMS></AllSMS>");
  EXPECT_THAT(MessageSmsLines(phone().SmsInList), ElementsAre("3|3|2026/03/09|10:00|third|"));
}

TEST_F(PhoneMessagesTest, AnUnaskedAnswerKeepsTheOutboxAndArchiveSmsXmlHeld) {
  dir.Write("SMS.XML", SmsXmlWith({{"Out1", "Outbox"}, {"Out2", "Outbox"}, {"Kept", "Archiv"}}));
  ASSERT_FALSE(phone().SmsLoaded);
  // The answer has to bring in the lists of SMS.XML before the inbox is replaced. Without that,
  // the save below would write the file without Out1, Out2 and Kept.
  Receive("<AllSMS><SMS number=\"3\" date=\"2026/03/09\" time=\"10:00\">new</SMS></AllSMS>");
  EXPECT_TRUE(phone().SmsLoaded);
  SavePhoneListsXml();
  const std::string file = dir.Read("SMS.XML");
  for (const char* kept : {"Out1", "Out2", "Kept", ">new<"}) EXPECT_THAT(file, HasSubstr(kept));
}

TEST_F(PhoneMessagesTest, ASentMessageMovesFromTheOutboxToTheEmptySentList) {
  platform.Clock().SetLocal({.year = 2026, .month = 3, .day = 7, .hour = 14, .minute = 5});
  PhoneState& p = phone();
  p.SmsLoaded = true;
  p.SmsOutList = {MessageSms("Anna", "111", "first"),
                  MessageSms("Bert", "222", "second")};
  EmptyPhoneList(p.SmsSentList);
  // The message sent is found by its content, not by the selection.
  p.SmsIndex = 0;
  // The index points at Anna's record while the awaited message is Bert's, so a move that followed
  // the index would take the wrong one.
  AwaitSmsAnswer(MessageSms("Bert", "222", "second"));
  p.EntryText = "second";
  Receive("<SMSSent>True</SMSSent>");
  // Date and time are those of the clock set above, and the kind becomes "out", although the
  // outbox record had none of the three.
  EXPECT_THAT(MessageSmsLines(p.SmsSentList), ElementsAre("Bert|222|2026/03/07|14:05|second|out"));
  EXPECT_THAT(MessageSmsLines(p.SmsOutList), ElementsAre("Anna|111|||first|"));
  EXPECT_EQ(p.SmsSendState, 2);
  EXPECT_FALSE(p.SmsAwaitingResult);
  EXPECT_EQ(p.EntryText, "");
  EXPECT_EQ(p.EntryKind, "   ");
  EXPECT_THAT(dir.Read("SMS.XML"), HasSubstr("second"));
  // Any other answer: not sent, the outbox kept.
  AwaitSmsAnswer(MessageSms("Anna", "111", "first"));
  // The comparison is case-sensitive: "true" in lower case counts as a refusal and gives state 3.
  Receive("<SMSSent>true</SMSSent>");
  EXPECT_EQ(p.SmsSendState, 3);
  EXPECT_FALSE(p.SmsAwaitingResult);
  EXPECT_THAT(MessageSmsLines(p.SmsOutList), ElementsAre("Anna|111|||first|"));
}

TEST_F(PhoneMessagesTest, AReceivedMessageNeverReachesTheLogButReachesTheFile) {
  Receive("<IncomingSMS number=\"+4917099887766\" date=\"2026/03/07\" time=\"10:00\">Geheimnis</IncomingSMS>");
  // The <x> is never closed, so this body does not parse. The path that handles a bad message must
  // keep number and text out of the log as well.
  Receive("<IncomingSMS number=\"+4917099887766\">Geheimnis<x></IncomingSMS>");
  SavePhoneListsXml();
  const std::string log = dir.Read("debug.txt");
  EXPECT_THAT(log, Not(HasSubstr("4917099887766")));
  EXPECT_THAT(log, Not(HasSubstr("Geheimnis")));
  const std::string file = dir.Read("SMS.XML");
  EXPECT_THAT(file, HasSubstr("+4917099887766"));
  EXPECT_THAT(file, HasSubstr("Geheimnis"));
}

}  // namespace
}  // namespace dw::test
