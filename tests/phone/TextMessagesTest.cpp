// Writing text messages through the words, on fixture screens with the real
// screen changes: where "send" takes the recipient from, forwarding and
// replying, the editor's send with the phone's answers matched to the
// message sent, keeping in the outbox and the archive, deleting, and what
// SMS.XML holds after each change.
#include "phone/TextMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "phone/PhoneMessagesFixture.h"
#include "phone/SmsAwaitedSends.h"
#include "playback/source/ScreenChangeHooks.h"
#include "screen/ScreenTextBox.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string kEditor = "smsoutdetails.skin";

// Leaves out date, time and kind, which most tests here do not care about. A list emptied of its
// messages still holds one blank record, which shows as "||".
std::vector<std::string> SmsLines(const std::vector<SmsEntry>& list) {
  std::vector<std::string> out;
  for (const SmsEntry& m : list) out.push_back(m.name + "|" + m.number + "|" + m.text);
  return out;
}

class TextMessagesTest : public PhoneMessagesTest {
 protected:
  // The clock is fixed at 2026/03/07 14:05, so dates written by the code are known. Anna is the
  // one contact, stored as +49 170 1234567, which is why a typed 0170 1234567 is named Anna by its
  // last seven digits.
  void SetUp() override {
    PhoneMessagesTest::SetUp();
    // The message screens are built with their text box 0.
    buildLoadedScreen = [](SkinForm& s) {
      // The helpers below and the message words work on text box 0, so both message screens need
      // one as soon as they are loaded.
      if (s.Tag == "smsoutdetails.skin" || s.Tag == "smsindetails.skin") s.AddTextbox("T,1,1,100,20");
    };
    InstallScreenChange();
    InstallTextMessages();
    platform.Clock().SetLocal({.year = 2026, .month = 3, .day = 7, .hour = 14, .minute = 5});
    phone().PhoneContactList = {MessageContact("Anna", "+49 170 1234567")};
    phone().PhoneBookLoaded = true;
  }

  // The text box 0 of a loaded screen.
  static platform::TextBox* BoxOf(const std::string& tag) {
    // A negative slot means the screen is not loaded; callers then get null instead of a box.
    const int slot = FindScreen(tag);
    if (slot < 0) return nullptr;
    return TextBoxAt(*app().screen.Screens[static_cast<size_t>(slot)], 0);
  }
  static std::string EditorText() {
    const platform::TextBox* box = BoxOf(kEditor);
    // The placeholder makes a missing editor fail the comparison with a readable text instead of
    // crashing the test.
    return box ? box->Text() : "(no editor)";
  }
  static void TypeInEditor(const std::string& text) {
    // A failed ASSERT leaves only this helper, not the test calling it, but it does so before the
    // box is dereferenced.
    ASSERT_EQ(app().screen.CurScreen, kEditor);
    BoxOf(kEditor)->SetText(text);
  }
  // A command as the current screen gives it.
  static void Command(const std::string& command) { Exec("\"" + command + "\"", CurrentScreenHandle()); }
  // A screen loaded by the dispatcher, its phone list showing list.
  static void Open(const std::string& tag, int16_t list) {
    Command("load;" + tag);
    ASSERT_EQ(app().screen.CurScreen, tag);
    // Set after the load, because only then is the handle that of the new screen.
    CurrentScreenHandle()->ShowPB = true;
    CurrentScreenHandle()->CurInList = list;
  }
  // What the link does when its connection is lost.
  static void LoseConnection() { phone().Link.Hooks.EndAwaitedSends(); }

  // Opens the editor for a new message to number and sends text.
  void ComposeAndSend(const std::string& number, const std::string& text) {
    // The word comes first and the recipient is filled in afterwards, so opening a new message
    // cannot wipe it. Name and number are the same, which is why records made here read
    // "0170|0170|text".
    Word("newsms");
    phone().EntryNumber = number;
    phone().EntryName = number;
    TypeInEditor(text);
    Word("send");
  }
};

// ---- Where "send" takes the recipient from ----

