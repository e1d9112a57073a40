// The XM and Sirius receivers as the program drives them, on the simulated
// receivers and the loop's fake clock: the power-up chain and its line-up,
// the missing control and the failing call, the device checks with their
// screens, the power-off wait, the hand-over that waited for the radio,
// mute and tuning with their words, the signal values, the Sirius
// activation, antenna and channel-map reports, and garbage from a control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "command/words/RadioPurposes.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "radio/receivers/ReceiverControls.h"
#include "radio/receivers/SatelliteRadio.h"
#include "radio/receivers/SimulatedSatelliteReceiver.h"
#include "support/SatelliteChannelFixture.h"
#include "touchlist/TouchList.h"
#include "values/GetIndicatorState.h"
#include "values/GetSliderValue.h"
#include "values/LabelText.h"
#include "values/RadioCodes.h"

namespace dw::test {
namespace satellite {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
using namespace std::chrono_literals;

// Fixture for the tests on both receivers. Its hooks sit in the radio state and write what the
// receivers deliver into the members below, so a test reads plain vectors and counters. GoogleTest
// builds a new fixture object for each test, so the counters start at 0 without a reset.
class SatelliteRadioTest : public SatelliteChannelTest {
 protected:
  // The hooks go in after the base's SetUp and before a test powers anything up, so the first load
  // and the first channel are already counted. They belong to the radio state: a test that assigns
  // a new RadioState loses them along with the held controls.
  void SetUp() override {
    SatelliteChannelTest::SetUp();
    InstallRadioValues();
    // The line-up's texts as the line-up's own handlers would get them.
    SatelliteHooks& h = radio().Satellite;
    // The two vectors grow together, so entry i of fetchingAtData is the control's state at the
    // moment entry i of xmData was handled. Reading IsFetching after the run would show only the
    // final state.
    h.XM.OnChannelData = [this](int32_t channel, const std::string& data) {
      xmData.push_back(std::to_string(channel) + " " + data);
      fetchingAtData.push_back(XMRadio() && XMRadio()->IsFetching());
    };
    h.SR.OnChannelData = [this](int32_t channel, const std::string& data) {
      srData.push_back(std::to_string(channel) + " " + data);
    };
    // Counts the calls that complete a waiting hand-over to XM; the hook switches no source
    // itself.
    h.XM.Active = [this] { ++xmActive; };
    // The files the channel tables keep are their own tests' subject.
    h.XM.LoadIn = [this] { ++xmLoaded; };
    h.XM.SaveOut = [this] { ++xmSaved; };
    h.SR.LoadIn = [this] { ++srLoaded; };
    h.SR.SaveOut = [this] { ++srSaved; };
  }

  // Copies the recorded calls into a vector of its own, so the result can be compared with a plain
  // list and is untouched by a later ClearCalls.
  static std::vector<std::string> CallsOf(SimulatedSatelliteReceiver& sim) {
    return {sim.Calls().begin(), sim.Calls().end()};
  }
  // Powered up, its first answers handled (the line-up still to come).
  void XMPoweredUp() {
    XMPowerON();
    RunFor(150ms);
    // 150 ms covers the port opening and the radio answering ready; after 60 ms the port is open
    // but the radio is not yet powered. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    ASSERT_TRUE(XMRadio() && XMRadio()->IsPowered());
  }
  // The control has to exist before the power-on, because the activation setting must be in place
  // when the power-up answers are raised. One is put in only if the slot is empty, so a control
  // from an earlier power-on is kept and its open link is closed first.
  void SRPoweredUp(bool activated = true) {
    if (!SiriusRadio()) Receivers().Put(ReceiverSlot::SR, std::make_unique<SimulatedSiriusReceiver>(&Loop()));
    SR().SetNotActivated(!activated);
    SRPowerON();
    RunFor(150ms);
    ASSERT_TRUE(SiriusRadio()->IsPowered());
  }
  // Screens are appended, never replaced, so a test that checks several steps clears the vector
  // between them. Setting another OnErrorScr later takes this recorder out.
  void WatchErrors() {
    app().draw.Dimmer.OnErrorScr = [this](const ErrorScrCall& c) { errors.push_back(c); };
  }
  static std::string Label(const std::string& code) { return GetLabelText(code, ""); }
  size_t Warnings() { return LogStarting("WARNING! ").size(); }

