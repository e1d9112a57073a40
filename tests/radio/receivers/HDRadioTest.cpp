// The HD Radio receiver as the program drives it: the power-on chain at
// start-up on the simulated receiver, the missing control and the missing
// radio with their screens, the radio started on it through "radio", every
// event's effect on the radio's state and values, the station search's end,
// the sub-channel commands, hibernation, and garbage from the receiver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/ScreenWordsFixture.h"
#include "command/words/RadioPurposes.h"
#include "platform/loop/EventLoop.h"
#include "radio/PresetScan.h"
#include "radio/Presets.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "radio/receivers/HDRadio.h"
#include "radio/receivers/ReceiverControls.h"
#include "radio/receivers/SimulatedHDRadio.h"
#include "support/RadioScreenPresetList.h"
#include "values/GetIndicatorState.h"
#include "values/GetSliderValue.h"
#include "values/LabelText.h"
#include "values/RadioCodes.h"

namespace dw::test {
namespace hdradio {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The simulated receiver that also says what the test asks, as a receiver
// on a noisy line might.
class TalkingHDRadio : public SimulatedHDRadio {
 public:
  using SimulatedHDRadio::SimulatedHDRadio;
  // Raise queues the event and nothing is handled before the loop runs; call Pump afterwards, or
  // use the fixture's Event, before checking a value.
  void Say(HDRadioEvent event, std::string message = {}, int32_t state = 0) {
    Raise(event, std::move(message), state);
  }
};

// The first row goes on to the fields for the digital call sign and sub-channels, with an empty
// field for the alternative frequencies; the other two stop early and so are analogue only. A seek
// from 89.9 MHz to 94.1 MHz thus shows digital reception ending.
constexpr const char* kHDStations =
    "8990|80|1|D301|ALPHA|Alpha text|10|0|0||0|WAAA|1:Artist One:Title One;2:A:B\n"
    "9410|55|1|D302|BRAVO|Bravo news|3\n"
    "10110|90|1|D303|CHARLIE|Charlie text|5\n";

// Sets up a simulated receiver on port 1 with three stations, but does not power it on: tests do
// that through PowerOnAndRun or Talking, after changing port, mode or station file as they need.
// The receiver answers by queued events, so a check made right after a command sees the state
// before the answer, and one made after Pump sees the state after it.
class HDRadioTest : public ScreenWordsTest {
 protected:
  void SetUp() override {
    ScreenWordsTest::SetUp();
    InstallRadio();
    InstallRadioValues();
    app().shell.hdradioport = 1;
    app().shell.hdsimulated = true;
    app().shell.hddebug = true;
    dir.Write("radiosim.ini", kHDStations);
  }

  RadioState& radio() { return app().radio; }
  SimulatedHDRadio* Sim() { return dynamic_cast<SimulatedHDRadio*>(HDRadio()); }
  // Runs the loop until the receiver's events are handled (a bounded number
  // of rounds: an answer raises the next step).
  void Pump() {
    // Twenty rounds keep a receiver that answers itself without end from hanging the test; when
    // they run out the method returns with events still queued. Receivers can be null when no
    // power-on has created it, and then there is nothing to wait for.
    for (int round = 0; round < 20; ++round) {
      platform.Loop().DoEvents();
      if (!radio().Receivers || radio().Receivers->Queued() == 0) return;
    }
  }
  // The start-up's power-on, its chain of events run.
  void PowerOnAndRun() {
    HDRadioPowerOn();
    Pump();
  }
  // A receiver the test can make speak, put into MainWindow.oHD and powered up.
  TalkingHDRadio& Talking() {
    // The control is put into its slot before power-on because power-on reuses a control it finds
    // there; otherwise the test would speak through one the program does not listen to. The slot
    // takes ownership, so the reference is taken before the move and holds while the slot keeps
    // the control.
    auto talker = std::make_unique<TalkingHDRadio>(ConfigPath("radiosim.ini"), &platform.Loop());
    TalkingHDRadio& t = *talker;
    Receivers().Put(ReceiverSlot::HD, std::move(talker));
    PowerOnAndRun();
    return t;
  }
  void Event(TalkingHDRadio& t, HDRadioEvent event, std::string message = {}, int32_t state = 0) {
    t.Say(event, std::move(message), state);
    Pump();
  }
  std::vector<std::string> Calls() {
    SimulatedHDRadio* sim = Sim();
    return sim ? std::vector<std::string>(sim->Calls().begin(), sim->Calls().end()) : std::vector<std::string>{};
  }
  // Errors put on the screen go to errors.
  void WatchErrors() {
    app().draw.Dimmer.OnErrorScr = [this](const ErrorScrCall& c) { errors.push_back(c); };
  }
  static std::string Label(const std::string& code) { return GetLabelText(code, ""); }