struct SendFromCase {
  const char* name;
  std::function<void(CallsTest&)> setUp;
  // Empty when the screen must stay the one current before "send".
  std::string screenAfter;
  std::string number;  // EntryNumber afterwards
  std::string entryName;
  // The commands run, in order, beginning with those setUp itself gives through the dispatcher.
  std::vector<std::string> executed;
  bool fresh = true;  // the editor opened for a new message
  // googletest finds this by argument lookup and prints the case name instead of the raw bytes of
  // the struct.
  friend void PrintTo(const SendFromCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture is already a googletest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SendFromScreenTest : public TextMessagesTest, public ::testing::WithParamInterface<SendFromCase> {};

// Stands for a contact chosen in a list. An empty string means the contact lacks that number.
void SelectedContact(const std::string& home, const std::string& mobil) {
  PhoneState& p = app().phone;
  p.ContactName = "Bert";
  p.ContactPhoneHome = home;
  p.ContactPhoneMobil = mobil;
}

TEST_P(SendFromScreenTest, SendTakesTheRecipientAndOpensTheEditorOrTheChooser) {
  const SendFromCase& c = GetParam();
  PhoneState& p = phone();
  // Stale values from an earlier message. A case that expects 999 and Old afterwards shows that
  // "send" left the recipient alone, and the text shows whether a new message really starts empty.
  p.EntryText = "left over";
  p.EntryNumber = "999";
  p.EntryName = "Old";
  c.setUp(*this);
  // Taken after setUp, which may itself change the screen.
  const std::string before = app().screen.CurScreen;
  Word("send");
  EXPECT_EQ(app().screen.CurScreen, c.screenAfter.empty() ? before : c.screenAfter);
  EXPECT_EQ(p.EntryNumber, c.number);
  EXPECT_EQ(p.EntryName, c.entryName);
  EXPECT_THAT(Executed(), ::testing::ElementsAreArray(c.executed));
  // A new message belongs to no list, so saving it later cannot hit the record selected in the
  // list shown. The case that returns to an open editor is exempt, as nothing is started anew
  // there.
  if (c.screenAfter == kEditor && c.fresh) {
    EXPECT_EQ(EditorText(), "");
    EXPECT_EQ(p.EntryKind, "out");
    EXPECT_EQ(p.PhoneListNo, phonelist::kNone);
  }
  EXPECT_EQ(p.ChoosingSmsRecipient, c.screenAfter == "choose_dial_number.skin");
}

INSTANTIATE_TEST_SUITE_P(
    TextMessages, SendFromScreenTest,
    ::testing::Values(
        SendFromCase{"TypedNumberNamedByItsLastSevenDigits",
                     [](CallsTest& t) { CallsTest::Box(t.Show("rozed.skin"), "Number_Manual_Rozed", " 0170 1234567 "); },
                     kEditor, "0170 1234567", "Anna", {"send", "load;smsoutdetails.skin"}},
        SendFromCase{"TypedStrangerIsNamedByTheNumber",
                     [](CallsTest& t) { CallsTest::Box(t.Show("rozed.skin"), "number_manual_rozed", "555"); },
                     kEditor, "555", "555", {"send", "load;smsoutdetails.skin"}},
        SendFromCase{"TypedPlusOpensNothing",
                     [](CallsTest& t) { CallsTest::Box(t.Show("rozed.skin"), "number_manual_rozed", "+"); }, "",
                     "+", "Old", {"send"}},
        SendFromCase{"InboxShownDoesNothing", [](CallsTest& t) { t.Show("rozed.skin", phonelist::kSmsIn); }, "",
                     "999", "Old", {"send"}},
        SendFromCase{"OutboxShownWritesANewMessageToItsRecipient",
                     [](CallsTest& t) {
                       // The recipient is taken from the entry fields, still 999 and Old, while
                       // the text "left over" must not come along.
                       t.Show("rozed.skin", phonelist::kSmsOut);
                       app().phone.PhoneListNo = phonelist::kSmsOut;
                     },
                     kEditor, "999", "Old", {"send", "load;smsoutdetails.skin"}},
        SendFromCase{"ContactWithOneNumber",
                     [](CallsTest& t) {
                       t.Show("rozed.skin", phonelist::kPhoneContacts);
                       // With the home number empty there is nothing to choose, so 0171 is used at
                       // once.
                       SelectedContact("", "0171");
                     },
                     kEditor, "0171", "Bert", {"send", "load;smsoutdetails.skin"}},
        SendFromCase{"ContactWithTwoNumbersOpensTheChooser",
                     [](CallsTest& t) {
                       t.Show("rozed.skin", phonelist::kPhoneContacts);
                       // Both numbers are set, so the choice is left to the user and the entry
                       // keeps 999 and Old until then.
                       SelectedContact("040", "0171");
                     },
                     "choose_dial_number.skin", "999", "Old", {"send", "menu;choose_dial_number.skin"}},
        SendFromCase{"ContactDetailsLeaveFirst",
                     [](CallsTest& t) {
                       t.Show("contacts.skin", phonelist::kPhoneContacts);
                       // Loads the details on top of the contacts screen. The expected commands
                       // show "exit" before the editor is loaded, so the details are not left
                       // underneath it.
                       Exec("\"load;contactdetails.skin\"", CurrentScreenHandle());
                       SelectedContact("040", "");
                     },
                     kEditor, "040", "Bert",
                     {"load;contactdetails.skin", "send", "exit", "load;smsoutdetails.skin"}},
        SendFromCase{"CallWithoutNumberOpensNothing",
                     [](CallsTest& t) {
                       t.Show("rozed.skin", phonelist::kAllCalls);
                       // Neither a home nor a mobile number is there, and ContactField is empty
                       // too, so no recipient can be found and the editor stays closed.
                       SelectedContact("", "");
                       app().phone.ContactName = "|-un-|";
                       app().phone.ContactField = "";
                     },
                     "", "999", "Old", {"send"}},
        SendFromCase{"RecipientScreenTakesTheNumberAndGoesBack",
                     [](CallsTest&) {
                       // The editor is opened first and the number screen over it, so "send" only
                       // has to exit to reach the editor again. That is why no second load of the
                       // editor is expected.
                       Exec("\"load;smsoutdetails.skin\"", CurrentScreenHandle());
                       Exec("\"load;smsnumber.skin\"", CurrentScreenHandle());
                       CallsTest::Box(CurrentScreenHandle(), "number_manual_rozed", "0170 1234567");
                     },
                     kEditor, "0170 1234567", "Anna",
                     {"load;smsoutdetails.skin", "load;smsnumber.skin", "send", "exit"}, false},
        SendFromCase{"CallsScreenDoesNothing", [](CallsTest& t) { t.Show("calls.skin", phonelist::kAllCalls); }, "",
                     "999", "Old", {"send"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Forwarding and replying ----

class ReceivedMessageTest : public TextMessagesTest {
 protected:
  // The received message from Anna opened from the message list.
  void OpenReceived() {
    // Fills the entry fields as a selection in the inbox would, then opens the list and the
    // details above it. The list has to lie underneath, since the tests check that leaving the
    // editor ends there.
    PhoneState& p = phone();
    p.EntryName = "Anna";
    p.EntryNumber = "+491701234567";
    p.EntryText = "See you at 8";
    p.EntryKind = "in";
    p.PhoneListNo = phonelist::kSmsIn;
    Open("sms.skin", phonelist::kSmsIn);
    Command("load;smsindetails.skin");
    ASSERT_EQ(app().screen.CurScreen, "smsindetails.skin");
  }
};

TEST_F(ReceivedMessageTest, ForwardKeepsTheTextWithoutRecipientAndExitReturnsPastTheMessage) {
  OpenReceived();
  Word("send");
  EXPECT_EQ(app().screen.CurScreen, kEditor);
  EXPECT_EQ(EditorText(), "See you at 8");
  // Forwarding keeps the text but drops Anna as recipient, so the user has to pick a new one.
  EXPECT_EQ(phone().EntryNumber, "");
  EXPECT_EQ(phone().EntryName, "");
  // A single exit reaches the list: the details screen was given up when the editor opened.
  Word("exit");
  EXPECT_EQ(app().screen.CurScreen, "sms.skin");
}

TEST_F(ReceivedMessageTest, ReplyGoesToTheSenderEmptyOrQuoted) {
  struct Case {
    const char* command;
    bool opens;
    const char* text;
  };
  // QUOTED in capitals shows that the argument is matched without regard to case. An unknown
  // argument such as "plain" opens nothing. That case stands last because it leaves the details
  // screen open, while the other two return to the list.
  for (const Case& c : {Case{"reply", true, ""}, Case{"reply;QUOTED", true, "See you at 8"},
                        Case{"reply;plain", false, ""}}) {
    SCOPED_TRACE(c.command);
    // Opened anew each round, because a reply changes the entry fields, above all the text and the
    // kind.
    OpenReceived();
    Command(c.command);
    if (!c.opens) {
      EXPECT_EQ(app().screen.CurScreen, "smsindetails.skin");
      EXPECT_EQ(phone().EntryText, "See you at 8");
      continue;
    }
    EXPECT_EQ(app().screen.CurScreen, kEditor);
    EXPECT_EQ(EditorText(), c.text);
    EXPECT_EQ(phone().EntryNumber, "+491701234567");
    EXPECT_EQ(phone().EntryKind, "out");
    Word("exit");
    EXPECT_EQ(app().screen.CurScreen, "sms.skin");
  }
}

TEST_F(ReceivedMessageTest, ReplyElsewhereDoesNothing) {
  // The word only works on a received message, so on the calls screen both forms must leave screen
  // and text as they are.
  Show("calls.skin", phonelist::kAllCalls);
  phone().EntryText = "kept";
  Word("reply");
  Command("reply;quoted");
  EXPECT_EQ(app().screen.CurScreen, "calls.skin");
  EXPECT_EQ(phone().EntryText, "kept");
}

// ---- Sending from the editor ----

TEST_F(TextMessagesTest, TheEditorRefusesBlanksAndAMissingRecipient) {
  // The first pair has a recipient but only blanks as text, the second a text but no recipient.
  // Neither may reach the link, change the send state or be kept.
  for (const auto& [number, text] : {std::pair{"0170", "   "}, std::pair{"", "Hallo"}}) {
    Word("newsms");
    phone().EntryNumber = number;
    TypeInEditor(text);
    Word("send");
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(phone().SmsSendState, 0);
  }
  // The single blank record of an empty outbox: the refused messages were not stored either.
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("||"));
}

TEST_F(TextMessagesTest, ASendGoesOutEscapedAndItsConfirmationMovesItToTheSentList) {
  // The blanks at both ends are trimmed before anything else, and the text is escaped only for the
  // wire and the file; the outbox record holds it unescaped.
  ComposeAndSend("0170", "  <b>& \"x\"  ");
  EXPECT_THAT(TakeSent(), ElementsAre("<SendSMS number=\"0170\">&lt;b&gt;&amp; &quot;x&quot;</SendSMS>"));
  // State 1 means sent and waiting for the answer; 2 and 3 below are its two outcomes, sent and
  // not sent.
  EXPECT_EQ(phone().SmsSendState, 1);
  EXPECT_TRUE(phone().SmsAwaitingResult);
  ASSERT_THAT(SmsLines(phone().SmsOutList), ElementsAre("0170|0170|<b>& \"x\""));
  EXPECT_EQ(phone().SmsOutList[0].date, "2026/03/07");
  EXPECT_THAT(dir.Read("SMS.XML"), HasSubstr("&lt;b&gt;&amp;"));
  // Moved on by four minutes between send and answer, so the 14:09 checked below can only be the
  // time of the confirmation and not the 14:05 of the send.
  platform.Clock().SetLocal({.year = 2026, .month = 3, .day = 7, .hour = 14, .minute = 9});
  Receive("<SMSSent>True</SMSSent>");
  EXPECT_EQ(phone().SmsSendState, 2);
  EXPECT_FALSE(phone().SmsAwaitingResult);
  EXPECT_THAT(SmsLines(phone().SmsSentList), ElementsAre("0170|0170|<b>& \"x\""));
  EXPECT_EQ(phone().SmsSentList[0].time, "14:09");
  // Moving the last message out leaves one blank record instead of an empty list.
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("||"));
  EXPECT_EQ(EditorText(), "");
  const std::string file = dir.Read("SMS.XML");
  // First and last place are the same, so the text does not stand in the file twice, once as
  // outbox and once as sent message.
  EXPECT_EQ(file.find("&lt;b&gt;"), file.rfind("&lt;b&gt;")) << "kept once, as sent: " << file;
  // Leaving the emptied editor keeps nothing.
  Word("exit");
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("||"));
}

TEST_F(TextMessagesTest, ARefusedSendStaysInTheOutboxAndASecondSendAddsNoEntry) {
  ComposeAndSend("0170", "Hallo");
  Receive("<SMSSent>False</SMSSent>");
  EXPECT_EQ(phone().SmsSendState, 3);
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("0170|0170|Hallo"));
  // The editor still holds the refused text, so this send finds its record in the outbox and
  // reuses it instead of adding another.
  Word("send");
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("0170|0170|Hallo"));
  // Nothing was taken from the sent bodies before, so both the refused and the repeated send are
  // counted here.
  EXPECT_THAT(TakeSent(), ::testing::SizeIs(2));
  Receive("<SMSSent>True</SMSSent>");
  EXPECT_THAT(SmsLines(phone().SmsSentList), ElementsAre("0170|0170|Hallo"));
}

TEST_F(TextMessagesTest, AnswersMoveTheMessagesSentWhateverIsSelectedSince) {
  PhoneState& p = phone();
  // Comes before the lists are filled by hand, so that reading SMS.XML is over and cannot
  // interfere with them later.
  EnsureSmsLoaded();
  p.SmsOutList = {MessageSms("Old", "1", "untouched"), MessageSms("Bert", "222", "B text")};
  p.SmsInList = {MessageSms("Cleo", "3", "inbox")};
  ComposeAndSend("0170", "A text");
  // The user looks at an inbox message, then sends B from the outbox.
  p.PhoneListNo = phonelist::kSmsIn;
  p.SmsIndex = 0;
  Open("sms.skin", phonelist::kSmsOut);
  p.PhoneListNo = phonelist::kSmsOut;
  p.SmsIndex = 1;
  p.EntryName = "Bert";
  p.EntryNumber = "222";
  p.EntryText = "B text";
  // Loads the editor with the selected record instead of starting a new message. The text is
  // unchanged, so sending B adds no fourth record to the outbox.
  Command("load;smsoutdetails.skin");
  Word("send");
  EXPECT_THAT(SmsLines(p.SmsOutList), ElementsAre("Old|1|untouched", "Bert|222|B text", "0170|0170|A text"));
  // Answers carry no number or text, so they are matched by order: the first belongs to A, sent
  // first, the second to B. The order of the sent list shows it.
  Receive("<SMSSent>True</SMSSent>");
  Receive("<SMSSent>True</SMSSent>");
  EXPECT_THAT(SmsLines(p.SmsSentList), ElementsAre("0170|0170|A text", "Bert|222|B text"));
  EXPECT_THAT(SmsLines(p.SmsOutList), ElementsAre("Old|1|untouched"));
  EXPECT_THAT(SmsLines(p.SmsInList), ElementsAre("Cleo|3|inbox"));
  EXPECT_THAT(Warnings(), IsEmpty());
  // An answer nothing waits for moves nothing and says so once.
  Receive("<SMSSent>True</SMSSent>");
  EXPECT_THAT(SmsLines(p.SmsOutList), ElementsAre("Old|1|untouched"));
  EXPECT_THAT(Warnings(), ElementsAre("WARNING! Phone link: sent message not found in the outbox"));
}

TEST_F(TextMessagesTest, ALostConnectionEndsTheSendsAwaitingAnAnswer) {
  ComposeAndSend("0170", "A text");
  Word("exit");
  // A can no longer be confirmed, so it counts as not sent and is dropped from the waiting sends.
  // Otherwise the answer to B below would be taken for A's and move the wrong message.
  LoseConnection();
  EXPECT_EQ(phone().SmsSendState, 3);
  EXPECT_FALSE(phone().SmsAwaitingResult);
  ComposeAndSend("0171", "B text");
  Receive("<SMSSent>True</SMSSent>");
  EXPECT_THAT(SmsLines(phone().SmsSentList), ElementsAre("0171|0171|B text"));
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("0170|0170|A text"));
}