  std::vector<std::string> xmData, srData;
  std::vector<bool> fetchingAtData;
  int xmActive = 0, xmSaved = 0, xmLoaded = 0, srLoaded = 0, srSaved = 0;
  std::vector<ErrorScrCall> errors;
};

// ---- Power-up ----

TEST_F(SatelliteRadioTest, XMPowersUpStepByStepAndSendsItsWholeLineUp) {
  // Old channels and a tuned channel are planted so that the reset by the power-on can be seen.
  // Afterwards the table holds one default entry, the favourites hold "0" and the tuned channel is
  // 0, all before a single event is handled.
  radio().XMChannels = {{.Number = 7, .Name = "old"}, {.Number = 8, .Name = "older"}};
  radio().XMCurrentTunedChannel = 9;
  XMPowerON();
  EXPECT_THAT(CallsOf(XM()), ElementsAre("SetOptions 0", "SetPort 1", "Open")) << "the rest waits for the events";
  EXPECT_TRUE(radio().XMPortOpening);
  EXPECT_THAT(radio().XMFavs, ElementsAre("0"));
  EXPECT_THAT(radio().XMChannels, ElementsAre(ChannelInfo{}));
  EXPECT_EQ(radio().XMCurrentTunedChannel, 0);
  EXPECT_EQ(xmLoaded, 1) << "the caches are read before the port opens";

  RunFor(150ms);
  EXPECT_FALSE(radio().XMPortOpening);
  // The last three calls are made while events are handled: PortOpened leads to PowerOn, and once
  // the radio is ready the reports are set and the line-up is asked for. A changed order here
  // means a step no longer waits for its event.
  EXPECT_THAT(CallsOf(XM()), ElementsAre("SetOptions 0", "SetPort 1", "Open", "PowerOn", "SetReports 30",
                                         "RequestLineup"));
  EXPECT_THAT(LogStarting("XM---> "),
              ElementsAre("XM---> Set object successful", "XM---> XMPowerON: Port Open Attempt",
                          "XM---> oXM_XMEventPortOpened: .PowerOn", "XM---> oXM_XMEventRadioReady:",
                          "XM---> XMPoweredON: XMON=False,XMTuneTo=0"));
  EXPECT_FALSE(radio().XMLineupComplete);

  // One channel every 20 ms, in an order that is not by number, the control
  // fetching until the last.
  RunFor(1s);
  // At 20 ms a channel, the 1 s run has room for about 50 channels. A larger simulated line-up
  // would need a longer run, or this size check stops the test.
  ASSERT_THAT(xmData, SizeIs(kSimulatedSatelliteChannels));
  std::vector<std::string> expected;
  for (int32_t n : SimulatedSatelliteSendingOrder()) expected.push_back(std::to_string(n) + " " + XM().ChannelData(n));
  EXPECT_THAT(xmData, ElementsAreArray(expected));
  // Guards the test itself: if the simulator sent its channels sorted by number, the comparison
  // above would also pass for code that sorts them.
  EXPECT_FALSE(std::is_sorted(SimulatedSatelliteSendingOrder().begin(), SimulatedSatelliteSendingOrder().end()));
  // Of N channels, N - 1 arrive while the control still says it is fetching and the last one after
  // it has stopped. A handler can therefore tell the last channel by the flag, without knowing N.
  EXPECT_EQ(std::count(fetchingAtData.begin(), fetchingAtData.end(), true), kSimulatedSatelliteChannels - 1);
  EXPECT_FALSE(fetchingAtData.back());
  // The XM text has seven fields, with the number repeated after the name. The Sirius text checked
  // in the next test has six and no such repeat, so the two cannot share one split by position.
  EXPECT_EQ(XM().ChannelData(9), "9|Channel 9|9|Pop|1|Artist 9-1|Song 9-1");
  EXPECT_EQ(XM().ChannelData(2), "2|Channel 2|2|Rock|1|Artist 2-1|Song 2-1");

  // The next power-on (a resume) reuses the control, closing the open link.
  SimulatedXMReceiver* first = dynamic_cast<SimulatedXMReceiver*>(XMRadio());
  XM().ClearCalls();
  ClearLog();
  XMPowerON();
  EXPECT_EQ(XMRadio(), first);
  // Close comes first because the link was left open by the first power-on. The log has no "Set
  // object successful" line this time, as no new control was made.
  EXPECT_THAT(CallsOf(XM()), ElementsAre("Close", "SetOptions 0", "SetPort 1", "Open"));
  EXPECT_THAT(LogStarting("XM---> "), ElementsAre("XM---> XMPowerON: frmCOM.oXM.IsOpen = True, .Close",
                                                  "XM---> XMPowerON: Port Open Attempt"));
}

TEST_F(SatelliteRadioTest, SiriusPowersUpActivatedOrOnItsPreviewChannel) {
  SRPowerON();
  RunFor(150ms);
  // Unlike XM, Sirius is not asked for its whole line-up. Channel 1 is requested and the rest is
  // fetched channel by channel, which is why only channel 1 has arrived at this point and
  // SRFetchRunning is set.
  EXPECT_THAT(CallsOf(SR()), ElementsAre("SetOptions 0", "SetPort 2", "Open", "PowerOn", "RequestRadioInfo",
                                         "RequestSignalInfo", "RequestChannel 1", "SetReports 14"));
  EXPECT_TRUE(radio().SRFetchRunning);
  EXPECT_FALSE(radio().SRNotActivated);
  EXPECT_THAT(srData, ElementsAre("1 " + SR().ChannelData(1)));
  EXPECT_EQ(SR().ChannelData(1), "1|Channel 1|Pop|1|Artist 1-1|Song 1-1");
  EXPECT_THAT(LogStarting("SR---> oSR_SiriusEventRadioReady:"), SizeIs(1));
  EXPECT_THAT(LogStarting("SR---> SRPoweredON: "), ElementsAre("SR---> SRPoweredON: SRON=False,SRTuneTo=0"));

  // Not activated: the preview channel between two report bytes, and every
  // tune goes to it.
  SR().ClearCalls();
  ClearLog();
  // A left-over fetch position, planted so that its return to 0 can be seen after a power-up
  // without activation.
  radio().SRFetchChannel = 12;
  SRPoweredUp(false);
  EXPECT_THAT(CallsOf(SR()), ElementsAre("Close", "SetOptions 0", "SetPort 2", "Open", "PowerOn", "RequestRadioInfo",
                                         "RequestSignalInfo", "SetReports 2", "RequestChannel 184", "SetReports 2"));
  EXPECT_TRUE(radio().SRNotActivated);
  EXPECT_FALSE(radio().SRFetchRunning);
  EXPECT_EQ(radio().SRFetchChannel, 0);
  EXPECT_THAT(LogStarting("SR---> Sirius Radio Not Activated"), SizeIs(1));
  SR().ClearCalls();
  SRTune(100);
  Run("\"srchan;100\"");  // Sirius is not the source: the word tunes nothing
  radio().SRIsActive = true;
  Run("\"srchan;100\"");
  // Three requests give two calls. The direct SRTune(100) goes to 184, the first word does nothing
  // as Sirius is not the source, and the second word goes to 184 once SRIsActive is set.
  EXPECT_THAT(CallsOf(SR()), ElementsAre("Tune 184", "Tune 184"));

  // Activated later: RadioReady clears it.
  Say(SR(), Event(SatelliteEvent::RadioReady));
  EXPECT_FALSE(radio().SRNotActivated);
  SR().ClearCalls();
  SRTune(100);
  // The same request as before now reaches the radio with its own number, so the redirect depends
  // on the SRNotActivated flag and not on anything kept from the earlier tune.
  EXPECT_THAT(CallsOf(SR()), ElementsAre("Tune 100"));
}

TEST_F(SatelliteRadioTest, TheWaitingHandOverCompletesOnThePowerUp) {
  struct Case {
    bool active;
    int32_t tuneTo;
    int calls;
  };
  // Both conditions are needed: XM must be the active source and a channel must be waiting. With
  // XM active and tuneTo 0, or with tuneTo 12 and XM not active, the hook is not called.
  for (const Case& c : {Case{true, 12, 1}, Case{true, 0, 0}, Case{false, 12, 0}}) {
    SCOPED_TRACE(std::to_string(c.active) + " " + std::to_string(c.tuneTo));
    xmActive = 0;
    ClearLog();
    XMPowerON();  // clears both
    // Both values are set after the power-on, which clears them, and before the loop runs, as the
    // ready event reads them. The logged line shows the values the handler found.
    radio().XMIsActive = c.active;
    radio().XMTuneTo = c.tuneTo;
    RunFor(150ms);
    EXPECT_EQ(xmActive, c.calls);
    EXPECT_THAT(LogStarting("XM---> XMPoweredON: "),
                ElementsAre("XM---> XMPoweredON: XMON=" + std::string(c.active ? "True" : "False") +
                            ",XMTuneTo=" + std::to_string(c.tuneTo)));
  }
}

// ---- The missing control, the failing call, the device check ----

TEST_F(SatelliteRadioTest, AControlThatCannotBeMadeOrOpenedIsRecorded) {
  // With the simulation switches off, no maker answers to either class name, so the slots stay
  // empty and the power-on records the failure instead of going on to the port.
  app().shell.xmsimulated = false;
  app().shell.srsimulated = false;
  XMPowerON();
  SRPowerON();
  EXPECT_EQ(XMRadio(), nullptr);
  EXPECT_TRUE(radio().XMRadioNotRegistered);
  EXPECT_TRUE(radio().SRRadioNotRegistered);
  EXPECT_THAT(LogStarting("XM---> "), ElementsAre("XM---> ERROR:429 XMComm is not registered"));
  EXPECT_THAT(LogStarting("SR---> "), ElementsAre("SR---> ERROR:429 SiriusComm is not registered"));

  // "xm" shows why and loads nothing.
  WatchErrors();
  Run("\"xm\"");
  EXPECT_THAT(CallsStarting("LoadSkin"), IsEmpty());
  // Exactly one screen and no LoadSkin call: the device check stops the word before the XM screen
  // is loaded.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], (ErrorScrCall{"DOV Idodevi", "Device Error",
                                     "Sorry, The DOV Idodevi XM Radio Control Assembly is NOT registed.", -1}));

  // A control whose Open fails.
  radio() = RadioState{};
  // The failure is set up before Put, which takes over ownership; after the move this pointer is
  // null. The power-on finds the slot filled and uses this control instead of making one.
  auto failing = std::make_unique<SimulatedXMReceiver>(&Loop());
  failing->Sim().FailOn("Open", ControlError(5, "Access is denied."));
  Receivers().Put(ReceiverSlot::XM, std::move(failing));
  ClearLog();
  XMPowerON();
  // A failing Open sets the same flag as a control that cannot be made, so the device check treats
  // both alike. XMPortOpening must be false again, since no PortOpened event will come to clear
  // it.
  EXPECT_TRUE(radio().XMRadioNotRegistered);
  EXPECT_FALSE(radio().XMPortOpening);
  EXPECT_THAT(LogStarting("XM---> "), ElementsAre("XM---> ERROR:5 Access is denied."));
}

