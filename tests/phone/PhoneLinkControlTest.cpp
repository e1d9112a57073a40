// Closing and resuming the link, the words that reach it, dropping the
// phone's connection and the headset profile, and the keypad on the call
// screen: a real link on a loopback peer, the phone program a copy of sleep,
// the dispatcher running the words.
#include "phone/PhoneLinkControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "phone/PhoneLinkFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One entry that the link's start reads into IntContactList. The tests then change that list only
// in memory, so what the file holds later tells whether the close wrote it.
const char* const kAnnaBook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><AddressBook><AddressBookEntry><Name>Anna</Name>"
    "</AddressBookEntry></AddressBook>";
// Compared as a whole string after the close, so even a rewrite that kept the call would show.
const char* const kUnloadedCallsFile = "<?xml version=\"1.0\"?><AllCalls><Call><name>kept as it is</name></Call></AllCalls>";


// ---- closing

struct CloseCase {
  const char* name;
  bool motophone;
  bool connecthsp;
  bool headsetConnected;
  // The messages expected at the peer, in order and without their PhoneControl.NET frame, as
  // PeerBodies returns them.
  std::vector<std::string> bodies;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
  // struct's raw bytes.
  friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class CloseMessagesTest : public PhoneLinkWordsTest, public ::testing::WithParamInterface<CloseCase> {};

// Running() has already read the Hide and ReInit messages off the peer, so the bodies compared
// here come from the close alone. The settings are changed only once the link is up, which shows
// that the close reads them when it runs.
TEST_P(CloseMessagesTest, TheCloseSendsWhatTheSettingsAskThenQuit) {
  const CloseCase& c = GetParam();
  const int peer = Running();
  app().shell.motophone = c.motophone;
  app().shell.connecthsp = c.connecthsp;
  // The angle brackets must reach the peer escaped inside the device attribute, as &lt;1&gt;.
  app().shell.btdevicename = "Car <1>";
  app().phone.HSPConnected = c.headsetConnected;
  Run("close_rozed");
  EXPECT_THAT(PeerBodies(peer), ElementsAreArray(c.bodies));
  EXPECT_TRUE(PeerSeesTheEnd(peer));
  EXPECT_TRUE(PhoneProgramEnded());
  EXPECT_EQ(app().phone.HSPConnected, c.headsetConnected) << "the phone program reports the headset, not the close";
}

// The headset message needs both connecthsp and a connected headset: NoHeadsetToDrop has the
// setting alone and expects only Quit. The All case fixes the order: headset off, hang up, then
// Quit last.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseMessagesTest,
    ::testing::Values(CloseCase{"Plain", false, false, false, {"<Quit/>"}},
                      CloseCase{"Motophone", true, false, false, {"<SendATCommand>H</SendATCommand>", "<Quit/>"}},
                      CloseCase{"HeadsetDropped",
                                false,
                                true,
                                true,
                                {"<BTConnectHSP device=\"Car &lt;1&gt;\">False</BTConnectHSP>", "<Quit/>"}},
                      CloseCase{"NoHeadsetToDrop", false, true, false, {"<Quit/>"}},
                      CloseCase{"All",
                                true,
                                true,
                                true,
                                {"<BTConnectHSP device=\"Car &lt;1&gt;\">False</BTConnectHSP>",
                                 "<SendATCommand>H</SendATCommand>", "<Quit/>"}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(PhoneLinkWordsTest, TheCloseWritesTheLoadedListsDropsTheCallMixerStateAndEndsTheProgramASecondLater) {
  dir.Write("INTERNALPB.XML", kAnnaBook);
  dir.Write("CALLS.XML", kUnloadedCallsFile);
  dir.Write("MixerPresets/CALLTMP.pst", "saved before the call");
  app().shell.motophone = true;
  const int peer = Running();
  PhoneState& phone = app().phone;
  ASSERT_TRUE(phone.IntListLoaded) << "read at the link's start";
  // Added in memory only, so finding Bert in INTERNALPB.XML afterwards proves that the close saved
  // the list.
  phone.IntContactList.push_back(Contact{.Name = "Bert"});
  phone.PhoneLinkUp = true;
  phone.PhoneOperator = "Net";
  phone.PhoneSignal = 70;
  phone.CallState = 4;
  phone.CallStateText = "Connected";
  phone.HSPConnected = true;
  int ended = 0;
  // Takes the place of the fixture's own hook, so the calls are counted here and not in
  // sendsEnded.
  phone.Link.Hooks.EndAwaitedSends = [&] { ++ended; };
  // The loop's clock, which moves only while nothing is ready; the close's wait is measured on it,
  // not in real time.
  const auto before = platform.Loop().Now();

  Run("close_rozed");

  // HSPConnected is true, yet no BTConnectHSP is expected, because this test does not turn
  // connecthsp on.
  EXPECT_THAT(PeerBodies(peer), ElementsAre("<SendATCommand>H</SendATCommand>", "<Quit/>"));
  EXPECT_GE(platform.Loop().Now() - before, milliseconds(1000)) << "the phone program had its second";
  EXPECT_TRUE(PeerSeesTheEnd(peer));
  EXPECT_TRUE(PhoneProgramEnded());
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "MixerPresets/CALLTMP.pst"));
  EXPECT_NE(dir.Read("INTERNALPB.XML").find("<Name>Bert</Name>"), std::string::npos);
  EXPECT_EQ(dir.Read("CALLS.XML"), kUnloadedCallsFile) << "a list never loaded keeps its file";
  // -1 is the link switched off; a running link is at 3.
  EXPECT_EQ(phone.PhoneLinkState, -1);
  EXPECT_EQ(phone.Link.winsRozEd, nullptr);
  EXPECT_FALSE(phone.PhoneLinkUp);
  EXPECT_EQ(phone.PhoneOperator, "");
  EXPECT_EQ(phone.PhoneSignal, 0);
  EXPECT_EQ(phone.CallState, 0);
  EXPECT_EQ(phone.CallStateText, "");
  EXPECT_TRUE(phone.HSPConnected);
  // The timer was left alone: its next tick finds the link off.
  ASSERT_TRUE(TimerOn());
  // Tick() itself asserts that the timer is on, so the state must be checked before it; this tick
  // then turns the timer off.
  Tick();
  EXPECT_FALSE(TimerOn());
}

TEST_F(PhoneLinkWordsTest, AClosedOrNeverStartedLinkWritesItsListsWithoutWaiting) {
  dir.Write("INTERNALPB.XML", kAnnaBook);
  // With no program path the first tick takes the link to -1 instead of looking for a program, but
  // the contact list is still read and must still be saved.
  app().shell.phocopath = "";
  Tick();
  ASSERT_EQ(State(), -1);
  app().phone.IntContactList.push_back(Contact{.Name = "Bert"});
  const auto before = platform.Loop().Now();
  ClosePhoneLink();
  // Exact equality holds because the loop's clock stands still unless the loop is run: a close
  // with no program to end must not wait at all.
  EXPECT_EQ(platform.Loop().Now(), before);
  EXPECT_NE(dir.Read("INTERNALPB.XML").find("<Name>Bert</Name>"), std::string::npos);
  EXPECT_EQ(State(), -1);
}

TEST_F(PhoneLinkWordsTest, ACloseAskedForDuringTheClosesWaitIsNotRunAgain) {
  const int peer = Running();
  int closes = 0;
  // The posted call runs only when something runs the loop, which here is the wait inside
  // ClosePhoneLink. The word therefore arrives in the middle of the close, and a second close
  // would show as a second Quit at the peer.
  platform.Loop().Post([&] {
    ++closes;
    Run("close_rozed");
  });
  ClosePhoneLink();
  EXPECT_EQ(closes, 1) << "asked for while the close waited";
  EXPECT_THAT(PeerBodies(peer), ElementsAre("<Quit/>"));
  EXPECT_EQ(State(), -1);
}

// ---- resuming

TEST_F(PhoneLinkWordsTest, ResumeStartsAClosedLinkAfreshAndLeavesARunningOneAlone) {
  dir.Write("INTERNALPB.XML", kAnnaBook);
  const int peer = Running();
  const std::shared_ptr<Socket> socket = app().phone.Link.winsRozEd;
  // A marker held only in memory: a fresh start would read the list from the file again and lose
  // it.
  app().phone.IntContactList.push_back(Contact{.Name = "Unsaved"});
  Run("resume_rozed");
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(app().phone.Link.winsRozEd, socket);
  EXPECT_EQ(app().phone.IntContactList.back().Name, "Unsaved") << "no new start";
  EXPECT_THAT(PeerBodies(peer), IsEmpty());

  Run("close_rozed");
  // Also reaps the old program and takes it off ownSpawns before a new copy is started under the
  // same name.
  ASSERT_TRUE(PhoneProgramEnded());
  // The close has just saved the list with Unsaved in it, so the file is put back to Anna alone;
  // the single entry found later then comes from a new read.
  dir.Write("INTERNALPB.XML", kAnnaBook);
  // Started without the listening socket: the test still holds that open, so the link can connect
  // to the same port.
  RunOwn(app().shell.phocopath);
  Run("resume_rozed");
  // The start ran at once: lists read again, the program found, connecting.
  EXPECT_EQ(State(), 2);
  ASSERT_NE(app().phone.Link.winsRozEd, nullptr);
  ASSERT_EQ(app().phone.IntContactList.size(), 1u);
  EXPECT_EQ(app().phone.IntContactList[0].Name, "Anna");
  Tick();
  EXPECT_EQ(State(), 3);
  // The restarted link makes a new connection, and the peer of the old one gets nothing more. Kept
  // in fds so that TearDown closes it.
  const int again = AcceptWithin(listener);
  fds.push_back(again);
  EXPECT_THAT(PeerBodies(again), ElementsAre("<Hide/>", "<ReInit/>"));
}

// ---- dropping the phone and the headset

struct DropCase {
  const char* name;
  std::function<void()> act;
  bool linkUp;
  bool headset;
  std::vector<std::string> bodies;
  // True when signal, operator and PhoneLinkUp are all expected to be reset by the drop.
  bool statusCleared;
  friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class DropTest : public PhoneLinkWordsTest, public ::testing::WithParamInterface<DropCase> {};

// Signal, operator and silent ticks get values other than their cleared ones, so a reset and an
// untouched field can be told apart.
TEST_P(DropTest, EachDropActsOnlyWhileItsFlagIsSet) {
  const DropCase& c = GetParam();
  const int peer = Running();
  PhoneState& phone = app().phone;
  app().shell.btdevicename = "Car & Co";
  phone.PhoneLinkUp = c.linkUp;
  phone.HSPConnected = c.headset;
  phone.PhoneSignal = 60;
  phone.PhoneOperator = "Net";
  phone.PhoneSilentTicks = 7;
  // Taken after the setup, so only what the drop logs could differ; PhoneLogTexts leaves out the
  // dispatcher's trace of the word itself.
  const std::vector<std::string> log = PhoneLogTexts();
  c.act();
  EXPECT_THAT(PeerBodies(peer), ElementsAreArray(c.bodies));
  // All three must be cleared to count. In PhoneDisconnectWithoutPhone the link flag is already
  // false, but signal 60 and "Net" stay, so the result is false as expected.
  EXPECT_EQ(phone.PhoneSignal == 0 && phone.PhoneOperator.empty() && !phone.PhoneLinkUp, c.statusCleared);
  EXPECT_EQ(phone.PhoneSilentTicks, 7);
  EXPECT_EQ(State(), 3) << "the link runs on";
  EXPECT_EQ(PhoneLogTexts(), log) << "nothing logged";
}

// Only the phone's disconnect clears the status, and at once, without an answer from the peer. The
// headset cases leave it alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropTest,
    ::testing::Values(
        DropCase{"PhoneDisconnect", [] { RunWord("phonedisconnect"); }, true, true, {"<ForceDisconnect/>"}, true},
        DropCase{"PhoneDisconnectWithoutPhone", [] { RunWord("phonedisconnect"); }, false, false, {}, false},
        DropCase{"HeadsetDisconnect",
                 [] { RunWord("HSPDisconnect"); },
                 true,
                 true,
                 {"<BTConnectHSP device=\"Car &amp; Co\">False</BTConnectHSP>"},
                 false},
        DropCase{"HeadsetDisconnectWithoutHeadset", [] { RunWord("hspdisconnect"); }, true, false, {}, false},
        DropCase{"HeadsetConnect",
                 ConnectHeadsetProfile,
                 true,
                 false,
                 {"<BTConnectHSP device=\"Car &amp; Co\">True</BTConnectHSP>"},
                 false},
        DropCase{"HeadsetConnectWhenConnected", ConnectHeadsetProfile, true, true, {}, false}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// ---- the keypad

TEST_F(PhoneLinkWordsTest, TheKeypadWordsReachThePhoneOnlyOnTheCallScreen) {
  const int peer = Running();
  AddScreen("call_out.skin");
  // RunWord hands the dispatcher the current screen, so adding the screen is not enough: it must
  // be made current too.
  app().screen.CurScreen = "call_out.skin";
  std::vector<std::string> expected;
  for (const char* key : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "#"}) {
    Run(key);
    expected.push_back(std::string("<SendKey>") + key + "</SendKey>");
  }
  // Not a keypad key: even on the call screen it must add nothing to the twelve expected messages.
  Run("a");
  EXPECT_THAT(PeerBodies(peer), ElementsAreArray(expected));
  app().screen.CurScreen = "menu.skin";
  Run("0");
  Run("#");
  // The check above has emptied the socket, so anything read here could only come from the two
  // keys pressed on the menu.
  EXPECT_THAT(PeerBodies(peer), IsEmpty());
}

}  // namespace
}  // namespace dw::test