TEST_F(TextMessagesTest, AnErrorAnswerEndsTheOldestSendAsNotSent) {
  ComposeAndSend("0170", "A text");
  ComposeAndSend("0171", "B text");
  // Two sends are waiting, and the error ends only A. The state shows 3 for A while the waiting
  // flag stays true for B, whose confirmation must then move B and leave A in the outbox.
  Receive("<Error>busy</Error>");
  EXPECT_EQ(phone().SmsSendState, 3);
  EXPECT_TRUE(phone().SmsAwaitingResult);
  Receive("<SMSSent>True</SMSSent>");
  EXPECT_THAT(SmsLines(phone().SmsSentList), ElementsAre("0171|0171|B text"));
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("0170|0170|A text"));
}

TEST_F(TextMessagesTest, LeavingTheEditorRightAfterASendKeepsNoSecondCopy) {
  ComposeAndSend("0170", "Hallo");
  // The send already stored the message, and leaving normally keeps a changed text, so this exit
  // must recognize that the text is stored.
  Word("exit");
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("0170|0170|Hallo"));
  Receive("<SMSSent>True</SMSSent>");
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("||"));
  EXPECT_THAT(SmsLines(phone().SmsSentList), ElementsAre("0170|0170|Hallo"));
}

TEST_F(TextMessagesTest, ASendTheLinkCannotTakeIsNotSentAndStaysInTheOutbox) {
  // Two ways to fail: the link counts as up but has no socket to write to, or it is down from the
  // start. Both must end in state 3 at once, since no answer would ever come to end the waiting.
  for (const bool linkUp : {true, false}) {
    SCOPED_TRACE(linkUp ? "no socket" : "link down");
    phone().PhoneSendBusy = false;  // nothing queues: the socket is asked
    phone().PhoneLinkUp = linkUp;
    // Reset so that the 3 checked below comes from this round and not from the one before.
    phone().SmsSendState = 0;
    ComposeAndSend("0170", linkUp ? "one" : "two");
    EXPECT_EQ(phone().SmsSendState, 3);
    EXPECT_FALSE(phone().SmsAwaitingResult);
  }
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("0170|0170|one", "0170|0170|two"));
}