TEST_F(SatelliteRadioTest, TheDeviceChecksShowWhatIsWrong) {
  // result is what the device check must return, and a null message means that it must show no
  // screen. absent puts in simulated receivers that find no radio.
  struct Case {
    const char* name;
    bool sirius;
    int16_t port;
    bool simulated;
    bool absent;
    bool result;
    const char* message;
  };
  // Ports 0 and -1 differ: 0 fails the check with the "Disabled" screen, while -1 passes it
  // silently. The "not found" rows need an open port and a registered control, as the flag comes
  // from an event of that control.
  const Case cases[] = {
      {"XM port -1", false, -1, true, false, true, nullptr},
      {"XM port 0", false, 0, true, false, false, "Sorry, The XMPort is set to 0(Disabled)."},
      {"XM not found", false, 1, true, true, false,
       "Sorry, The XM Radio could not be found. Check comport settings.\r\nCheck Connections. (Restart Reqiured)"},
      {"XM not registered", false, 1, false, false, false,
       "Sorry, The DOV Idodevi XM Radio Control Assembly is NOT registed."},
      {"XM fine", false, 1, true, false, true, nullptr},
      {"SR port 0", true, 0, true, false, false, "Sorry, The SRPort is set to 0(Disabled)."},
      {"SR not found", true, 2, true, true, false,
       "Sorry, The SR Radio could not be found. Check comport settings.\r\nCheck Connections. (Restart Reqiured)"},
      {"SR not registered", true, 2, false, false, false,
       "Sorry, The DOV Idodevi Sirius Radio Control Assembly is NOT registed."},
      {"SR fine", true, 2, true, false, true, nullptr},
  };
  WatchErrors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new state for each row, because the not-found and not-registered flags outlive a power-on
    // and would decide the rows that follow. It also drops the controls held from the row before.
    radio() = RadioState{};
    radio().Satellite.XM.SaveOut = [] {};
    ShellState& s = app().shell;
    (c.sirius ? s.srport : s.xmport) = c.port;
    (c.sirius ? s.srsimulated : s.xmsimulated) = c.simulated;
    if (c.absent) {
      auto sim = std::make_unique<SimulatedXMReceiver>(&Loop());
      auto simSr = std::make_unique<SimulatedSiriusReceiver>(&Loop());
      sim->Sim().SetRadioAbsent(true);
      simSr->Sim().SetRadioAbsent(true);
      Receivers().Put(ReceiverSlot::XM, std::move(sim));
      Receivers().Put(ReceiverSlot::SR, std::move(simSr));
    }
    errors.clear();
    c.sirius ? SRPowerON() : XMPowerON();
    RunFor(150ms);
    if (c.absent) {
      // The event's own screen, at once.
      ASSERT_EQ(errors.size(), 1u);
      // The event's screen and the check's screen have different texts. The event names the
      // receiver in its subject and leaves out the advice to restart, while the check below uses
      // "Device Error" and the longer message.
      EXPECT_EQ(errors[0].Title, "DOV Idodevi");
      EXPECT_EQ(errors[0].Subject, c.sirius ? "Sirius Error" : "XM Error");
      EXPECT_EQ(errors[0].Message, std::string("Sorry, The ") + (c.sirius ? "Sirius" : "XM") +
                                       " Radio could not be found. Check comport settings");
      EXPECT_FALSE(c.sirius ? radio().SRPortOpening : radio().XMPortOpening);
    }
    // Removes the event's own screen, so that the count after the check covers only what the check
    // shows.
    errors.clear();
    EXPECT_EQ(c.sirius ? CheckSRDevice() : CheckXMDevice(), c.result);
    if (!c.message) {
      EXPECT_THAT(errors, IsEmpty());
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (ErrorScrCall{"DOV Idodevi", "Device Error", c.message, -1}));
  }
}

