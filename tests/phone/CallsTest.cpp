// Dialling, accepting, ignoring and ending calls through the words, on
// fixture screens: which number a dial takes, when the number chooser opens
// instead, what the call does around it, and in which order.
#include "phone/Calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "phone/CallsMixer.h"
#include "phone/CallsScreens.h"
#include "phone/PhoneLinkRunning.h"
#include "phone/CallsFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the call words on fixture screens and checks what they leave behind: bodies in the send
// queue, the current screen, the call state, the log and the nested commands. A table drives the
// choice between dialling, accepting, opening the chooser and doing nothing; single tests then
// follow the chooser, the message recipient, the mixer preset, the headset and the volume. State
// runs from 0 (no call) through 1 (announced), 2 (ringing) and 3 (dialling) to 4 (in a call), and
// a word acts by the state it finds. Since everything lives in the shared app() state, tests that
// loop over cases put back what the pass before changed.
const std::string kChooser = "choose_dial_number.skin";

// One row of the dial's decision table: the screen and state it starts
// from, the word, and what follows.
struct DialCase {
  const char* name;
  // Runs after rozed.skin has been made current, so a row that needs another screen shows its own
  // on top, and a row without that need leaves it alone.
  std::function<void(CallsTest&)> setUp;
  const char* word;
  std::vector<std::string> sent;  // the bodies handed to the phone program
  // Empty means the word must leave the screen as setUp left it.
  std::string screenAfter;        // the current screen once the word ran
  int callState;
  const char* callName = "";
  std::string typedLeft = "-";  // the typed box afterwards ("-": no box)
  // googletest finds this by the argument's type and prints a failing row by its name; a struct
  // without a printer would come out as raw bytes.
  friend void PrintTo(const DialCase& c, std::ostream* os) { *os << c.name; }
};

// Joins the calls' fixture with the row as parameter, so each row starts from a fresh SetUp and no
// row sees the call state of another.
class DialTableTest : public CallsTest, public ::testing::WithParamInterface<DialCase> {};

// The selected contact: a name and its numbers, home first.
void SelectContact(const std::string& name, const std::string& home, const std::string& mobil) {
  // Only the name, home and mobile fields are written. ContactField, which holds a selected call's
  // number or the typed one, is left alone, so rows that need it set it themselves.
  PhoneState& p = app().phone;
  p.ContactName = name;
  p.ContactPhoneHome = home;
  p.ContactPhoneMobil = mobil;
}