TEST_F(TextMessagesTest, SendingWithTheLinkDownWritesSmsXmlKeepingMessagesNeverRead) {
  // One message each for inbox, outbox and archive, none of them read before the send. The send
  // has to load them before it writes the file again, or they would be lost.
  dir.Write("SMS.XML",
            "<?xml version=\"1.0\"?><AllSMS>"
            "<SMS><Name>a</Name><Number>1</Number><Date>2026/01/01</Date><Time>10:00</Time><Text>first</Text>"
            "<Type>Inbox</Type></SMS>"
            "<SMS><Name>b</Name><Number>2</Number><Date>2026/01/01</Date><Time>10:00</Time><Text>second</Text>"
            "<Type>Outbox</Type></SMS>"
            "<SMS><Name>c</Name><Number>3</Number><Date>2026/01/01</Date><Time>10:00</Time><Text>third</Text>"
            "<Type>Archiv</Type></SMS></AllSMS>");
  phone().PhoneLinkUp = false;
  ComposeAndSend("0170", "fourth");
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_EQ(phone().SmsSendState, 3);
  const std::string file = dir.Read("SMS.XML");
  for (const char* kept : {"first", "second", "third", "fourth"}) EXPECT_THAT(file, HasSubstr(kept));
}

// ---- Keeping ----