TEST_F(SatelliteRadioTest, AMissingRadioStaysMissingAcrossAResume) {
  Receivers().Put(ReceiverSlot::XM, std::make_unique<SimulatedXMReceiver>(&Loop()));
  XM().SetRadioAbsent(true);
  XMPowerON();
  RunFor(150ms);
  EXPECT_TRUE(radio().XMRadioNotFound);
  EXPECT_THAT(Log(), Contains("XM---> Radio not found"));
  // The radio is back from here on, and the power-on that follows does bring it up.
  // XMRadioNotFound is still not cleared, so CheckXMDevice goes on refusing a radio that is
  // powered.
  XM().SetRadioAbsent(false);
  XMPowerOFF();
  XMPowerON();
  RunFor(150ms);
  EXPECT_TRUE(XMRadio()->IsPowered());
  EXPECT_TRUE(radio().XMRadioNotFound) << "its message asks for a restart";
  EXPECT_FALSE(CheckXMDevice());
}

// ---- Power-off ----

TEST_F(SatelliteRadioTest, PowerOffWaitsForTheRadioWhoseEventClosesTheLink) {
  XMPoweredUp();
  radio().XMIsActive = true;
  radio().XMCurrentTunedChannel = 5;
  ClearLog();
  // Time is read from the loop's fake clock, so this measures the wait as the program sees it, not
  // how long the test takes to run.
  const auto start = Loop().Now();
  XMPowerOFF();
  // Far below the six-second limit, which shows that the event ended the wait and not the timeout.
  // The log order further down agrees: the RadioPoweredOff line comes before the closing
  // XMPowerOFF line.
  EXPECT_LT(Loop().Now() - start, 1s);
  EXPECT_EQ(xmSaved, 1);
  EXPECT_FALSE(XMRadio()->IsOpen()) << "closed by RadioPoweredOff inside the wait";
  EXPECT_FALSE(radio().XMIsActive);
  EXPECT_EQ(radio().XMCurrentTunedChannel, 0);
  EXPECT_THAT(LogStarting("XM---> "),
              ElementsAre("XM---> oXM_XMEventRadioPoweredOff:", "XM---> XMPowerOFF: XMON=False"));
  EXPECT_THAT(CallsOf(XM()), Contains("PowerOff"));
}

TEST_F(SatelliteRadioTest, ARadioThatNeverPowersOffDelaysThePowerOffBySixSecondsWithEventsRunning) {
  XMPoweredUp();
  XM().SetNeverPowersOff(true);
  int ticks = 0;
  // At 500 ms a tick, six seconds give about 12 ticks, and the test asks for 10. The counter is
  // declared before the timer, so it outlives the timer whose callback refers to it.
  platform::Timer other(Loop(), 500);
  other.SetOnTimer([&] { ++ticks; });
  const auto start = Loop().Now();
  XMPowerOFF();
  const auto waited = Loop().Now() - start;
  EXPECT_GE(waited, 6s);
  // The extra 50 ms leave room for the step in which the wait runs the loop; the limit need not be
  // hit to the millisecond.
  EXPECT_LT(waited, 6s + 50ms);
  EXPECT_GE(ticks, 10) << "a timer ran during the wait";
  EXPECT_TRUE(XMRadio()->IsOpen()) << "no RadioPoweredOff came to close it";
  EXPECT_THAT(LogStarting("XM---> XMPowerOFF: XMON=False"), SizeIs(1));
}

TEST_F(SatelliteRadioTest, PowerOffOfAClosedOrMissingControl) {
  // No control: nothing changes.
  radio().XMIsActive = true;
  // Planted values that must survive: without a control the power-off returns before it clears the
  // flags or writes its log line.
  radio().XMCurrentTunedChannel = 4;
  XMPowerOFF();
  EXPECT_TRUE(radio().XMIsActive);
  EXPECT_EQ(radio().XMCurrentTunedChannel, 4);
  EXPECT_THAT(LogStarting("XM---> "), IsEmpty());

  // A closed port: no caches saved, no PowerOff, the flags cleared.
  XMPoweredUp();
  // Closes the link behind the program's back. The power-off then finds nothing to switch off, yet
  // it must still clear the source flag and the tuned channel.
  XMRadio()->Close();
  XM().ClearCalls();
  radio().XMIsActive = true;
  radio().XMCurrentTunedChannel = 4;
  XMPowerOFF();
  EXPECT_EQ(xmSaved, 0);
  EXPECT_THAT(CallsOf(XM()), IsEmpty());
  EXPECT_FALSE(radio().XMIsActive);
  EXPECT_EQ(radio().XMCurrentTunedChannel, 0);

  // Open but not powered: closed at once.
  XMPowerON();
  RunFor(60ms);  // the port opened, the power-up not yet come
  ASSERT_TRUE(XMRadio()->IsOpen());
  ASSERT_FALSE(XMRadio()->IsPowered());
  XM().ClearCalls();
  XMPowerOFF();
  // The radio was never powered, so there is no PowerOff call whose answer could close the link.
  // The power-off has to close it itself.
  EXPECT_THAT(CallsOf(XM()), ElementsAre("Close"));
}