  std::vector<ErrorScrCall> errors;
};

// ---- Power on at start-up ----

TEST_F(HDRadioTest, StartUpOpensPowersAndSetsTheVolumeStepByStep) {
  HDRadioPowerOn();
  EXPECT_THAT(Calls(), ElementsAre("SetPort 1", "Open")) << "the rest waits for the receiver's events";
  Pump();
  // Each event leads to the next step: the opened port brings PowerOn, the powered radio brings
  // SetVolume.
  EXPECT_THAT(Calls(), ElementsAre("SetPort 1", "Open", "PowerOn", "SetVolume 75"));
  EXPECT_THAT(LogStarting("HD---> "),
              ElementsAre("HD---> HDRadioPowerOn:", "HD---> HDRadioPowerOn: Set frmCOM.oHD",
                          "HD---> HDRadioPowerOn: frmCOM.oHD.Open", "HD---> oHD_HDRadioEventSysPortOpened: .PowerOn",
                          "HD---> oHD_HDRadioEventHWPoweredOn"));
  EXPECT_FALSE(radio().HDRadioNotRegistered);
  EXPECT_FALSE(radio().HDRadioNotFound);
  EXPECT_TRUE(CheckHDRadioDevice());

  // A second power-on reuses the control.
  SimulatedHDRadio* first = Sim();
  PowerOnAndRun();
  EXPECT_EQ(Sim(), first);
  EXPECT_THAT(LogStarting("HD---> HDRadioPowerOn: Set"), ::testing::SizeIs(1));
}

TEST_F(HDRadioTest, TheVolumeComesFromHdvolumeWhenItFitsSixteenBits) {
  struct Case {
    std::optional<std::string> hdvolume;
    const char* call;
  };
  // The value must be a number that fits a signed 16-bit integer. 40000 is above 32767 and falls
  // back to 75 like the empty and unreadable texts, while -3 fits and is passed on unchanged.
  const Case cases[] = {{std::nullopt, "SetVolume 75"}, {"abc", "SetVolume 75"}, {"40000", "SetVolume 75"},
                        {"40", "SetVolume 40"},         {"", "SetVolume 75"},    {"-3", "SetVolume -3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hdvolume.value_or("(absent)"));
    app().shell.Variables.Remove("hdvolume");
    if (c.hdvolume) app().shell.Variables.Set("hdvolume", *c.hdvolume);
    // An earlier case's SetVolume 75 would otherwise satisfy Contains. In the first case there is
    // no receiver yet.
    if (Sim()) Sim()->ClearCalls();
    PowerOnAndRun();
    EXPECT_THAT(Calls(), Contains(c.call));
  }
}

TEST_F(HDRadioTest, NoPortMeansNoControl) {
  for (int16_t port : {0, -1}) {
    app().shell.hdradioport = port;
    HDRadioPowerOn();
    EXPECT_EQ(HDRadio(), nullptr);
  }
  EXPECT_THAT(LogStarting("HD---> "), IsEmpty());
}

// ---- The device check and its screens ----

TEST_F(HDRadioTest, TheDeviceCheckShowsWhatIsWrong) {
  WatchErrors();
  struct Case {
    const char* name;
    int16_t port;
    bool simulated;
    const char* stationsFile;
    bool result;
    const char* message;
  };
  // Port -1 passes the check although no control exists, whereas port 0 is reported as disabled.
  // With a port set, the check tells a radio that did not answer from a control that could not be
  // made.
  const Case cases[] = {
      {"port -1", -1, true, kHDStations, true, nullptr},
      {"port 0", 0, true, kHDStations, false, "Sorry, The HDPort is set to 0(Disabled)."},
      {"radio not found", 1, true, "hdradio=absent\n", false,
       "Sorry, The HD Radio could not be found. Check comport settings.\r\nCheck Connections. (Restart Required)"},
      {"no control", 1, false, kHDStations, false,
       "Sorry, The DOV Idodevi HD Radio Control Assembly is NOT registed."},
      {"all well", 1, true, kHDStations, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh state drops the last case's flags and its receiver. HDRadioNotFound is not cleared
    // by a later power-on, and a reused control would hide the case that has none.
    radio() = RadioState{};
    radio().Hooks = RadioHooks();
    errors.clear();
    app().shell.hdradioport = c.port;
    app().shell.hdsimulated = c.simulated;
    dir.Write("radiosim.ini", c.stationsFile);
    PowerOnAndRun();
    errors.clear();  // the missing radio's own screen came with its event
    EXPECT_EQ(CheckHDRadioDevice(), c.result);
    if (!c.message) {
      EXPECT_THAT(errors, IsEmpty());
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (ErrorScrCall{"DOV Idodevi", "Device Error", c.message, -1}));
  }
}

TEST_F(HDRadioTest, AMissingControlIsRecordedWithTheReason) {
  app().shell.hdsimulated = false;
  PowerOnAndRun();
  EXPECT_TRUE(radio().HDRadioNotRegistered);
  EXPECT_EQ(HDRadio(), nullptr);
  EXPECT_THAT(LogStarting("HD---> "),
              ElementsAre("HD---> HDRadioPowerOn:", "HD---> HDRadioPowerOn: Errorno HD Radio control registered"));

  // "radio" on this receiver shows the screen and loads nothing.
  WatchErrors();
  app().shell.radiomode = 8;
  Run("\"radio\"");
  EXPECT_THAT(CallsStarting("LoadSkin"), IsEmpty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Subject, "Device Error");
}

TEST_F(HDRadioTest, ARadioThatDoesNotAnswerIsToldAtOnceAndKeptAcrossAResume) {
  WatchErrors();
  dir.Write("radiosim.ini", "hdradio=absent\n");
  PowerOnAndRun();
  EXPECT_TRUE(radio().HDRadioNotFound);
  EXPECT_THAT(Log(), Contains("HD---> oHD_HDRadioEventSysErrorRadioNotFound"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], (ErrorScrCall{"DOV Idodevi", "HD Radio Error",
                                     "Sorry, The HD Radio could not be found. Check comport settings", -1}));

  // The radio answers after a resume: the flag stays until the program ends.
  dir.Write("radiosim.ini", kHDStations);
  platform.Clock().Advance(std::chrono::seconds(2));  // the receiver reads its file again
  HDRadioPowerOff();
  // Power-on goes through the start-up hook, as after hibernation. The radio now answers and is
  // powered, but the flag from the first attempt remains, so the check still fails.
  app().startup.Hooks.HDRadioPowerOn();
  Pump();
  EXPECT_TRUE(Sim()->IsPowered());
  EXPECT_TRUE(radio().HDRadioNotFound);
  EXPECT_FALSE(CheckHDRadioDevice());
}

// ---- The radio on this receiver ----

TEST_F(HDRadioTest, TheRadioAliasLoadsTheScreenAndTheReceiverTunesAndUnmutes) {
  app().shell.radiomode = 8;
  PowerOnAndRun();
  Sim()->ClearCalls();
  // The radio screen's preset list starts the radio as it shows.
  GiveTheRadioScreenAPresetList(Hooks());
  Run("\"radio\"");
  EXPECT_THAT(CallsStarting("LoadSkin"), ElementsAre("LoadSkin /skins/ radio_player.skin"));
  // Tuning comes first and unmuting second. RadioFreq is already set at this point, while
  // HDRadioTuned needs the receiver's event and is checked after Pump.
  EXPECT_THAT(Calls(), ElementsAre("Tune 87.5 FM", "MuteOff"));
  EXPECT_EQ(radio().RadioFreq, 8750);
  EXPECT_FALSE(Sim()->Muted());
  Pump();
  EXPECT_TRUE(radio().HDRadioTuned);
  EXPECT_EQ(radio().RadioFreq, 8750);

  // The tuning words reach the receiver; its answers move the frequency.
  Run("\"seekup\"");
  Pump();
  EXPECT_EQ(radio().RadioFreq, 8990);
  EXPECT_EQ(radio().RDSName, "WAAA") << "the call sign names a digital station";
  EXPECT_TRUE(radio().HDActiveState);
  EXPECT_EQ(radio().HDSubCount, 2);
  EXPECT_EQ(Label("hdtrackname2"), "A - B");
  Run("\"seekup\"");
  Pump();
  EXPECT_EQ(radio().RadioFreq, 9410);
  EXPECT_FALSE(radio().HDActiveState);
  EXPECT_EQ(radio().RDSName, "BRAVO");
  EXPECT_EQ(radio().RadioPTYText, "Sports") << "the North American name of type 3";
}

TEST_F(HDRadioTest, PoweredUpWhileTheRadioIsActiveTheReceiverTunesToTheLastFrequency) {
  // Both are set before power-on: HDRadioActive makes the powered-on event tune and unmute, and
  // RadioFreq says where. Without them the chain ends at SetVolume.
  radio().HDRadioActive = true;
  radio().RadioFreq = 10110;
  app().shell.radiomode = 8;
  PowerOnAndRun();
  EXPECT_THAT(Calls(), ElementsAre("SetPort 1", "Open", "PowerOn", "SetVolume 75", "Tune 101.1 FM", "MuteOff"));
  EXPECT_THAT(LogStarting("HD---> oHD_HDRadioEventHWPoweredOn"),
              ElementsAre("HD---> oHD_HDRadioEventHWPoweredOn",
                          "HD---> oHD_HDRadioEventHWPoweredOn: HDRadioActive = True, frmCOM.oHD.MuteOff",
                          "HD---> oHD_HDRadioEventHWPoweredOn: HDRadioActive = True, tune to 10110"));
  EXPECT_EQ(radio().RDSName, "CHARLIE");
  EXPECT_EQ(radio().RDSText, "Charlie text");
}

// ---- The events ----

TEST_F(HDRadioTest, TheTunedTextGivesTheFrequency) {
  struct Case {
    const char* text;
    std::optional<int16_t> freq;
  };
  // FM numbers are multiplied by 100 and AM numbers taken as they are. A half goes to the even
  // number: 87.505 gives 8750.5 and then 8750, 87.515 gives 8751.5 and then 8752. The band word is
  // case-sensitive, so "101.1 fm" is read as plain 101. Text without a number, a negative one or
  // one beyond 16 bits gives no frequency.
  const Case cases[] = {{"101.1 FM", 10110}, {"1010 AM", 1010},   {"101.1 fm", 101}, {"87.5 FM", 8750},
                        {"87.505 FM", 8750}, {"87.515 FM", 8752}, {"", std::nullopt}, {"FM", std::nullopt},
                        {"99999999 FM", std::nullopt}, {"-5 AM", std::nullopt}, {"  94.1 FM", 9410}};
  for (const Case& c : cases) EXPECT_EQ(HDEventFrequency(c.text), c.freq) << '"' << c.text << '"';

  TalkingHDRadio& t = Talking();
  radio().RDSName = "name";
  radio().RDSText = "text";
  Event(t, HDRadioEvent::TunerTuned, "101.1 FM");
  EXPECT_EQ(radio().RadioFreq, 10110);
  EXPECT_TRUE(radio().HDRadioTuned);
  EXPECT_EQ(radio().RDSName, "");
  EXPECT_EQ(radio().RDSText, "");
  EXPECT_THAT(Log(), Contains("HD---> oHD_HDRadioEventTunerTuned: TUNED to 101.1 FM"));
  Event(t, HDRadioEvent::TunerSeeking, "1010 AM");
  EXPECT_EQ(radio().RadioFreq, 1010);
  EXPECT_THAT(Log(), Contains("HD---> HD Radio Seeking:1010 AM"));
}

TEST_F(HDRadioTest, SignalLevelsMapOntoTheSlider) {
  TalkingHDRadio& t = Talking();
  struct Case {
    HDRadioEvent event;
    int32_t level;
    int32_t signal;
  };
  // Analogue levels count from 1200 in steps of 66 up to the slider's end: 2192 gives 992 * 66 =
  // 65472, and 2193 would give 65538 and is held at 65535. Digital levels run from 0 to 15 in
  // steps of 4370: 14 gives 61180, 15 would give 65550 and is held too. A digital level outside
  // that range counts as no signal, not as a full one.
  const Case cases[] = {
      {HDRadioEvent::TunerSignalStrength, 1200, 0},     {HDRadioEvent::TunerSignalStrength, 1201, 66},
      {HDRadioEvent::TunerSignalStrength, 2193, 65535}, {HDRadioEvent::TunerSignalStrength, 2192, 65472},
      {HDRadioEvent::TunerSignalStrength, -7, 0},       {HDRadioEvent::TunerSignalStrength, INT32_MAX, 65535},
      {HDRadioEvent::HDSignalStrength, 15, 65535},      {HDRadioEvent::HDSignalStrength, 14, 61180},
      {HDRadioEvent::HDSignalStrength, 16, 0},          {HDRadioEvent::HDSignalStrength, -5, 0},
      {HDRadioEvent::HDSignalStrength, 0, 0},
  };
  for (const Case& c : cases) {
    // A value no case expects, so a result of 0 must have been written by the event.
    radio().HDSignal = 12345;
    Event(t, c.event, {}, c.level);
    EXPECT_EQ(radio().HDSignal, c.signal) << HDRadioEventName(c.event) << " " << c.level;
    EXPECT_EQ(GetSliderValue("hdsignal", false), c.signal);
  }
}

TEST_F(HDRadioTest, DigitalReceptionOnAndOff) {
  TalkingHDRadio& t = Talking();
  for (size_t i = 0; i < 7; ++i) {
    radio().HDArtists[i] = "artist " + std::to_string(i);
    radio().HDTitles[i] = "title " + std::to_string(i);
  }
  radio().RDSName = "name";
  radio().RDSText = "text";
  // Set away from 1 to show that digital reception coming on selects the first sub-channel and
  // leaves the texts alone. Going off does the reverse: texts 1 to 6 and the RDS pair are emptied
  // and the sub-channel stays.
  radio().HDSubChannel = 3;
  Event(t, HDRadioEvent::HDActive, {}, 1);
  EXPECT_TRUE(radio().HDActiveState);
  EXPECT_EQ(radio().HDSubChannel, 1);
  EXPECT_EQ(radio().HDArtists[4], "artist 4");
  EXPECT_EQ(radio().RDSName, "name");
  EXPECT_EQ(GetIndicatorState("hdactive", ScreenHandle()), "True");

  Event(t, HDRadioEvent::HDActive, {}, 0);
  EXPECT_FALSE(radio().HDActiveState);
  EXPECT_EQ(radio().HDArtists[0], "artist 0") << "entry 0 is kept";
  EXPECT_EQ(radio().HDTitles[0], "title 0");
  for (size_t i = 1; i < 7; ++i) {
    EXPECT_EQ(radio().HDArtists[i], "") << i;
    EXPECT_EQ(radio().HDTitles[i], "") << i;
  }
  EXPECT_EQ(radio().RDSName, "");
  EXPECT_EQ(radio().RDSText, "");
  EXPECT_EQ(radio().HDSubChannel, 1) << "the sub-channel is left as it was";
  EXPECT_EQ(GetIndicatorState("hdactive", ScreenHandle()), "False");
}

TEST_F(HDRadioTest, EveryTextEventLandsInItsPlaceWithItsLogLine) {
  TalkingHDRadio& t = Talking();
  struct Case {
    HDRadioEvent event;
    const char* message;
    int32_t state;
    const char* logged;  // nullptr: no line
  };
  // Stream lock is true for state 1 and false for 2, so not every nonzero state counts. Artist and
  // title texts begin with the sub-channel number: "2 A" puts "A" into entry 2.
  const Case cases[] = {
      {HDRadioEvent::CommError, "line noise", 0, "HD---> oHD_HDRadioEventCommError: Error= line noise"},
      {HDRadioEvent::HWPoweredOff, "", 0, "HD---> oHD_HDRadioEventHWPoweredOff"},
      {HDRadioEvent::HDStreamLock, "", 1, "HD---> HD Radio Stream Lock:True"},
      {HDRadioEvent::HDStreamLock, "", 2, "HD---> HD Radio Stream Lock:False"},
      {HDRadioEvent::HDCallSign, "WXYZ", 0, "HD---> HD Radio Call Sign:WXYZ"},
      {HDRadioEvent::HDSubChannelCount, "", 3, "HD---> HD Radio Sub Count:3"},
      {HDRadioEvent::HDSubChannel, "", 2, "HD---> HD Radio Sub Chan:2"},
      {HDRadioEvent::HDStationName, "Station words", 0, "HD---> HD Radio Station text:Station words"},
      {HDRadioEvent::HDArtist, "2 A", 0, "HD---> HD Radio Artist:2 A"},
      {HDRadioEvent::HDTitle, "2 B", 0, "HD---> HD Radio Title:2 B"},
      {HDRadioEvent::RDSGenre, "Rock", 0, nullptr},
  };
  for (const Case& c : cases) {
    ClearLog();
    Event(t, c.event, c.message, c.state);
    if (c.logged)
      EXPECT_THAT(Log(), ElementsAre(c.logged)) << HDRadioEventName(c.event);
    else
      EXPECT_THAT(Log(), IsEmpty()) << HDRadioEventName(c.event);
  }
  // The values are read after the whole table has run, so its order matters: a later event writing
  // the same field would replace these. Call sign and RDS station name share RDSName, as station
  // words and RDS text share RDSText, and the last to arrive wins.
  EXPECT_EQ(radio().RDSName, "WXYZ");
  EXPECT_EQ(radio().RDSText, "Station words");
  EXPECT_EQ(radio().HDSubCount, 3);
  EXPECT_EQ(radio().HDSubChannel, 2);
  EXPECT_EQ(radio().HDArtists[2], "A");
  EXPECT_EQ(radio().HDTitles[2], "B");
  EXPECT_EQ(radio().RadioPTYText, "Rock");

  Event(t, HDRadioEvent::RDSProgramService, "PS NAME");
  Event(t, HDRadioEvent::RDSRadioText, "Radio text");
  EXPECT_THAT(Log(), Contains("HD---> HD RDS Station Name:PS NAME"));
  EXPECT_THAT(Log(), Contains("HD---> HD RDS Text:Radio text"));
  EXPECT_EQ(radio().RDSName, "PS NAME");
  EXPECT_EQ(radio().RDSText, "Radio text");
  Event(t, HDRadioEvent::RDSEnble, {}, 1);
  EXPECT_EQ(radio().RDSName, "PS NAME");
  Event(t, HDRadioEvent::RDSEnble, {}, 0);
  EXPECT_THAT(Log(), Contains("HD---> HD Radio RDS Enabled:0"));
  EXPECT_EQ(radio().RDSName, "");
  EXPECT_EQ(radio().RDSText, "");

  // Without hddebug the receiver's lines stay out of the log.
  ClearLog();
  // Just the log falls silent; the call sign below still reaches RDSName.
  app().shell.hddebug = false;
  Event(t, HDRadioEvent::HDCallSign, "QUIET");
  EXPECT_THAT(Log(), IsEmpty());
  EXPECT_EQ(radio().RDSName, "QUIET");
}

// ---- The values the screens show ----

TEST_F(HDRadioTest, TheSubChannelCodes) {
  RadioState& r = radio();
  r.HDArtists[2] = "A";
  r.HDTitles[2] = "B";
  r.HDSubChannel = 2;
  r.HDSubCount = 4;
  EXPECT_EQ(Label("hdtrackname2"), "A - B");
  EXPECT_EQ(Label("hdtrackname"), "A - B");
  EXPECT_EQ(Label("hdartist"), "A");
  EXPECT_EQ(Label("hdtitle"), "B");
  EXPECT_EQ(Label("hdartist2"), "A");
  EXPECT_EQ(Label("HDTitle2"), "B");
  EXPECT_EQ(Label("hdtrackname3"), " - ");
  EXPECT_EQ(Label("hdsub"), "2");
  EXPECT_EQ(Label("hdsubcount"), "4");
  // The arrays have entries 0 to 6. A sub-channel outside them gives an empty text, even for the
  // track name, whereas an entry inside them that is merely blank gives the separator " - ".
  r.HDSubChannel = 7;
  EXPECT_EQ(Label("hdartist"), "");
  EXPECT_EQ(Label("hdtrackname"), "");
  r.HDSubChannel = -1;
  EXPECT_EQ(Label("hdtitle"), "");

  // The tag codes on this receiver: digital texts, else the RDS texts.
  app().shell.radiomode = 8;
  // With mode and radio set up, HDActiveState picks the source: the texts of the current
  // sub-channel, or RDSName as artist and RDSText as album.
  r.RadioIsActive = true;
  r.RDSName = "RDS name";
  r.RDSText = "RDS text";
  r.HDSubChannel = 2;
  r.HDActiveState = true;
  EXPECT_EQ(Label("tagartist"), "A");
  EXPECT_EQ(Label("tagalbum"), "B");
  r.HDActiveState = false;
  EXPECT_EQ(Label("tagartist"), "RDS name");
  EXPECT_EQ(Label("tagalbum"), "RDS text");
}

// ---- Sub-channels ----

TEST_F(HDRadioTest, SubChannelsAreChosenOnlyWithDigitalReception) {
  app().shell.radiomode = 8;
  radio().HDRadioActive = true;
  radio().RadioFreq = 8990;
  PowerOnAndRun();
  ASSERT_TRUE(radio().HDActiveState) << "the station at 89.9 sends sub-channels";
  Sim()->ClearCalls();
  // Switched off by hand while the receiver still has the digital station, so the refusal comes
  // from this flag and not from a missing sub-channel.
  radio().HDActiveState = false;
  Run("\"hdsub;2\"");
  TuneTyped(".2");  // the keyboard confirmed with the target "tune"
  EXPECT_THAT(Calls(), Not(Contains(::testing::StartsWith("SelectSubChannel"))));

  radio().HDActiveState = true;
  Sim()->ClearCalls();
  Run("\"hdsub;2\"");
  EXPECT_THAT(Calls(), ElementsAre("SelectSubChannel 2"));
  EXPECT_EQ(radio().HDSubChannel, 1) << "the receiver's answer comes from the loop";
  Pump();
  EXPECT_EQ(radio().HDSubChannel, 2);
  EXPECT_EQ(Label("hdsub"), "2");
  TuneTyped(".1");
  Pump();
  EXPECT_EQ(Label("hdsub"), "1");
  // 2.5 arrives as 2 and x as 0. Zero is passed on to the receiver, which refuses it, and the
  // refusal comes back as a CommError event once the loop runs.
  Run("\"hdsub;2.5\"");
  Run("\"hdsub;x\"");
  EXPECT_THAT(Calls(), ElementsAre("SelectSubChannel 2", "SelectSubChannel 1", "SelectSubChannel 2",
                                   "SelectSubChannel 0"));
  Pump();
  EXPECT_THAT(Log(), Contains("HD---> oHD_HDRadioEventCommError: Error= SelectSubChannel: no sub-channel 0"));
}

// ---- The station search ----

TEST_F(HDRadioTest, TheStationSearchEndsWhenTheBandComesRound) {
  app().shell.radiomode = 8;
  PowerOnAndRun();
  bool taOnly = false;
  StartRadio(taOnly);
  Pump();
  ASSERT_TRUE(radio().RadioIsActive);
  StartPresetSearch();
  Pump();
  // The search is driven by hand, one step at a time, with Pump letting the receiver's answer be
  // handled before the next. Twelve steps are more than three stations need and end the loop if
  // the search does not end itself.
  for (int step = 0; step < 12 && app().command.PresetSearch; ++step) {
    PresetSearchStep();
    Pump();
  }
  EXPECT_FALSE(app().command.PresetSearch) << "the seek from 101.1 came round to 89.9";
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("", "8990", "9410", "10110"));
}

TEST_F(HDRadioTest, DuringTheSearchTheSameFrequencyAgainDoesNotEndIt) {
  TalkingHDRadio& t = Talking();
  app().shell.radiomode = 8;
  radio().RadioIsActive = true;
  app().player.PlaylistPaths = {"", "9410"};
  app().player.PlaylistTitles = {"", "Preset 1"};
  // Sent before the search is on, so RadioFreq and preset 1 are both 9410 when it starts. Hearing
  // 94.1 again changes nothing then, because the radio has not moved; after 101.1 the same text is
  // a return to a known preset and ends the search.
  Event(t, HDRadioEvent::TunerTuned, "94.1 FM");
  app().command.PresetSearch = true;
  Event(t, HDRadioEvent::TunerTuned, "94.1 FM");
  EXPECT_TRUE(app().command.PresetSearch);
  Event(t, HDRadioEvent::TunerTuned, "101.1 FM");
  EXPECT_TRUE(app().command.PresetSearch);
  Event(t, HDRadioEvent::TunerTuned, "94.1 FM");
  EXPECT_FALSE(app().command.PresetSearch);
}

// ---- Shutdown and hibernation ----

TEST_F(HDRadioTest, HibernationClosesTheLinkAndTheResumePowersUpAgain) {
  PowerOnAndRun();
  radio().HDRadioActive = true;
  ClearLog();
  app().shutdown.Hooks.HDRadioPowerOff();
  EXPECT_FALSE(radio().HDRadioActive);
  EXPECT_FALSE(Sim()->IsOpen());
  EXPECT_THAT(Log(), Contains("HD---> HDRadioPowerOff: frmCOM.oHD.Close (DTR Drop, HD Powered off...)"));
  // Power-off clears the flag and closes the link at once, but the receiver's own powered-off
  // event waits in the queue for the loop.
  Pump();
  EXPECT_THAT(Log(), Contains("HD---> oHD_HDRadioEventHWPoweredOff"));

  Sim()->ClearCalls();
  app().startup.Hooks.HDRadioPowerOn();
  Pump();
  // The full chain runs again but ends at the volume: power-off cleared HDRadioActive, so there is
  // no Tune or MuteOff.
  EXPECT_THAT(Calls(), ElementsAre("SetPort 1", "Open", "PowerOn", "SetVolume 75"));
  EXPECT_TRUE(Sim()->IsPowered());
}

// ---- Garbage from the receiver ----

TEST_F(HDRadioTest, BadTextsFromTheReceiverTouchNothing) {
  TalkingHDRadio& t = Talking();
  radio().RadioFreq = 9410;
  radio().HDArtists.fill("kept");
  radio().HDTitles.fill("kept");
  // None of these texts starts with a number from 0 to 6: 7 is the first one too high, and
  // 99999999999 does not even fit 32 bits.
  for (const char* text : {"9 x", "-1 x", "abc", "", "7 seven", "99999999999 x"}) {
    Event(t, HDRadioEvent::HDArtist, text);
    Event(t, HDRadioEvent::HDTitle, text);
  }
  for (const std::string& entry : radio().HDArtists) EXPECT_EQ(entry, "kept");
  for (const std::string& entry : radio().HDTitles) EXPECT_EQ(entry, "kept");
  EXPECT_THAT(Log(), Contains("HD---> HD Radio Artist: no sub-channel 0 to 6 at the start of the text: ignored"));

  // Tuned and seeking share the rule: a text with no usable frequency, zero included, leaves
  // RadioFreq alone.
  for (const char* text : {"", "FM", "99999999 FM", "0 AM"}) {
    Event(t, HDRadioEvent::TunerTuned, text);
    Event(t, HDRadioEvent::TunerSeeking, text);
    EXPECT_EQ(radio().RadioFreq, 9410) << '"' << text << '"';
  }
  // Both ends of the 32-bit range are tried because cutting to 16 bits would disguise them:
  // INT32_MAX would turn into -1.
  for (int32_t huge : {INT32_MAX, INT32_MIN}) {
    Event(t, HDRadioEvent::HDSubChannel, {}, huge);
    Event(t, HDRadioEvent::HDSubChannelCount, {}, huge);
  }
  EXPECT_EQ(radio().HDSubChannel, 0);
  EXPECT_EQ(radio().HDSubCount, 0);

  // Ten thousand events in one tick, most of them garbage.
  for (int i = 0; i < 10000; ++i) {
    switch (i % 5) {
      case 0: t.Say(HDRadioEvent::HDArtist, std::string(i % 3, '\x01') + "8 junk"); break;
      case 1: t.Say(HDRadioEvent::TunerTuned, std::string(300, 'F')); break;
      case 2: t.Say(HDRadioEvent::HDSignalStrength, {}, -i); break;
      case 3: t.Say(HDRadioEvent::CommError, std::string(1, static_cast<char>(i % 32))); break;
      // The remainder stays below the count of event kinds, so the cast gives an existing kind;
      // events that normally carry nothing get a text and a number too.
      default: t.Say(static_cast<HDRadioEvent>(i % kHDRadioEventCount), "x", i); break;
    }
  }
  EXPECT_EQ(radio().Receivers->Queued(), 10000u);
  Pump();
  EXPECT_EQ(radio().Receivers->Queued(), 0u);
  EXPECT_EQ(radio().HDArtists[1], "kept");
  EXPECT_EQ(radio().RadioFreq, 9410);
}

}  // namespace hdradio
}  // namespace dw::test