TEST_F(TextMessagesTest, LeavingTheEditorWithAChangedTextKeepsOneOutboxCopyHoweverOftenItIsLeft) {
  Word("newsms");
  phone().EntryNumber = "0170";
  TypeInEditor("draft");
  // The keyboard and the recipient screen come and go: still the first text
  // compared with.
  Command("load;osk.skin");
  // Going to the keyboard leaves the editor just as "exit" does, so the draft is kept then too and
  // must find the same record each time.
  Command("exit");
  Word("recipient");
  EXPECT_EQ(app().screen.CurScreen, "smsnumber.skin");
  Command("exit");
  EXPECT_EQ(app().screen.CurScreen, kEditor);
  EXPECT_EQ(EditorText(), "draft");
  // Each leaving kept the draft in the same outbox record.
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("|0170|draft"));
  // The changed text replaces the record made from "draft"; a second record would show in the list
  // checked next. The name stays empty because only the number was set.
  TypeInEditor("draft, longer");
  Word("exit");
  EXPECT_THAT(SmsLines(phone().SmsOutList), ElementsAre("|0170|draft, longer"));
  EXPECT_THAT(dir.Read("SMS.XML"), HasSubstr("draft, longer"));
}

TEST_F(TextMessagesTest, SaveArchivesANewCopyOrChangesTheArchivedMessageInPlace) {
  PhoneState& p = phone();
  EnsureSmsLoaded();
  p.SmsInList = {SmsEntry{"Anna", "1", "hello", "2026/01/02", "08:15", "in"}};
  p.SmsArchiveList = {SmsEntry{"Bert", "2", "kept", "2025/12/24", "18:00", "out"}};
  Open("sms.skin", phonelist::kSmsIn);
  // The entry fields and the index together stand for a selection of the inbox message, which the
  // details screen and "save" then work on.
  p.EntryName = "Anna", p.EntryNumber = "1", p.EntryText = "hello", p.EntryDate = "2026/01/02", p.EntryTime = "08:15";
  p.PhoneListNo = phonelist::kSmsIn;
  p.SmsIndex = 0;
  Command("load;smsindetails.skin");
  Word("save");
  // The message comes from the inbox, so saving appends it behind Bert's.
  ASSERT_EQ(p.SmsArchiveList.size(), 2U);
  EXPECT_EQ(p.SmsArchiveList[1].text, "hello");
  // The copy keeps the date and time of the message, not the 2026/03/07 of the clock.
  EXPECT_EQ(p.SmsArchiveList[1].date + " " + p.SmsArchiveList[1].time, "2026/01/02 08:15");
  // The archived message, shown from the archive and changed, is saved over.
  Command("exit");
  CurrentScreenHandle()->CurInList = phonelist::kSmsArchive;
  // List and index now name record 0 of the archive, which is what makes "save" change that record
  // instead of adding a third.
  p.PhoneListNo = phonelist::kSmsArchive;
  p.SmsIndex = 0;
  p.EntryName = "Bert", p.EntryNumber = "2", p.EntryText = "kept, changed";
  Command("load;smsoutdetails.skin");
  Word("save");
  EXPECT_THAT(SmsLines(p.SmsArchiveList), ElementsAre("Bert|2|kept, changed", "Anna|1|hello"));
  // Saving over a record keeps its own date. The entry fields were last given Anna's 2026/01/02 by
  // this test, and that must not end up here.
  EXPECT_EQ(p.SmsArchiveList[0].date, "2025/12/24");
  EXPECT_THAT(dir.Read("SMS.XML"), HasSubstr("kept, changed"));
}