TEST_F(SatelliteRadioTest, ShutdownAndHibernationLeaveTheSourceAndPowerOffAndTheResumeReusesTheControl) {
  XMPoweredUp();
  SRPoweredUp();
  SatelliteControl* xm = XMRadio();
  ClearLog();
  // The calls go through the shutdown and startup hooks and not straight to the functions, so this
  // also fails if a hook is not connected.
  app().shutdown.Hooks.XMInActive();
  app().shutdown.Hooks.XMPowerOFF();
  app().shutdown.Hooks.SRPowerOFF();
  EXPECT_FALSE(XMRadio()->IsOpen());
  EXPECT_FALSE(SiriusRadio()->IsOpen());
  EXPECT_THAT(Log(), Contains("SR---> SRPowerOFF: SRON=False"));
  EXPECT_EQ(xmSaved, 1);
  EXPECT_EQ(srSaved, 1);
  app().startup.Hooks.XMPowerON();
  RunFor(150ms);
  // One load from the first power-up and one from the resume. Sirius stays at 1 because only XM is
  // powered on again here.
  EXPECT_EQ(xmLoaded, 2) << "read again on the resume";
  EXPECT_EQ(srLoaded, 1);
  EXPECT_EQ(XMRadio(), xm);
  EXPECT_TRUE(xm->IsPowered());
  EXPECT_THAT(LogStarting("XM---> Set object successful"), IsEmpty());
}

// ---- Mute and tuning ----

TEST_F(SatelliteRadioTest, MuteAndTuningNeedAPoweredControl) {
  // No control.
  XMMute(true);
  XMToggleMute();
  XMTune(5);
  EXPECT_FALSE(XMIsMuted());
  EXPECT_EQ(GetIndicatorState("xmmute", menu), "False");

  // Open, not powered.
  XMPowerON();
  RunFor(60ms);
  XM().ClearCalls();
  XMMute(true);
  XMTune(5);
  XMChannelUp();
  EXPECT_THAT(CallsOf(XM()), IsEmpty());
  EXPECT_FALSE(XMIsMuted());

  // Together with the 60 ms above this makes 160 ms, past the point where the radio is powered.
  // The requests made before that were dropped and are not replayed, so a new mute is needed.
  RunFor(100ms);
  XM().ClearCalls();
  XMMute(true);
  XMMute(true);
  EXPECT_THAT(CallsOf(XM()), ElementsAre("MuteOn"));
  EXPECT_TRUE(XMIsMuted());
  EXPECT_EQ(GetIndicatorState("xmmute", menu), "True");
  XMToggleMute();
  XMMute(false);
  // Four requests, two calls. The second XMMute(true) finds the radio already muted, the toggle
  // unmutes it, and XMMute(false) then has nothing left to do.
  EXPECT_THAT(CallsOf(XM()), ElementsAre("MuteOn", "MuteOff"));
  EXPECT_THAT(LogStarting("XM---> XMMute: "), ElementsAre("XM---> XMMute: .MuteOn", "XM---> XMMute: .MuteOff"));

  // The words.
  XM().ClearCalls();
  // Starting unmuted: the bare word toggles to on, False turns off, 1 turns on, True changes
  // nothing, 0 turns off, and "maybe" and "yes" make no call. That leaves the four calls expected
  // below.
  for (const char* command :
       {"xmmute", "xmmute;False", "xmmute;1", "xmmute;True", "xmmute;0", "xmmute;maybe", "xmmute;yes"})
    Run('"' + std::string(command) + '"');
  EXPECT_THAT(CallsOf(XM()), ElementsAre("MuteOn", "MuteOff", "MuteOn", "MuteOff"));
  EXPECT_THAT(Log(), Contains("WARNING! xmmute: \"maybe\" is neither True, False nor a number"));
  for (const char* command : {"xmreload", "xmreset", "srreload", "srreset"}) Run('"' + std::string(command) + '"');
  // The count is still the four mute calls from above: the reload and reset words are accepted but
  // send nothing to the XM control.
  EXPECT_THAT(CallsOf(XM()), SizeIs(4));
  EXPECT_THAT(LogStarting("Command not executed: "), IsEmpty()) << "each word is a recognised one";
}

TEST_F(SatelliteRadioTest, TuningReportsTheChannelAndItsData) {
  XMPoweredUp();
  std::vector<std::string> changed;
  radio().Satellite.XM.OnChannelChanged = [&](int32_t channel, const std::string& data) {
    changed.push_back(std::to_string(channel) + " " + data);
  };
  ClearLog();
  XMTune(12);
  RunFor(50ms);
  EXPECT_EQ(radio().XMCurrentTunedChannel, 12);
  EXPECT_EQ(XMCurrentChannel(), 12);
  EXPECT_THAT(changed, ElementsAre("12 " + XM().ChannelData(12)));
  EXPECT_THAT(LogStarting("XM---> "),
              ElementsAre("XM---> Radio channel active = 12", "XM---> oXM_XMEventChannelChanged:"));

  XMChannelUp();
  RunFor(50ms);
  EXPECT_EQ(radio().XMCurrentTunedChannel, 13);
  EXPECT_EQ(radio().XMPreviousChannel, 12);
  // Both steps are asked for before the loop runs and both must count: 13 to 12 to 11. Stepping
  // from the last reported channel would give 12 twice.
  XMChannelDown();
  XMChannelDown();
  RunFor(50ms);
  EXPECT_EQ(radio().XMCurrentTunedChannel, 11);

  ClearLog();
  XMTune(99);
  RunFor(50ms);
  EXPECT_THAT(LogStarting("XM---> "), ElementsAre("XM---> Invalid Channel Requested"));
  // A refused tune leaves the tuned channel as it was, since the channel changes with the radio's
  // report and not with the request.
  EXPECT_EQ(radio().XMCurrentTunedChannel, 11);

  // "recall" goes back to the channel before.
  radio().XMIsActive = true;
  Run("\"recall\"");
  RunFor(50ms);
  // Both steps down were reported, so the channel before 11 is 12 and not 13. The refused 99 left
  // no trace in the history either.
  EXPECT_EQ(radio().XMCurrentTunedChannel, 12);
}