TEST_P(DialTableTest, TheWordTakesItsNumberOrOpensTheChooser) {
  const DialCase& c = GetParam();
  Show("rozed.skin");
  c.setUp(*this);
  // Read after setUp, because the row may have changed the screen. It is the screen the word
  // starts from, and both the unchanged-screen check and the chooser's origin are measured against
  // it.
  const std::string before = app().screen.CurScreen;
  Word(c.word);
  EXPECT_THAT(Sent(), ::testing::ElementsAreArray(c.sent));
  EXPECT_EQ(app().screen.CurScreen, c.screenAfter.empty() ? before : c.screenAfter);
  EXPECT_EQ(phone().CallState, c.callState);
  // State 3 alone does not prove a dial: the row that starts out dialling ends in 3 too, with
  // nothing sent and no name or caption set.
  if (c.callState == 3 && !c.sent.empty()) {  // dialled now
    EXPECT_EQ(phone().CallName, c.callName);
    EXPECT_EQ(phone().CallStateText, "Dialing:");
  }
  if (c.typedLeft != "-") {
    // The word may have moved on to the call screen or the chooser, so the box is looked up on the
    // screen it was typed on, not on the current one.
    const ScreenHandle shown = app().screen.Screens[static_cast<size_t>(FindScreen(before))];
    EXPECT_EQ(shown->txt.back()->Text(), c.typedLeft);
  }
  if (c.screenAfter == kChooser) {
    // The chooser must remember the screen it was opened from.
    EXPECT_EQ(phone().DialChooserOrigin, before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, DialTableTest,
    ::testing::Values(
        DialCase{"AnnouncedCallIsAccepted", [](CallsTest&) { app().phone.CallState = 1; }, "dial_rozed",
                 {"<Accept/>"}, "", 1},
        DialCase{"RingingCallIsAcceptedByANumberWord",
                 [](CallsTest&) {
                   // A ringing call wins over the selected contact: number_home_rozed would name
                   // 0301, yet the body is an Accept and no Dial goes out. The state stays 2 until
                   // something reports the call as taken.
                   app().phone.CallState = 2;
                   SelectContact("Ada", "0301", "");
                 },
                 "number_home_rozed", {"<Accept/>"}, "", 2},
        DialCase{"RingingCallIsAcceptedByTheDialVerb", [](CallsTest&) { app().phone.CallState = 2; },
                 "dial_rozed;0123456", {"<Accept/>"}, "", 2},
        DialCase{"WhileDiallingNothing", [](CallsTest&) { app().phone.CallState = 3; }, "dial_rozed;0123456", {},
                 "", 3},
        DialCase{"InACallNothing", [](CallsTest&) { app().phone.CallState = 4; }, "accept_call_rozed", {}, "", 4},
        DialCase{"ContactWithOnlyAMobileIsDialledWithItsName",
                 [](CallsTest& t) {
                   // One number in all, from the contact or the box, is dialled at once. Here home
                   // is empty and mobile filled, so there is nothing to choose.
                   t.Show("contacts.skin", phonelist::kIntContacts);
                   SelectContact("Ada", "", "0170 555");
                 },
                 "dial_rozed", {"<Dial number=\"0170 555\"/>"}, "call_out.skin", 3, "Ada"},
        DialCase{"ContactWithHomeAndMobileOpensTheChooser",
                 [](CallsTest& t) {
                   t.Show("contacts.skin", phonelist::kPhoneContacts);
                   // Two numbers leave a choice, so nothing is sent and the state stays 0 until a
                   // word on the chooser picks one.
                   SelectContact("Ada", "0301", "0170 555");
                 },
                 "dial_rozed", {}, kChooser, 0},
        DialCase{"ContactWithoutNumberOpensTheChooser",
                 [](CallsTest& t) {
                   t.Show("contacts.skin", phonelist::kSimContacts);
                   // No number at all goes to the chooser as well, not to silence: only a single
                   // candidate skips it.
                   SelectContact("Ada", "", "");
                 },
                 "dial_rozed", {}, kChooser, 0},
        DialCase{"ContactAndATypedNumberOpenTheChooser",
                 [](CallsTest& t) {
                   // The contact has one number, which alone would be dialled; the typed 0555
                   // makes it two. The box is emptied as the chooser opens, hence the empty string
                   // at the end of the row.
                   CallsTest::Box(t.Show("contacts.skin", phonelist::kIntContacts), "number_manual_rozed", "0555");
                   SelectContact("Ada", "0301", "");
                 },
                 "dial_rozed", {}, kChooser, 0, "", ""},
        DialCase{"ContactDetailsDialTheOnlyNumber",
                 [](CallsTest& t) {
                   // No list is shown on this screen, so it is the screen's own name that makes
                   // the selected contact count.
                   t.Show("contactdetails.skin");
                   SelectContact("Ada", "0301", "");
                 },
                 "dial_rozed", {"<Dial number=\"0301\"/>"}, "call_out.skin", 3, "Ada"},
        DialCase{"CallSelectedAndANumberTypedOpenTheChooser",
                 [](CallsTest& t) {
                   // The tag is in capitals and the text has blanks around it: the box is still
                   // found, and its text still counts as a second number next to the selected
                   // call's.
                   CallsTest::Box(t.Show("calls.skin", phonelist::kIncomingCalls), "NUMBER_MANUAL_ROZED", " 0555 ");
                   SelectContact("Bert", "", "");
                   app().phone.ContactField = "0170 1";
                 },
                 "dial_rozed", {}, kChooser, 0, "", ""},
        DialCase{"CallSelectedAloneIsDialled",
                 [](CallsTest& t) {
                   t.Show("calls.skin", phonelist::kMissedCalls);
                   SelectContact("Bert", "", "");
                   // On a call list the selected number comes from ContactField, not from the
                   // contact's home or mobile fields, which are empty here.
                   app().phone.ContactField = "0170 1";
                 },
                 "dial_rozed", {"<Dial number=\"0170 1\"/>"}, "call_out.skin", 3, "Bert"},
        DialCase{"SmsListDialsNothing",
                 [](CallsTest& t) {
                   // A message list offers no number to dial, although a contact and a typed
                   // number are both there. The typed box is emptied all the same.
                   CallsTest::Box(t.Show("sms.skin", phonelist::kSmsIn), "number_manual_rozed", "0555");
                   SelectContact("Ada", "0301", "");
                 },
                 "dial_rozed", {}, "", 0, "", ""},
        DialCase{"TypedNumberWithoutListIsTrimmedAndLookedUp",
                 [](CallsTest& t) { CallsTest::Box(t.Show("rozed2.skin"), "number_manual_rozed", "  0123  "); },
                 "dial_rozed", {"<Dial number=\"0123\"/>"}, "call_out.skin", 3, "Unknown", ""},
        DialCase{"EmptyDialVerbDialsNothing", [](CallsTest&) {}, "dial_rozed;", {}, "", 0},
        DialCase{"PlusIsNeverDialled", [](CallsTest&) {}, "rozed_dial;+", {}, "", 0},
        DialCase{"LinkDownDialsNothingButTheChooserOpens",
                 [](CallsTest& t) {
                   // The link is needed for sending, not for choosing. With two numbers the dial
                   // word gets as far as the chooser and sends nothing.
                   app().phone.PhoneLinkUp = false;
                   t.Show("contacts.skin", phonelist::kIntContacts);
                   SelectContact("Ada", "0301", "0170 555");
                 },
                 "dial_rozed", {}, kChooser, 0},
        DialCase{"LinkDownTheVerbDialsNothing", [](CallsTest&) { app().phone.PhoneLinkUp = false; },
                 "ROZED_DIAL;0123456", {}, "", 0},
        DialCase{"ManualOnThePhoneScreenDialsTheTextAsTyped",
                 [](CallsTest&) {
                   // This box comes first and holds a 9, so a lookup that took any box instead of
                   // the one with the right tag would dial the wrong number.
                   CallsTest::Box(CurrentScreenHandle(), "other", "9");
                   // The blanks go out in the body as typed; dial_rozed trims the same box,
                   // number_manual_rozed does not.
                   CallsTest::Box(CurrentScreenHandle(), "number_manual_rozed", " 0123 ");
                 },
                 "number_manual_rozed", {"<Dial number=\" 0123 \"/>"}, "call_out.skin", 3, "", ""},
        // The screen that opened the chooser took the typed number out of
        // its box: the chooser's typed row shows it, and dials what it shows.
        DialCase{"ManualOnTheChooserDialsTheNumberItsTypedRowShows",
                 [](CallsTest& t) {
                   CallsTest::Box(t.Show("smsnumber2.skin"), "number_manual_rozed", "0999");
                   app().phone.DialChooserOrigin = "smsnumber2.skin";
                   // The origin's box still holds 0999 and ContactField 0777, so the body shows
                   // which of the two was used: the chooser dials from ContactField.
                   app().phone.ContactField = "0777";
                   t.Show(kChooser);
                 },
                 "number_manual_rozed", {"<Dial number=\"0777\"/>"}, "call_out.skin", 3, ""},
        DialCase{"ManualOnTheChooserOfACallListDialsTheTypedNumber",
                 [](CallsTest& t) {
                   t.Show("calls.skin", phonelist::kIncomingCalls);
                   app().phone.DialChooserOrigin = "calls.skin";
                   app().phone.ContactField = "0555";
                   t.Show(kChooser);
                 },
                 "number_manual_rozed", {"<Dial number=\"0555\"/>"}, "call_out.skin", 3, ""},
        DialCase{"ManualOnTheChooserWithAnEmptyTypedRowDialsNothing",
                 [](CallsTest& t) {
                   CallsTest::Box(t.Show("rozed.skin"), "number_manual_rozed", "0999");
                   app().phone.DialChooserOrigin = "rozed.skin";
                   // An empty row must not fall back on the origin's box, which still holds 0999.
                   app().phone.ContactField = "";
                   t.Show(kChooser);
                 },
                 "number_manual_rozed", {}, "", 0},
        DialCase{"ManualElsewhereDialsNothing",
                 [](CallsTest& t) { CallsTest::Box(t.Show("calls.skin"), "number_manual_rozed", "0777"); },
                 "number_manual_rozed", {}, "", 0, "", "0777"},
        DialCase{"FieldWordOnTheSavingScreenDialsNothing",
                 [](CallsTest& t) {
                   // On this screen the number words choose a field to save into, so a filled home
                   // number is not dialled.
                   t.Show("choose_save_number.skin");
                   SelectContact("Ada", "0301", "");
                 },
                 "number_home_rozed", {}, "", 0}),
    [](const ::testing::TestParamInfo<DialCase>& info) { return std::string(info.param.name); });

// Dial on a contact list with a number typed opens the chooser: its typed
// row shows the number the box gave up, and dials it. With nothing typed
// the row is empty, whatever number a call selected before left behind.
TEST_F(CallsTest, TheChooserOverAContactListShowsAndDialsWhatWasTyped) {
  const struct {
    const char* typed;
    const char* row;
    std::vector<std::string> sent;
  } cases[] = {{" 0555 ", "0555", {"<Dial number=\"0555\"/>"}}, {"", "", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Sent reads the whole queue, so the body of the first pass has to go before the second is
    // checked.
    phone().PhoneSendQueue.clear();
    // Left over from a call selected earlier. The dial word must overwrite it, with 0555 in the
    // first pass and with nothing in the second, or the chooser would dial 0170 1.
    phone().ContactField = "0170 1";
    Box(Show("contacts.skin", phonelist::kPhoneContacts), "number_manual_rozed", c.typed);
    SelectContact("Ada", "0301", "0170 555");
    Word("dial_rozed");
    ASSERT_EQ(app().screen.CurScreen, kChooser);
    EXPECT_EQ(phone().ContactField, c.row) << "the typed row";
    Word("number_manual_rozed");
    EXPECT_THAT(Sent(), ::testing::ElementsAreArray(c.sent));
    EXPECT_EQ(phone().CallState, c.sent.empty() ? 0 : 3);
    // The first pass ends in state 3, where dial_rozed does nothing; without this reset the second
    // pass would never reach the chooser.
    phone().CallState = 0;
  }
}

TEST_F(CallsTest, ManualDialLogsTheCallWithoutANameAndShowsThePictureOfNoName) {
  Box(Show("rozed.skin"), "number_manual_rozed", "0123");
  Word("number_manual_rozed");
  ASSERT_EQ(phone().CallList.size(), 1u);
  EXPECT_EQ(phone().CallList[0].name, "");
  EXPECT_EQ(phone().CallList[0].number, "0123");
  EXPECT_EQ(phone().CallList[0].kind, "out");
  // The picture path is built from the folder, the name and .jpg, so an empty name gives
  // /pics/.jpg.
  EXPECT_EQ(app().values.CoverArtPath, "/pics/.jpg");
}

TEST_F(CallsTest, TheNumberWordsOnTheSavingScreenNameTheirFieldToTheContactEditor) {
  std::vector<std::string> asked;
  // Takes the place of the contact editor's hook and collects the field names. The list is
  // captured by reference and has to outlive the words run below.
  Hooks().ChooseOrSaveNumber = [&](const std::string& kind) { asked.push_back(kind); };
  Show("choose_save_number.skin");
  for (const char* word : {"number_home_rozed", "NUMBER_WORK_ROZED", "number_mobil_rozed", "number_fax_rozed",
                           "number_other_rozed"})
    Word(word);
  EXPECT_THAT(asked, ElementsAre("home", "work", "mobil", "fax", "other"));
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(CallsTest, TheChooserOpenedForAMessageGivesItsNumberToTheMessage) {
  Show("smsoutdetails.skin");
  Show(kChooser);
  // This flag turns the chooser's number words from dialling to filling in a message. The choice
  // uses it up: it is false again afterwards.
  phone().ChoosingSmsRecipient = true;
  SelectContact("Ada", "0301", "0170 555");
  Word("number_mobil_rozed");
  EXPECT_EQ(phone().EntryNumber, "0170 555");
  EXPECT_EQ(phone().EntryName, "Ada");
  EXPECT_FALSE(phone().ChoosingSmsRecipient);
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_EQ(phone().CallState, 0);
  EXPECT_THAT(phone().CallList, IsEmpty());
  // The chooser is left by exit and the message screen is then loaded by name, so the return does
  // not hang on what exit uncovers.
  EXPECT_THAT(Executed(), ElementsAre("number_mobil_rozed", "exit", "load;smsoutdetails.skin"));
  EXPECT_EQ(app().screen.CurScreen, "smsoutdetails.skin");
}

// The recipient chooser left without a choice (Cancel, Home) leaves no
// trace: the chooser opened by a dial later dials.
TEST_F(CallsTest, AChooserOpenedToDialDialsAfterAMessagesChooserWasLeft) {
  // Set as an abandoned recipient choice would leave it. Opening the chooser by dial_rozed has to
  // clear it, or the mobile number would land in EntryNumber instead of being dialled.
  phone().ChoosingSmsRecipient = true;
  Show("contacts.skin", phonelist::kPhoneContacts);
  SelectContact("Ada", "0301", "0170 555");
  Word("dial_rozed");
  ASSERT_EQ(app().screen.CurScreen, kChooser);
  Word("number_mobil_rozed");
  EXPECT_THAT(Sent(), ElementsAre("<Dial number=\"0170 555\"/>"));
  EXPECT_EQ(phone().CallState, 3);
  EXPECT_EQ(phone().EntryNumber, "");
}

TEST_F(CallsTest, WithTheLinkDownTheChooserKeepsTheMessageWaiting) {
  Show(kChooser);
  phone().ChoosingSmsRecipient = true;
  phone().PhoneLinkUp = false;
  SelectContact("Ada", "", "0170 555");
  Word("number_mobil_rozed");
  // The choice is refused as a whole: flag, recipient and screen stay as they were, so the same
  // word can be given again once the link is up.
  EXPECT_TRUE(phone().ChoosingSmsRecipient);
  EXPECT_EQ(phone().EntryNumber, "");
  EXPECT_EQ(app().screen.CurScreen, kChooser);
}

// What each nested command finds when it runs.
class CallOrderTest : public CallsTest {
 protected:
  void SetUp() override {
    CallsTest::SetUp();
    phone().CallPresetName = "ROZED";
    phone().PlayerWasPlaying = true;  // something plays that the call pauses
    // The two words are replaced by recorders, so nothing is really paused. They are registered in
    // lower case but issued as PAUSE and RESUME, and the recorder notes the spelling it is given.
    for (const char* word : {"pause", "resume"})
      cs().Handlers.OwnWords.Replace(word, [this](std::string& Cmd, ScreenHandle, bool&) {
        Note(Cmd);
        return StageResult::Done;
      });
    // Preset carries arguments and so sits in the other word table. The recorder gets the whole
    // command, such as preset;ROZED;mixer.
    cs().Handlers.ArgsWords.Replace("preset", [this](std::string& Cmd, ScreenHandle, bool&) {
      Note(Cmd);
      return StageResult::Done;
    });
  }
  // Keeps the state at the moment a command runs, not at the end: PAUSE sent 1 logged 1 on
  // menu.skin says the dial and its log entry came before the pause and the call screen after it.
  void Note(const std::string& command) {
    order.push_back(command + " sent " + std::to_string(Sent().size()) + " logged " +
                    std::to_string(phone().CallList.size()) + " on " + app().screen.CurScreen);
  }
  std::vector<std::string> order;
};

TEST_F(CallOrderTest, FromAWordTheDialAndTheLogComeFirstThenPauseMixerAndScreen) {
  Word("dial_rozed;0123456");
  EXPECT_THAT(order,
              ElementsAre("PAUSE sent 1 logged 1 on menu.skin", "preset;ROZED;mixer sent 1 logged 1 on menu.skin"));
  EXPECT_EQ(app().screen.CurScreen, "call_out.skin");
  EXPECT_THAT(HistoryScreens(), ElementsAre("call_out.skin", "menu.skin"));
  EXPECT_TRUE(std::filesystem::exists(dir / "presets/CALLTMP.pst")) << "the mixer state before the call";
  EXPECT_EQ(phone().CallPresetSaved, "CALLTMP");

  // Hanging up puts everything back, in its own order.
  order.clear();
  // The same word undoes the call: the body goes out first, which is why both commands below
  // already see two sent.
  Word("hangup_call_rozed");
  EXPECT_THAT(Sent(), ElementsAre("<Dial number=\"0123456\"/>", "<Hangup/>"));
  // The call screen is left first: the commands behind it run on the menu.
  EXPECT_THAT(order, ElementsAre("preset;CALLTMP;mixer sent 2 logged 1 on menu.skin",
                                 "RESUME sent 2 logged 1 on menu.skin"));
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_EQ(phone().CallState, 0);
  EXPECT_EQ(phone().CallStateText, "");
  EXPECT_EQ(phone().CallPresetSaved, "");
  EXPECT_FALSE(phone().PlayerWasPlaying);
  // The volume is not back yet at this point; resuming only starts its climb.
  EXPECT_TRUE(phone().VolumeRampActive);
}

TEST_F(CallOrderTest, FromATickEachCommandRunsAtOnceAndTheScreenTestsSeeIt) {
  // The chooser is open over the dialling screen when a call comes in.
  Run("\"load;call_out.skin\"");
  Run("\"menu;" + kChooser + "\"", CurrentScreenHandle());
  ASSERT_THAT(HistoryScreens(), ElementsAre(kChooser, "call_out.skin", "menu.skin"));
  // An announced call, which the one pass of RunPhoneLinkWork below turns into a ringing one:
  // state 2, logged as in, with the picture for its name.
  phone().CallState = 1;
  phone().RingTicks = 1;
  phone().CallName = "Ada";
  phone().CallNumber = "0170 555";
  RunPhoneLinkWork();
  // The chooser left, then the dialling screen it uncovered, then the
  // ringing screen shown: each test read the screen the command before left.
  EXPECT_EQ(app().screen.CurScreen, "call_in.skin");
  // Both the chooser and the dialling screen are gone from the history, so leaving the ringing
  // screen leads to the menu and not back into an old dial.
  EXPECT_THAT(HistoryScreens(), ElementsAre("call_in.skin", "menu.skin"));
  EXPECT_EQ(phone().CallState, 2);
  ASSERT_EQ(phone().CallList.size(), 1u);
  EXPECT_EQ(phone().CallList[0].kind, "in");
  EXPECT_EQ(app().values.CoverArtPath, "/pics/Ada.jpg");
}

TEST_F(CallsTest, ADialTheLinkCannotTakeChangesNothing) {
  phone().PhoneSendBusy = false;  // and no socket: the body cannot go out
  phone().PlayerWasPlaying = true;
  phone().CallPresetName = "ROZED";
  Word("dial_rozed;0123456");
  EXPECT_EQ(phone().CallState, 0);
  EXPECT_EQ(phone().CallStateText, "");
  EXPECT_EQ(phone().CallNumber, "");
  EXPECT_THAT(phone().CallList, IsEmpty());
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_FALSE(std::filesystem::exists(dir / "presets/CALLTMP.pst"));
  // Only the word itself was executed. No pause, preset or load followed, because the failed send
  // ends the dial before any of them; the number shows as * in the log.
  EXPECT_THAT(Executed(), ElementsAre("dial_rozed;*"));
}

TEST_F(CallsTest, AcceptingWithoutTheInCallReportShowsTheCallAtOnce) {
  Show("call_in.skin");
  phone().CallState = 2;
  // With this setting no report of the call being taken is waited for: the accept itself moves the
  // state from 2 to 4 and shows the call screen.
  app().shell.phoconoincallevent = true;
  Word("accept_call_rozed");
  EXPECT_THAT(Sent(), ElementsAre("<Accept/>"));
  EXPECT_EQ(phone().CallState, 4);
  EXPECT_EQ(phone().CallStateText, "In call:");
  EXPECT_EQ(app().screen.CurScreen, "call_out.skin");
}

TEST_F(CallsTest, AcceptingLeavesTheStateToThePhoneProgramsReport) {
  Show("call_in.skin");
  phone().CallState = 2;
  Word("accept_call_rozed");
  EXPECT_THAT(Sent(), ElementsAre("<Accept/>"));
  EXPECT_EQ(phone().CallState, 2);
  EXPECT_EQ(app().screen.CurScreen, "call_in.skin");
}

TEST_F(CallsTest, TheHeadsetFollowsTheCallWhenAsked) {
  app().shell.connecthsp = true;
  app().shell.btdevicename = "Car";
  Word("dial_rozed;0123456");
  // Nothing in this test answers the connect request, so the connected state is set by hand before
  // the hang-up.
  phone().HSPConnected = true;
  Word("hangup_call_rozed");
  // The headset is asked for after the dial but let go before the hang-up, so the order of the
  // four bodies matters.
  EXPECT_THAT(Sent(), ElementsAre("<Dial number=\"0123456\"/>", "<BTConnectHSP device=\"Car\">True</BTConnectHSP>",
                                  "<BTConnectHSP device=\"Car\">False</BTConnectHSP>", "<Hangup/>"));
}

TEST_F(CallsTest, IgnoringSilencesOnlyARingingCallAndSendsNothing) {
  struct Case {
    int16_t state;
    bool silenced;
  };
  // In state 1 there is no ringing to silence yet, so RingSilenced stays false; the call screen is
  // left and the incoming flag cleared in both cases.
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.state);
    Show("call_in.skin");
    phone().CallState = c.state;
    phone().RingSilenced = false;
    phone().IncomingCallFlag = true;
    Word("ignore_call_rozed");
    EXPECT_EQ(phone().RingSilenced, c.silenced);
    EXPECT_EQ(phone().CallState, c.state);
    EXPECT_FALSE(phone().IncomingCallFlag);
    EXPECT_NE(app().screen.CurScreen, "call_in.skin");
  }
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(CallsTest, EachHalfOfTheMixerPairActsOncePerCall) {
  phone().CallPresetName = "ROZED";
  ApplyCallMixerPreset();
  ASSERT_TRUE(std::filesystem::exists(dir / "presets/CALLTMP.pst"));
  // A marker in place of the saved mixer state. A second save would overwrite it, and after that
  // save the state from before the call would be lost.
  dir.Write("presets/CALLTMP.pst", "kept");
  ApplyCallMixerPreset();
  EXPECT_EQ(dir.Read("presets/CALLTMP.pst"), "kept") << "saved once";
  RestoreCallMixerPreset();
  // The first restore uses up the saved name, so this one finds nothing to put back and issues no
  // second preset command.
  RestoreCallMixerPreset();
  std::vector<std::string> presets;
  for (const std::string& c : Executed())
    if (c.starts_with("preset;")) presets.push_back(c);
  EXPECT_THAT(presets, ElementsAre("preset;ROZED;mixer", "preset;CALLTMP;mixer"));
}

TEST_F(CallsTest, WithoutTheCallPresetNeitherMixerStepActs) {
  // Without a preset name nothing is changed for the call, so nothing is saved and the later
  // restore has nothing to undo.
  phone().CallPresetName = "";
  ApplyCallMixerPreset();
  RestoreCallMixerPreset();
  EXPECT_FALSE(std::filesystem::exists(dir / "presets/CALLTMP.pst"));
  EXPECT_EQ(phone().CallPresetSaved, "");
  EXPECT_THAT(Executed(), IsEmpty());
}

TEST_F(CallsTest, ResumingWhatNoCallPausedIssuesNothing) {
  ResumePlayerAfterCall();
  EXPECT_THAT(Executed(), IsEmpty());
  EXPECT_FALSE(phone().VolumeRampActive);
}

TEST_F(CallsTest, PausingRemembersTheMasterVolumeWhenTheMixerHasThatLine) {
  struct Case {
    int16_t master;
    int16_t target;
  };
  app().mixer.MixerLines.resize(2);
  app().mixer.MixerLines[1].Volume = 32768;
  for (const Case c : {Case{1, 50}, Case{-1, 50}, Case{7, 33}}) {
    SCOPED_TRACE(c.master);
    app().shell.mastervolmap = c.master;
    phone().VolumeRampTarget = 33;
    phone().PlayerWasPlaying = true;
    // Executed reads the log from its start, so the commands of the pass before have to be
    // cleared.
    ClearLog();
    PausePlayerForCall();
    EXPECT_EQ(phone().VolumeRampTarget, c.target);
    EXPECT_THAT(Executed(), ElementsAre("PAUSE"));
  }
}

// A call that comes while the volume climbs back after the call before:
// the climb ends at once at the volume from before that call, which stays
// the one to return to (the climb's low start is not taken for it),
// whether or not anything plays that the call pauses.
TEST_F(CallsTest, PausingWhileTheVolumeClimbsBackEndsTheClimbAtTheVolumeBeforeTheCall) {
  struct Case {
    bool playing;
    std::vector<std::string> issued;
  };
  app().mixer.MixerLines.resize(2);
  app().shell.mastervolmap = 1;
  for (const Case& c : {Case{true, {"setvol;master;64", "PAUSE"}}, Case{false, {"setvol;master;64"}}}) {
    SCOPED_TRACE(c.playing);
    // Taking the current volume as the target here would make 10 the volume to return to, and the
    // 64 from before the first call would be lost.
    app().mixer.MixerLines[1].Volume = 6553;  // 10 %: the climb has just begun
    phone().VolumeRampActive = true;
    phone().VolumeRampTarget = 64;
    phone().PlayerWasPlaying = c.playing;
    ClearLog();
    PausePlayerForCall();
    EXPECT_FALSE(phone().VolumeRampActive);
    EXPECT_EQ(phone().VolumeRampTarget, 64);
    // The volume command comes before the pause, and comes even when nothing was playing.
    EXPECT_THAT(Executed(), ::testing::ElementsAreArray(c.issued));
  }
}

}  // namespace
}  // namespace dw::test