// A new message written while the outbox is shown beside it is added, and
// never saved over the outbox message selected there.
TEST_F(TextMessagesTest, ANewMessageNeverOverwritesTheSelectedOutboxMessage) {
  PhoneState& p = phone();
  EnsureSmsLoaded();
  p.SmsOutList = {MessageSms("Bert", "222", "selected")};
  Show("rozed.skin", phonelist::kSmsOut);
  p.PhoneListNo = phonelist::kSmsOut;
  p.SmsIndex = 0;
  p.EntryName = "Bert", p.EntryNumber = "222", p.EntryText = "selected";
  Word("send");  // a new message to Bert
  // The recipient was taken over from the selection, but the link to record 0 was not, so leaving
  // the editor appends this text and "selected" stays.
  TypeInEditor("new one");
  Word("exit");
  EXPECT_THAT(SmsLines(p.SmsOutList), ElementsAre("Bert|222|selected", "Bert|222|new one"));
}

// ---- Deleting ----

struct DeleteCase {
  const char* name;
  size_t messages;     // in the outbox before: A, then B
  // Differs from the list deleted from in one case, to show that a list not on screen is not
  // refilled.
  int16_t shown;       // the list the current screen shows
  int16_t phoneListNo;
  // -1 stands for the list in PhoneListNo.
  int32_t list;
  // -1 stands for the message at SmsIndex, which the test sets to 0.
  int32_t index;
  std::vector<std::string> outbox;  // afterwards
  // Whether SMS.XML exists afterwards. Nothing writes it before the delete, so its presence shows
  // that the delete saved.
  bool written;
  friend void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }
};