TEST_F(SatelliteRadioTest, ChannelWordsAndTheKeyboardTuneTheActiveSources) {
  XMPoweredUp();
  SRPoweredUp();
  struct Case {
    bool xm, sr;
    const char* command;
    std::vector<std::string> xmCalls, srCalls;
  };
  // Either word tunes whichever source is active, and both of them if both are, so xmchan can tune
  // Sirius. Fractions are rounded with halves going to the even number: 12.5 gives 12 and 13.5
  // gives 14. A word, a missing number and 70000, which does not fit in 16 bits, tune nothing.
  const Case cases[] = {
      {false, false, "xmchan;7", {}, {}},
      {true, false, "xmchan;7", {"Tune 7"}, {}},
      {false, true, "xmchan;7", {}, {"Tune 7"}},
      {true, true, "srchan;8", {"Tune 8"}, {"Tune 8"}},
      {true, false, "xmchan;seven", {}, {}},
      {true, false, "xmchan", {}, {}},
      {true, true, "xmchan;70000", {}, {}},
      {true, false, "xmchan;12.5", {"Tune 12"}, {}},
      {true, false, "xmchan;13.5", {"Tune 14"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    radio().XMIsActive = c.xm;
    radio().SRIsActive = c.sr;
    XM().ClearCalls();
    SR().ClearCalls();
    Run('"' + std::string(c.command) + '"');
    EXPECT_THAT(CallsOf(XM()), ElementsAreArray(c.xmCalls));
    EXPECT_THAT(CallsOf(SR()), ElementsAreArray(c.srCalls));
  }
  EXPECT_THAT(Log(), Contains("WARNING! xmchan: no channel number in \"seven\""));

  // The keyboard's "tune": 1 to 254.
  radio().XMIsActive = true;
  radio().SRIsActive = false;
  XM().ClearCalls();
  // Three entries, one call: 0 and 255 lie just outside the range and are dropped, and 254 is the
  // highest that passes.
  for (const char* typed : {"0", "255", "254"}) TuneTyped(typed);
  EXPECT_THAT(CallsOf(XM()), ElementsAre("Tune 254"));
  // The list's tuning.
  XM().ClearCalls();
  app().screen.Lists.XMTune(9);
  EXPECT_THAT(CallsOf(XM()), ElementsAre("Tune 9"));
}

TEST_F(SatelliteRadioTest, SiriusRequestsTheChannelThatBecameActiveAfterTheChange) {
  SRPoweredUp();
  std::vector<std::string> order;
  radio().Satellite.SR.OnChannelActive = [&](int32_t channel) {
    // The number of calls is taken inside the hook. "After 0 calls" therefore proves that the
    // change is reported before the channel's data is requested, which the final call list alone
    // could not show.
    order.push_back("change " + std::to_string(channel) + " after " + std::to_string(SR().Calls().size()) + " calls");
  };
  SR().ClearCalls();
  Say(SR(), Event(SatelliteEvent::ChannelActive, {}, 7));
  EXPECT_THAT(order, ElementsAre("change 7 after 0 calls"));
  EXPECT_THAT(CallsOf(SR()), ElementsAre("RequestChannel 7"));
  EXPECT_THAT(Log(), Contains("SR---> Radio channel active = 7"));
}

// ---- Signal and the values ----

TEST_F(SatelliteRadioTest, SignalLevelsGoToTheLabelsAsGivenAndToTheSlidersWithinTheirRange) {
  XMPoweredUp();
  SRPoweredUp();
  struct Case {
    int32_t level;
    const char* label;
    int32_t slider;
    size_t warnings;
  };
  // The slider is level * 65536 / 3, rounded: 2 gives 43690.67, so 43691, and 1 gives 21845.
  // Levels outside 0 to 3 are held at the ends with a warning, so -3 gives 0 and 9 gives 65536,
  // while the label still shows the number as it came.
  const Case cases[] = {{0, "0", 0, 0}, {2, "2", 43691, 0}, {3, "3", 65536, 0}, {-3, "-3", 0, 1}, {9, "9", 65536, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ClearLog();
    SatelliteEventArgs args = Event(SatelliteEvent::SignalStrength);
    args.SatelliteSignal = c.level;
    args.TerrestrialSignal = 1;
    // A value unlike the other two, so that a mix-up of the overall level with the satellite or
    // terrestrial one would show.
    args.OverallSignal = 77;
    Say(XM(), args);
    Say(SR(), args);
    EXPECT_EQ(Label("xmsigsat"), c.label);
    EXPECT_EQ(Label("srsigsat"), c.label);
    EXPECT_EQ(Label("xmsigter"), "1");
    EXPECT_EQ(GetSliderValue("xmsat", false), c.slider);
    EXPECT_EQ(GetSliderValue("srsat", false), c.slider);
    EXPECT_EQ(GetSliderValue("xmter", false), 21845);
    EXPECT_EQ(Warnings(), 2 * c.warnings) << "one line for each receiver";
  }

  // The simulated radios report every 2 s.
  radio().XMSatelliteSignal = 0;
  // Just past the 2 s report period, so one report is sure to have come. The satellite level was
  // set to 0 before, so the 3 can only be from that report.
  RunFor(2100ms);
  EXPECT_EQ(radio().XMSatelliteSignal, 3);
  EXPECT_EQ(radio().XMTerrestrialSignal, 2);
}

// ---- Sirius reports ----

TEST_F(SatelliteRadioTest, AntennaReportsSetTheTextAndPauseTheFetch) {
  SRPoweredUp();
  struct Case {
    bool connected, acquiring, acquired;
    bool fetchRunning, pausedBefore;
    const char* text;
    bool pausedAfter;
    std::vector<std::string> calls;
  };
  // Acquiring pauses the fetch only if one is running, as rows two and three show. An acquired
  // signal requests the next channel only if the fetch was paused, as rows four and five show, and
  // it goes on from channel 17, the position set below.
  const Case cases[] = {
      {false, false, false, true, false, "Antenna Disconnected", false, {}},
      {true, true, false, true, false, "Acquiring Signal...", true, {}},
      {true, true, false, false, false, "Acquiring Signal...", false, {}},
      {true, false, true, true, true, "Antenna Connected\r\nSignal Acquired", false, {"RequestNextChannel 17 1"}},
      {true, false, true, true, false, "Antenna Connected\r\nSignal Acquired", false, {}},
      {true, false, false, true, false, "Antenna Connected", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    radio().SRFetchRunning = c.fetchRunning;
    radio().SRFetchPaused = c.pausedBefore;
    radio().SRFetchChannel = 17;
    SR().ClearCalls();
    ClearLog();
    SatelliteEventArgs args = Event(SatelliteEvent::AntennaStatus);
    args.AntennaConnected = c.connected;
    args.AcquiringSignal = c.acquiring;
    args.AcquiredSignal = c.acquired;
    Say(SR(), args);
    EXPECT_EQ(Label("srantenna"), c.text);
    EXPECT_EQ(radio().SRFetchPaused, c.pausedAfter);
    EXPECT_THAT(CallsOf(SR()), ElementsAreArray(c.calls));
    EXPECT_THAT(LogStarting("SR---> "), ElementsAre("SR---> oSR_SiriusEventAntennaStatus"));
  }

  // The simulated radio: acquiring after its power-up, acquired a second on.
  SRPowerON();
  RunFor(200ms);
  EXPECT_EQ(radio().SRAntennaStatus, "Acquiring Signal...");
  EXPECT_TRUE(radio().SRFetchPaused);
  RunFor(1s);
  EXPECT_EQ(radio().SRAntennaStatus, "Antenna Connected\r\nSignal Acquired");
  EXPECT_FALSE(radio().SRFetchPaused);
}

TEST_F(SatelliteRadioTest, ChannelMapAndSubscriptionReportsShowTheirScreensAndRefreshTheLineUp) {
  SRPoweredUp();
  WatchErrors();
  std::vector<std::string> steps;
  app().draw.Dimmer.OnErrorScr = [&](const ErrorScrCall& c) {
    errors.push_back(c);
    steps.push_back("screen");
  };
  struct Case {
    std::string text;
    std::string message;
    bool refreshed;
  };
  // The text is shown as it came, number or not, and cut to 64 characters. The update counts as
  // finished when the value rounds to 100, so 99 is still updating while 99.6 is done and
  // refreshes the line-up.
  const Case cases[] = {
      {"99", "Sirius Channel Map Updating\r99%", false},
      {"abc", "Sirius Channel Map Updating\rabc%", false},
      {std::string(100, '7'), "Sirius Channel Map Updating\r" + std::string(64, '7') + "%", false},
      {"99.6", "Sirius Channel Map Updated", true},
  };
  int ticks = 0;
  platform::Timer other(Loop(), 1000);
  other.SetOnTimer([&] { ++ticks; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 10));
    errors.clear();
    SR().ClearCalls();
    ticks = 0;
    const auto start = Loop().Now();
    Say(SR(), Event(SatelliteEvent::ChannelMapUpdate, c.text));
    // The handler does not return until the screen's time is over. It runs the loop while it
    // waits, so other events and timers can come in before the refresh; at one tick a second the
    // timer shows this.
    EXPECT_GE(Loop().Now() - start, 5s) << "the screen's 5 s pass inside the handler";
    EXPECT_GE(ticks, 4) << "with the program running meanwhile";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (ErrorScrCall{"Sirius Radio", "", c.message, 5}));
    EXPECT_EQ(CallsOf(SR()) == std::vector<std::string>{"RefreshLineup"}, c.refreshed);
  }

  // 100 while Sirius is the source: the table emptied, the list cleared,
  // then the line-up refreshed.
  ScreenHandle sirius = AddPlain("sirius.skin");
  // Builds the state in which the list has to be cleared: a current Sirius screen that shows its
  // list, with a row in it. The screen's PL only points to the list, which belongs to the window.
  TouchList& list = sirius->Window().Add<TouchList>("PL", 0);
  list.AddItem("1. Channel 1");
  sirius->PL = &list;
  sirius->ShowPL = true;
  app().screen.CurScreen = "sirius.skin";
  radio().SRIsActive = true;
  radio().SRChannels = {ChannelInfo{}, {.Number = 1, .Name = "Channel 1"}};
  SR().ClearCalls();
  Say(SR(), Event(SatelliteEvent::ChannelMapUpdate, "100"));
  // The table keeps its default entry at index 0, so an emptied table has one element and not
  // none.
  EXPECT_THAT(radio().SRChannels, ElementsAre(ChannelInfo{}));
  EXPECT_THAT(list.Items(), ElementsAre("")) << "the list holds only its empty row";
  EXPECT_THAT(CallsOf(SR()), ElementsAre("RefreshLineup"));

  errors.clear();
  SR().ClearCalls();
  Say(SR(), Event(SatelliteEvent::SubscriptionChange));
  EXPECT_THAT(errors, ElementsAre(ErrorScrCall{"DOV Idodevi", "Sirius Radio", "Sirius Subscription Updated", 5}));
  EXPECT_THAT(CallsOf(SR()), ElementsAre("RefreshLineup"));
}

TEST_F(SatelliteRadioTest, TheOtherReportsAreLogged) {
  XMPoweredUp();
  SRPoweredUp();
  ClearLog();
  Say(XM(), Event(SatelliteEvent::DebugMessage, "hello"));
  Say(XM(), Event(SatelliteEvent::CommError, "parity"));
  Say(XM(), Event(SatelliteEvent::SID, {}, 1234));
  Say(SR(), Event(SatelliteEvent::FindRadioProgress, "50"));
  Say(SR(), Event(SatelliteEvent::DateTime, "2026-12-16 10:00"));
  Say(XM(), Event(SatelliteEvent::DateTime, "2026"));
  Say(SR(), Event(SatelliteEvent::VBChannelChanged, "5|Five", 5));
  Say(XM(), Event(SatelliteEvent::RadioNotActivated));
  // The empty prefix matches each line, so this checks the whole log in order. The date report is
  // known for Sirius only and gives a warning on XM, and an XM radio that is not activated still
  // goes on through XMPoweredON.
  EXPECT_THAT(LogStarting(""), ElementsAre("XM---> Radio debug: hello", "XM---> Comm Error:parity",
                                           "SR---> FindRadioProgress:50",
                                           "SR---> oSR_SiriusEventDateTime: 2026-12-16 10:00",
                                           "WARNING! XM receiver: the event DateTime is none of the XM control's; "
                                           "ignored",
                                           "SR---> oSR_SiriusEventVBChannelChanged:",
                                           "XM---> oXM_XMEventRadioNotActivated:",
                                           "XM---> XMPoweredON: XMON=False,XMTuneTo=0"));

  // Without the debug switches none of the receivers' lines is written.
  app().shell.xmdebug = false;
  app().shell.srdebug = false;
  ClearLog();
  Say(XM(), Event(SatelliteEvent::DebugMessage, "hello"));
  Say(SR(), Event(SatelliteEvent::FindRadioProgress, "50"));
  XMMute(true);
  EXPECT_THAT(Log(), IsEmpty());
}

// ---- Garbage from a control ----

TEST_F(SatelliteRadioTest, BadInputFromAControlIsMadeSafeAndLosesNothing) {
  XMPoweredUp();
  SRPoweredUp();
  srData.clear();
  xmData.clear();
  ClearLog();
  // A channel outside 16 bits is dropped, with one line.
  Say(SR(), Event(SatelliteEvent::VBChannelData, "x|y", 70000));
  Say(SR(), Event(SatelliteEvent::ChannelActive, {}, -70000));
  EXPECT_THAT(srData, IsEmpty());
  // One warning for each dropped event: 70000 and -70000 lie on either side of the 16-bit range of
  // -32768 to 32767.
  EXPECT_EQ(Warnings(), 2u);
  EXPECT_THAT(Log(), Contains("WARNING! SR receiver: VBChannelData for channel 70000, which no line-up holds; dropped"));

  // Texts become valid UTF-8 without line breaks.
  Say(XM(), Event(SatelliteEvent::VBChannelData, "7|\xC9t\xC3\xA9|x\r\ny", 7));
  // The lone byte C9 is not valid UTF-8 before a "t", so it is read as a single-byte character and
  // becomes C3 89. The pair C3 A9 is already valid and stays. CR and LF become one space each,
  // hence the two spaces.
  EXPECT_THAT(xmData, Contains("7 7|\xC3\x89t\xC3\xA9|x  y"));

  // A control character in a logged text is escaped.
  ClearLog();
  Say(XM(), Event(SatelliteEvent::CommError, "a\x1b[2Jb"));
  EXPECT_THAT(Log(), ElementsAre("XM---> Comm Error:a\\x1B[2Jb"));

  // A failing step inside a handler stays inside it.
  radio().Satellite.XM.OnChannelActive = [](int32_t) { throw std::runtime_error("broken"); };
  Say(XM(), Event(SatelliteEvent::ChannelActive, {}, 3));
  // The exception ends this event's handling and goes no further, so the loop lives on and the
  // next event is handled as usual. A failure raised by the control itself, as below, is logged
  // with its number before the text.
  EXPECT_THAT(Log(), Contains("WARNING! XM receiver: handling ChannelActive failed: broken"));
  XM().FailOn("PowerOn", ControlError(8, "Port busy"));
  Say(XM(), Event(SatelliteEvent::PortOpened));
  EXPECT_THAT(Log(), Contains("WARNING! XM receiver: handling PortOpened failed: 8 Port busy"));

  // Thousands of events of every kind in one tick.
  for (int i = 0; i < 5000; ++i) {
    // Walks through the kinds of event with texts of 0 to 299 bytes made of each byte value in
    // turn. The channel passes 16 bits from i = 6 on at the latest, and 4999 * 7919 still fits in
    // 32 bits, so the product does not overflow.
    SatelliteEventArgs args = Event(static_cast<SatelliteEvent>(i % kSatelliteEventCount),
                                    std::string(static_cast<size_t>(i % 300), static_cast<char>(i % 256)), i * 7919);
    args.SatelliteSignal = -i;
    (i % 2 ? XM() : SR()).Say(std::move(args));
  }
  // Both receivers feed one queue, and nothing in it is handled before the loop runs. The 5000
  // events must fit below its bound, or some would be dropped and the count would be short.
  EXPECT_EQ(radio().Receivers->Queued(), 5000u);
  WatchErrors();
  app().draw.Dimmer.OnErrorScr = [](const ErrorScrCall&) {};
  // Handlers may wait and raise further events, which are left for a later round, so one pass need
  // not empty the queue. The limit of five rounds makes the test fail instead of hang if it never
  // drains.
  for (int round = 0; round < 5 && radio().Receivers->Queued() > 0; ++round) Loop().DoEvents();
  EXPECT_EQ(radio().Receivers->Queued(), 0u);
}

}  // namespace satellite
}  // namespace dw::test