class DeleteSmsTest : public TextMessagesTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteSmsTest, DeleteRemovesOneMessageAndRefillsTheShownList) {
  const DeleteCase& c = GetParam();
  PhoneState& p = phone();
  EnsureSmsLoaded();
  p.SmsOutList = {MessageSms("A", "1", "one"), MessageSms("B", "2", "two")};
  // Cuts the list to the wanted length: 1 drops B and leaves A alone.
  p.SmsOutList.resize(c.messages);
  p.PhoneListNo = c.phoneListNo;
  p.SmsIndex = 0;
  Show("sms.skin", c.shown);
  // Showing the screen may itself fill the list, so only the fills caused by the delete are
  // counted.
  fills.clear();
  app().command.Hooks.DeleteSms(c.list, c.index);
  EXPECT_THAT(SmsLines(p.SmsOutList), ::testing::ElementsAreArray(c.outbox));
  EXPECT_EQ(std::filesystem::exists(dir / "SMS.XML"), c.written);
  // Works out the list the call refers to: for list -1 and PhoneListNo 8 it is 8.
  const int32_t meant = c.list == -1 ? c.phoneListNo : c.list;
  // The refill depends only on whether the list meant is the one shown, not on whether a message
  // was removed. Index 2 in a list of two removes nothing, yet list 8 is filled again; deleting
  // from list 8 while 7 is shown fills nothing.
  EXPECT_EQ(fills, c.shown == meant ? std::vector<int16_t>{c.shown} : std::vector<int16_t>{});
}

// List 8 is the outbox. In the first case -1 and -1 lead to list 8 and index 0, so A goes and B
// stays. In the last, PhoneListNo is -1 as well, so no list is meant and nothing is changed or
// written.
INSTANTIATE_TEST_SUITE_P(
    TextMessages, DeleteSmsTest,
    ::testing::Values(DeleteCase{"TheSelectedMessage", 2, 8, 8, -1, -1, {"B|2|two"}, true},
                      DeleteCase{"ByListAndIndex", 2, 7, 7, 8, 1, {"A|1|one"}, true},
                      DeleteCase{"TheOnlyMessageLeavesOneEmptyRecord", 1, 8, 8, 8, 0, {"||"}, true},
                      DeleteCase{"IndexOutsideTheList", 2, 8, 8, 8, 2, {"A|1|one", "B|2|two"}, false},
                      DeleteCase{"ACallList", 2, 3, 3, 3, 0, {"A|1|one", "B|2|two"}, false},
                      DeleteCase{"NoCurrentList", 2, 8, -1, -1, -1, {"A|1|one", "B|2|two"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The other words ----

TEST_F(TextMessagesTest, RecipientSwitchesNumberScreensAndSpeakReadsTheShownText) {
  Word("newsms");
  TypeInEditor("read me");
  Word("speak");
  EXPECT_THAT(CallsStarting("Speak"), ElementsAre("Speak read me"));
  // From the editor the word opens the first number screen; given there again it switches between
  // the two, and the capitals below show that case does not matter.
  Word("recipient");
  EXPECT_EQ(app().screen.CurScreen, "smsnumber.skin");
  Word("recipient");
  EXPECT_EQ(app().screen.CurScreen, "smsnumber2.skin");
  Word("RECIPIENT");
  EXPECT_EQ(app().screen.CurScreen, "smsnumber.skin");
  Word("speak");
  // Still the one call from the editor: the number screen shows no message text, so "speak" adds
  // nothing.
  EXPECT_THAT(CallsStarting("Speak"), ElementsAre("Speak read me"));
}

TEST_F(TextMessagesTest, NoMessageTextOrNumberReachesTheLog) {
  // Sends the same message twice so that both ends are covered, once confirmed by the phone and
  // once cut off by a lost connection.
  ComposeAndSend("0170 99887766", "Geheimnis");
  Receive("<SMSSent>True</SMSSent>");
  ComposeAndSend("0170 99887766", "Geheimnis");
  LoseConnection();
  const std::string log = dir.Read("debug.txt");
  EXPECT_THAT(log, Not(HasSubstr("Geheimnis")));
  // Only the digits after the blank are searched for, so the check also holds if the number was
  // logged without its blank.
  EXPECT_THAT(log, Not(HasSubstr("99887766")));
}

}  // namespace
}  // namespace dw::test
