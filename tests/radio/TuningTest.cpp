// Tuning, stepping, seeking and muting on each tuner back end: the tuner
// device (simulated), the outside programs as bus peers, the helpers' texts,
// and the words and "rtune" as the dispatcher runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "command/ScreenWordsFixture.h"
#include "platform/bus/BusClient.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"
#include "radio/RadioWords.h"
#include "radio/Tuning.h"
#include "radio/TuningRaster.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "support/AnsweringPeer.h"
#include "support/WindowScene.h"

namespace dw::test {
namespace tuning {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// A tuner that refuses the first frequency it is given, as a card that was
// not ready.
class RefusingOnce : public SimulatedRadioDevice {
 public:
  using SimulatedRadioDevice::SimulatedRadioDevice;
  // The base class is called on each try, so a refused frequency is still recorded and set in the
  // simulator; just the answer is falsified. std::exchange hands back the old flag and leaves true
  // behind: the first call sees false and answers false, later calls pass on what the simulator
  // said.
  bool SetFrequency(int64_t hz) override {
    const bool taken = SimulatedRadioDevice::SetFrequency(hz);
    return std::exchange(refused_, true) ? taken : false;
  }

 private:
  bool refused_ = false;
};

// A USB radio whose seek went past the band's end and came round to 87.9.
class WrappingSeek : public SimulatedRadioDevice {
 public:
  using SimulatedRadioDevice::SimulatedRadioDevice;
  // Both arguments are ignored and the base is not called, so the answer is 87.9 MHz in hertz
  // whatever the direction. Only the frequency the seek started from decides whether that result
  // counts as a wrap.
  int64_t Seek(bool, int32_t) override { return 87'900'000; }
};

// Common ground of the tuning tests: Use picks a back end and a starting frequency, Do runs a word
// through the dispatcher, Calls tells what the simulated tuner was asked. Frequencies are held as
// in RadioFreq: hundredths of a megahertz on FM (8790 is 87.9 MHz), kilohertz on AM (1010 is 1010
// kHz).
class TuningTest : public WindowScene<ScreenWordsTest> {
 protected:
  // Binds the plain name dir to the directory of ScreenWordsTest; where a test needs the bus
  // folder it qualifies the name with WindowScene instead.
  TempDir& dir = ScreenWordsTest::dir;

  void SetUp() override {
    WindowScene<ScreenWordsTest>::SetUp();
    InstallRadio();
    // Use creates the simulator only under this name. The station file below is written before any
    // test can create one.
    app().shell.radiodevice = "sim";
    // A mono station and a stereo one.
    dir.Write("radiosim.ini", "8790|80|0|D301|ALPHA\n10110|90|1|D303|CHARLIE\n");
  }
  void TearDown() override {
    // The simulator was handed a plain pointer to the platform's loop, so this reference to it is
    // dropped before the base classes take the scene down.
    app().radio.Device.reset();
    WindowScene<ScreenWordsTest>::TearDown();
  }
  RadioState& radio() { return app().radio; }
  // The back end, its tuner opened when it has one, tuned to freq.
  SimulatedRadioDevice* Use(int16_t mode, int16_t freq) {
    // Mode and frequency are written straight into the state, with no tuning, so every back end
    // can be put at a starting point, even one it would not tune to itself.
    app().shell.radiomode = mode;
    radio().RadioFreq = freq;
    // Modes 1, 2 and 7 work on a tuner device; for the others the result is null. A device made by
    // an earlier call stays in place then.
    if ((mode != 1 && mode != 2 && mode != 7) || app().shell.radiodevice != "sim") return nullptr;
    // The device is created once per test and shared by later calls, so changing the mode keeps
    // the same simulator and its stations.
    if (!radio().Device) radio().Device = std::make_shared<SimulatedRadioDevice>(ConfigPath("radiosim.ini"), &platform.Loop());
    auto* sim = dynamic_cast<SimulatedRadioDevice*>(radio().Device.get());
    sim->Open();
    sim->SetFrequency(RadioUnitsToHz(freq));
    // Opening and the first tuning are wiped from the record, so a test lists just what its own
    // steps caused.
    sim->ClearCalls();
    return sim;
  }
  // A command as a button gives it.
  void Do(const std::string& command) { Run("\"" + command + "\""); }
  std::vector<std::string> Calls() {
    // Without a simulator the list is empty, so an IsEmpty check also holds when no device exists.
    auto* sim = dynamic_cast<SimulatedRadioDevice*>(radio().Device.get());
    return sim ? sim->Calls() : std::vector<std::string>{};
  }
};

// One row for FineStep: start, the three switches, then the expected frequency and whether a step
// was made. The rows are filled by position, so the field order matters.
struct RasterCase {
  int32_t from;
  bool up, noWrap, allowAll;
  int32_t to;
  bool moved;
};

TEST(TuningRaster, FineStepsFollowTheBandsRaster) {
  // Without allowAll, FM steps land on odd tenths: 87.7 goes to 87.9, and 87.8, which lies
  // between, goes to the nearest odd tenth in the direction asked. With allowAll the step is 0.1
  // MHz. noWrap holds FM at the band's end and reports no move, but AM goes round regardless: 530
  // down gives 1710 even with noWrap set.
  const RasterCase cases[] = {
      {8770, true, false, false, 8790, true},   {8780, true, false, false, 8790, true},
      {8790, false, false, false, 8770, true},  {8780, false, false, false, 8770, true},
      {10790, true, false, false, 8750, true},  {10790, true, true, false, 10790, false},
      {8750, false, false, false, 10790, true}, {8750, false, true, false, 8750, false},
      {8750, true, false, true, 8760, true},    {10790, true, false, true, 8750, true},
      {10790, true, true, true, 10790, false},  {8750, false, true, true, 8750, false},
      {1710, true, false, false, 530, true},    {530, false, true, false, 1710, true},
      {1000, true, false, true, 1010, true},
  };
  for (const RasterCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.up ? " up" : " down") + (c.noWrap ? " nowrap" : "") +
                 (c.allowAll ? " all" : ""));
    const FineStepResult r = FineStep(c.from, c.up, c.noWrap, c.allowAll, 8750, 10790);
    EXPECT_EQ(r.frequency, c.to);
    EXPECT_EQ(r.moved, c.moved);
  }
  // A step past the end lands on the opposite edge and does not carry the rest over: 10750 + 100 =
  // 10850 is above 10790, so it gives 8750; 8790 - 100 = 8690 is below 8750, so it gives 10790.
  EXPECT_EQ(MegahertzStep(10750, true, 8750, 10790), 8750);
  EXPECT_EQ(MegahertzStep(8790, false, 8750, 10790), 10790);
}

TEST(TuningRaster, TextsForTheReceiverAndFromTheUser) {
  EXPECT_EQ(HDTuneText(1010, false), "1010 AM");
  EXPECT_EQ(HDTuneText(10110, false), "101.1 FM");
  EXPECT_EQ(HDTuneText(10110, true), "101,1 FM");
  struct Typed {
    const char* text;
    bool comma;
    std::optional<int32_t> freq;
  };
  // A decimal number is read as megahertz and a whole one is taken as it stands, so "87.5" and
  // "8750" agree while "1000" stays AM. Zero and text without a number give nothing. 99999999
  // passes here because the result is 32 bits wide; whether it fits the tuned frequency is for the
  // caller to check.
  const Typed typed[] = {{"87.5", false, 8750}, {"8750", false, 8750}, {"1000", false, 1000},
                         {"0", false, std::nullopt}, {"abc", false, std::nullopt}, {"", false, std::nullopt},
                         {"101,1", true, 10110}, {"99999999", false, 99999999}};
  for (const Typed& t : typed) EXPECT_EQ(TypedTuneFrequency(t.text, t.comma), t.freq) << t.text;
  // Three outcomes to keep apart: a number that fits 16 bits, 0 when the caption holds no number,
  // and no value when the number is too large.
  EXPECT_EQ(CaptionFrequency("101.10"), std::optional<int16_t>(10110));
  EXPECT_EQ(CaptionFrequency("no number"), std::optional<int16_t>(0));
  EXPECT_EQ(CaptionFrequency("99999999 "), std::nullopt);
}

TEST_F(TuningTest, FineStepsOnTheSimulatedTunerAndWhichBackEndsStepAm) {
  SimulatedRadioDevice* sim = Use(2, 8770);
  bool noWrap = false;
  // The answer tells whether the frequency moved, which is how a caller learns that noWrap stopped
  // it at the band's end.
  EXPECT_TRUE(RadioFineUp(noWrap));
  EXPECT_EQ(radio().RadioFreq, 8790);
  EXPECT_THAT(sim->Calls(), ElementsAre("SetFrequency 87900000"));
  Use(2, 10790);
  noWrap = true;
  EXPECT_FALSE(RadioFineUp(noWrap));
  EXPECT_EQ(radio().RadioFreq, 10790);
  noWrap = false;
  EXPECT_TRUE(RadioFineUp(noWrap));
  EXPECT_EQ(radio().RadioFreq, 8750);

  // These back ends step AM. One step up from the top goes round to 530, and one step down from
  // there returns to 1710.
  for (int16_t mode : {4, 6, 7, 8}) {
    SCOPED_TRACE(mode);
    Use(mode, 1710);
    EXPECT_TRUE(RadioFineUp(noWrap));
    EXPECT_EQ(radio().RadioFreq, 530);
    EXPECT_TRUE(RadioFineDown(noWrap));
    EXPECT_EQ(radio().RadioFreq, 1710);
  }
  // Here noWrap is still false, so the refusal comes from the back end and not from the end of the
  // band.
  for (int16_t mode : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(mode);
    Use(mode, 1710);
    EXPECT_FALSE(RadioFineUp(noWrap));
    EXPECT_EQ(radio().RadioFreq, 1710);
  }
  EXPECT_THAT(Calls(), IsEmpty()) << "the card was not touched for AM";
}

TEST_F(TuningTest, TuningKeepsToTheBandOfTheBackEnd) {
  Use(2, 8750);
  // Set by hand to show that a tune request ends a running seek even when its frequency is turned
  // down: 87.0 lies below the 87.5 this back end starts at.
  radio().SeekBusy = true;
  RadioTune(8700, false);
  EXPECT_FALSE(radio().SeekBusy);
  EXPECT_THAT(Calls(), IsEmpty());
  EXPECT_EQ(radio().RadioFreq, 8750);
  // The frequency tuned already is tuned again only when forced.
  RadioTune(8750, false);
  EXPECT_THAT(Calls(), IsEmpty());
  RadioTune(8750, true);
  EXPECT_THAT(Calls(), ElementsAre("SetFrequency 87500000"));

  // The same 87.0 is accepted in this mode, and so is AM. The device is given hertz both times:
  // 8700 becomes 87000000, while 1010 is kilohertz and becomes 1010000.
  Use(7, 8750);
  RadioTune(8700, false);
  RadioTune(1010, false);
  EXPECT_THAT(Calls(), ElementsAre("SetFrequency 87000000", "SetFrequency 1010000"));
  EXPECT_EQ(radio().RadioFreq, 1010);

  // The radio card moves in 50 kHz steps.
  Use(1, 8750);
  RadioTune(10110, false);
  EXPECT_THAT(Calls(), ElementsAre("SetFrequency 101100000"));
}

TEST_F(TuningTest, TheRdsCardIsAskedOnceMoreWhenItRefusesAFrequency) {
  app().shell.radiomode = 2;
  // Installed directly, since Use would make a plain simulator. Nothing clears the record either,
  // which is why "Open" heads the expected calls.
  auto device = std::make_shared<RefusingOnce>(ConfigPath("radiosim.ini"), nullptr);
  device->Open();
  radio().Device = device;
  radio().RadioFreq = 8750;
  RadioTune(10110, false);
  // The second try repeats the same frequency. The first is listed too, because the refusing tuner
  // records a call before it answers no.
  EXPECT_THAT(device->Calls(), ElementsAre("Open", "SetFrequency 101100000", "SetFrequency 101100000"));
  EXPECT_EQ(device->Frequency(), 101'100'000);
}

TEST_F(TuningTest, TheRdsCardSeeksAtTheSeekLevelAndEndsOnTheBandsEnd) {
  app().shell.seeklevel = 3;
  SimulatedRadioDevice* sim = Use(2, 8750);
  RadioSeekUp();
  EXPECT_EQ(radio().RadioFreq, 8790);
  EXPECT_TRUE(radio().SeekUpward);
  EXPECT_FALSE(radio().RadioMuted) << "muted only while seeking";
  // The order matters to the listener: silence first, then the seek, the found frequency set and
  // read back, and sound only at the end. The level set above reaches the device as the number
  // after "Seek up".
  EXPECT_THAT(sim->Calls(), ElementsAre("SetMute 1", "Seek up 12336", "SetFrequency 87900000", "Frequency",
                                        "SetMute 0"));
  // Starting on the last frequency there is nothing left to find, and the seek stays there instead
  // of going round to 87.5.
  Use(2, 10790);
  RadioSeekUp();
  EXPECT_EQ(radio().RadioFreq, 10790);
  EXPECT_EQ(sim->Frequency(), 107'900'000);
  Use(2, 10110);
  RadioSeekDown();
  EXPECT_EQ(radio().RadioFreq, 8790);
  EXPECT_FALSE(radio().SeekUpward);
  // A level too high for every station finds none.
  app().shell.seeklevel = 15;
  Use(2, 8750);
  RadioSeekUp();
  EXPECT_EQ(radio().RadioFreq, 10790);
}

TEST_F(TuningTest, TheRadioCardSeeksByStepsUntilItHearsStereo) {
  Use(1, 8750);
  const auto before = platform.Clock().Now();
  RadioSeekUp();
  EXPECT_EQ(radio().RadioFreq, 10110) << "the mono station is passed over";
  EXPECT_FALSE(radio().SeekBusy);
  // 68 steps of a tenth of a second each.
  EXPECT_GE(platform.Clock().Now() - before, std::chrono::milliseconds(6800));

  // Without a stereo station it stops at the band's end.
  Use(1, 10150);
  RadioSeekUp();
  EXPECT_EQ(radio().RadioFreq, 10790);
}

TEST_F(TuningTest, ATuneWhileTheRadioCardSeeksEndsTheSeekAfterItsStep) {
  Use(1, 8750);
  // A preset tapped in the list a third of a second into the seek tunes at
  // once; a word sent meanwhile waits for the running "seekup".
  platform::Timer later(platform.Loop(), 350, true);
  later.SetOnTimer([&] {
    // Switched off at its first tick, so the tap happens once however long the seek lasts.
    later.SetEnabled(false);
    Do("tuneup");
    // This goes past the dispatcher, so it is not queued behind the running word. It tunes while
    // the seek waits between two steps, and a tune clears SeekBusy, which the seek heeds.
    app().screen.Lists.RadioTune(9990, false);
  });
  Do("seekup");
  EXPECT_FALSE(radio().SeekBusy);
  EXPECT_THAT(LogStarting("Queued: "), ElementsAre("Queued: \"tuneup\""));
  // The seek takes no further step after the tapped 99.9; the queued 1 MHz
  // up follows.
  EXPECT_EQ(radio().RadioFreq, 10090);
}

TEST_F(TuningTest, TheUsbRadioSeeksToTheNextStationInKilohertz) {
  Use(7, 8750);
  RadioSeekUp();
  EXPECT_EQ(radio().RadioFreq, 8790);
  // The device does the whole seek: no muting and no SetFrequency go with it, unlike the RDS card.
  // It also stops at the mono station on 87.9, which the radio card passes over.
  EXPECT_THAT(Calls(), ElementsAre("Seek up 0"));
  RadioSeekUp();
  EXPECT_EQ(radio().RadioFreq, 10110);
  RadioSeekDown();
  EXPECT_EQ(radio().RadioFreq, 8790);
}

TEST_F(TuningTest, AUsbRadioSeekThatWrapsEndsThePresetSearch) {
  app().shell.radiomode = 7;
  radio().Device = std::make_shared<WrappingSeek>(ConfigPath("radiosim.ini"), nullptr);
  radio().Device->Open();
  radio().RadioFreq = 10110;
  // An upward seek that ends lower than it began, 10110 to 8790, has gone round the band. With no
  // preset search running the result is tuned like any other.
  RadioSeekUp();
  EXPECT_EQ(radio().RadioFreq, 8790) << "no search runs: the wrapped seek tunes";
  app().command.PresetSearch = true;
  // Put back to 101.1 before each seek, as the comparison with 87.9 needs a higher start.
  radio().RadioFreq = 10110;
  RadioSeekDown();
  EXPECT_TRUE(app().command.PresetSearch) << "down is no wrap";
  radio().RadioFreq = 10110;
  RadioSeekUp();
  EXPECT_FALSE(app().command.PresetSearch) << "the band is done";
}

TEST_F(TuningTest, TheRadiatorProgramIsPostedItsMessages) {
  // The announced window stands for the outside program; its handle is where the messages are
  // posted, and Told(0) lists what arrived there.
  radio().RadioWindow = Announce("TMainRadioForm", "Radiator");
  Use(0, 9010);
  Do("tuneup");
  Do("fineup");
  app().shell.allowallfreqs = true;
  Do("fineup");
  Do("seekdown");
  Do("radiomute");
  Do("mono");
  radio().RadioFreq = 10750;
  Do("tuneup");
  // Steps the program makes itself are posted as a message of their own with 0; a frequency worked
  // out here goes with 2034. The first "tuneup" leaves RadioFreq at 9010, so "fineup" asks for
  // 9010 + 20 = 9030. The last one starts at 10750, where a megahertz more leaves the band, and
  // asks for 8750.
  EXPECT_THAT(Told(0), ElementsAre("@post 2049 0", "@post 2034 9030", "@post 2047 0", "@post 2052 0",
                                   "@post 2027 0", "@post 2041 0", "@post 2034 8750"));
  EXPECT_EQ(radio().RadioFreq, 8750);
  EXPECT_TRUE(radio().SeekBusy) << "until the next tune";
  EXPECT_TRUE(radio().RadioMuted);
  EXPECT_TRUE(radio().RadioMono);
}

TEST_F(TuningTest, TheRadiatorsCaptionGivesTheFrequency) {
  app().shell.radiomode = 0;
  // The caption may show a station's name instead of a number; the frequency is then looked up by
  // that name in this table.
  radio().RadiatorStations[3] = {9990, "Alpha"};
  auto read = app().screen.Services.radio.GetRadiatorFrequency;
  ASSERT_TRUE(read);
  EXPECT_EQ(read(), 0) << "no program";
  Announce("TApplication", "101.10 FM - Radiator");
  EXPECT_EQ(read(), 10110);
  clients.back()->Send(platform::MakeAnnounce("TApplication", "Alpha - Rad"));
  // The new caption travels over the bus, so the loop has to run until the program has taken it
  // in.
  Pump([&] { return read() == 9990; });
  EXPECT_EQ(read(), 9990);
  clients.back()->Send(platform::MakeAnnounce("TApplication", "Beta - Rad"));
  Pump([&] { return read() == 0; });
  EXPECT_EQ(read(), 0) << "a station it does not know";
  // A number too large for the frequency fails the step: the frequency stays.
  clients.back()->Send(platform::MakeAnnounce("TApplication", "99999999 FM - Radiator"));
  // Waits on the caption itself rather than on read(), which would throw inside the wait as soon
  // as the new text arrived.
  Pump([&] { return Bus().WindowCaption(Bus().Windows().back()) == "99999999 FM - Radiator"; });
  EXPECT_THROW(read(), std::exception);
}

// The heartbeat of the shown screen reads the Radiator's caption each tick.
TEST_F(TuningTest, TheRadiatorsCaptionReachesTheFrequencyOnTheNextTick) {
  app().shell.radiomode = 0;
  radio().RadioIsActive = true;
  radio().RadioFreq = 8750;
  menu->Window().Show();
  // The reading happens in this timer's tick, so without it running the caption would not reach
  // RadioFreq.
  menu->TimerUpdate->SetEnabled(true);
  Announce("TApplication", "101.10 FM - Radiator");
  platform.Loop().RunFor(std::chrono::milliseconds(100));
  EXPECT_EQ(radio().RadioFreq, 10110);
  // A caption whose number does not fit leaves the frequency as it was.
  clients.back()->Send(platform::MakeAnnounce("TApplication", "99999999 FM - Radiator"));
  Pump([&] { return Bus().WindowCaption(Bus().Windows().back()) == "99999999 FM - Radiator"; });
  // The bus already holds the bad caption here, so the ticks in this time meet it, and the 10110
  // read before must survive them.
  platform.Loop().RunFor(std::chrono::milliseconds(200));
  EXPECT_EQ(radio().RadioFreq, 10110);
}

TEST_F(TuningTest, TheWinTvProgramIsTypedTheFrequencyAndWaitedFor) {
  radio().RadioWindow = Announce("", "WinTV Radio");
  Use(3, 8750);
  // The program shows the new frequency soon after the keys.
  clients[0]->Send(platform::MakeAnnounce("", "101.10"));
  const auto before = platform.Clock().Now();
  // The caption sent above has not been pumped in yet; the word's own waiting lets it arrive,
  // which ends the wait early.
  Do("rtune;101.1");
  EXPECT_LT(platform.Clock().Now() - before, std::chrono::seconds(1));
  EXPECT_EQ(radio().RadioFreq, 10110);
  EXPECT_THAT(Told(0), ElementsAre("@foreground", "@keys 101.1{ENTER}"));

  // Fine steps near the shown frequency are keypad presses, seeks Home and
  // End, the mute M.
  Do("fineup");
  Do("seekup");
  Do("seekdown");
  Do("radiomute");
  // Told hands over what came since it was last asked, so the keys of "rtune" are not repeated
  // here. Each key press is preceded by bringing the program to the front, since keys go to the
  // window in front.
  EXPECT_THAT(Told(0), ElementsAre("@foreground", "@keys {ADD}{ADD}{ADD}{ADD}", "@foreground", "@keys {HOME}",
                                   "@foreground", "@keys {END}", "@foreground", "@keys m"));
  // A program that never shows the frequency is waited for a second.
  const auto second = platform.Clock().Now();
  // The caption still says 101.10, so 99.90 does not appear and the wait runs its full second. The
  // frequency is taken over all the same.
  Do("rtune;9990");
  EXPECT_GE(platform.Clock().Now() - second, std::chrono::seconds(1));
  EXPECT_EQ(radio().RadioFreq, 9990);
}

TEST_F(TuningTest, TheTunerHelpersAreSentTheirTexts) {
  // Announced once the program finds its window.
  auto helper = [&](const std::string& caption) {
    const std::size_t before = Bus().Windows().size();
    auto peer = std::make_unique<AnsweringPeer>(WindowScene<ScreenWordsTest>::dir / "bus", caption);
    // Returning before the window is known would let the next command find no helper to send to.
    Pump([&] { return Bus().Windows().size() > before; });
    return peer;
  };
  auto hqct = helper("DWHQCT");
  Use(4, 8750);
  RadioTune(10110, true);
  Do("seekup");
  Do("seekdown");
  // On AM this seek is a step of 100 kHz sent as a tune: 1660 + 100 = 1760 passes 1710 and goes
  // round to 530; the next one gives 530 + 100 = 630.
  radio().RadioFreq = 1660;
  Do("seekup");
  EXPECT_EQ(radio().RadioFreq, 530);
  Do("radiomute");
  // A seek unmutes a muted tuner.
  Do("seekup");
  // The same "mute" text switches the sound off and on. The last seek tunes first and sends it
  // afterwards, so the sound returns on the new frequency.
  EXPECT_THAT(hqct->Texts(), ElementsAre("tune;10110", "seekup", "seekdn", "tune;530", "mute", "tune;630", "mute"));

  auto blaupunkt = helper("Blaupunkt");
  Use(5, 8790);
  Do("fineup");
  Do("finedown");
  EXPECT_THAT(blaupunkt->Texts(), ElementsAre("fineup", "finedn"));
}

TEST_F(TuningTest, TheLaterBackEndsAreReachedThroughTheirHooks) {
  std::vector<std::string> seen;
  RadioHooks& h = radio().Hooks;
  h.SharkTune = [&](double f) { seen.push_back("SharkTune " + std::to_string(static_cast<int>(f))); };
  h.SharkTuneStep = [&](int32_t up, int16_t step) { seen.push_back("SharkTuneStep " + std::to_string(up) + " " + std::to_string(step)); };
  h.SharkSeek = [&] { seen.push_back("SharkSeek"); };
  h.SharkMute = [&] { seen.push_back("SharkMute"); };
  Use(6, 8750);
  Do("rtune;1010");
  Do("fineup");
  Do("tunedown");
  Do("seekdown");
  Do("radiomute");
  // "fineup" and "tunedown" both arrive as a step of 2 and differ in the direction, 1 for up and 0
  // for down. The seek hook takes no direction.
  EXPECT_THAT(seen, ElementsAre("SharkTune 1010", "SharkTuneStep 1 2", "SharkTuneStep 0 2", "SharkSeek", "SharkMute"));

  seen.clear();
  // The mute word above left this true; without the reset the first "radiomute" below would call
  // HDMuteOff.
  radio().RadioMuted = false;
  h.HDTune = [&](const std::string& text) { seen.push_back("Tune " + text); };
  h.HDSeek = [&](bool up) { seen.push_back(up ? "SeekUp" : "SeekDown"); };
  h.HDMuteOn = [&] { seen.push_back("MuteOn"); };
  h.HDMuteOff = [&] { seen.push_back("MuteOff"); };
  Use(8, 8790);
  app().shell.DecimalComma = true;
  Do("rtune;101,1");
  Do("rtune;1010");
  Do("seekup");
  Do("radiomute");
  Do("radiomute");
  Do("tuneup");
  // Six words but five entries: the closing "tuneup" calls none of these hooks.
  EXPECT_THAT(seen, ElementsAre("Tune 101,1 FM", "Tune 1010 AM", "SeekUp", "MuteOn", "MuteOff"));
}

TEST_F(TuningTest, TheWordsChooseTheirOperation) {
  SimulatedRadioDevice* sim = Use(2, 8750);
  Do("freq+");
  EXPECT_EQ(radio().RadioFreq, 8770) << "a fine step";
  // This switch decides what "freq+" and "freq-" mean: a fine step when off, a seek when on. From
  // 87.7 both would reach 87.9, so the recorded call and the jump to 101.1 are what tell them
  // apart.
  app().startup.ScanOn = true;
  Do("freq+");
  EXPECT_EQ(radio().RadioFreq, 8790) << "a seek";
  EXPECT_THAT(sim->Calls(), Contains("Seek up 0"));
  Do("freq+");
  EXPECT_EQ(radio().RadioFreq, 10110);
  Do("freq-");
  EXPECT_EQ(radio().RadioFreq, 8790);

  sim->ClearCalls();
  Do("mono");
  Do("radiomute");
  EXPECT_THAT(sim->Calls(), ElementsAre("SetMono 1", "SetMute 1"));
  EXPECT_TRUE(sim->Mono());
  EXPECT_TRUE(sim->Muted());
  EXPECT_TRUE(radio().RadioMuted);
  Do("radiomute");
  EXPECT_FALSE(sim->Muted());
  EXPECT_FALSE(radio().RadioMuted);

  for (int16_t mode : {1, 7}) {
    SCOPED_TRACE(mode);
    // The word flips the flag, so each pass starts from false. In these two modes only the flag
    // changes and the device is not asked.
    radio().RadioMono = false;
    Use(mode, 8750);
    Do("mono");
    EXPECT_TRUE(radio().RadioMono);
    EXPECT_THAT(Calls(), IsEmpty());
  }
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(TuningTest, RtuneTunesTypedFrequenciesAndRefusesOnesThatDoNotFit) {
  struct Case {
    const char* command;
    int16_t expected;
  };
  // Text that gives no frequency leaves the 9000 set before each case, and it does so without a
  // warning or a failed command being required.
  const Case cases[] = {{"rtune;87.5", 8750}, {"rtune;8750", 8750}, {"rtune;1000", 1000},
                        {"rtune;0", 9000},    {"rtune;abc", 9000},  {"rtune;", 9000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Use(7, 9000);
    Do(c.command);
    EXPECT_EQ(radio().RadioFreq, c.expected);
  }
  app().shell.DecimalComma = true;
  Use(7, 9000);
  Do("rtune;101,1");
  EXPECT_EQ(radio().RadioFreq, 10110);

  ClearLog();
  // Both are read as numbers but exceed 32767, the most a 16-bit frequency holds. Each is refused
  // before the device is asked and leaves one warning, hence two in the log.
  for (const char* bad : {"rtune;99999999", "rtune;40000"}) {
    SCOPED_TRACE(bad);
    Use(7, 9000);
    Do(bad);
    EXPECT_EQ(radio().RadioFreq, 9000);
    EXPECT_THAT(Calls(), IsEmpty());
  }
  EXPECT_EQ(LogStarting("WARNING! ").size(), 2u);
  ClearLog();
  // The same two entries in this mode are ignored without a word in the log, so the warning
  // depends on the back end.
  Use(2, 9000);
  Do("rtune;99999999");
  Do("rtune;40000");
  EXPECT_EQ(radio().RadioFreq, 9000);
  EXPECT_THAT(Calls(), IsEmpty());
  EXPECT_THAT(LogStarting("WARNING! "), IsEmpty());
}

TEST_F(TuningTest, EveryWordRunsWithoutATunerDevice) {
  // With this name Use returns before making a simulator, so the words meet a tuner that is
  // missing and still have to keep the program's own state right.
  app().shell.radiodevice = "/nonexistent";
  for (int16_t mode : {1, 2, 7}) {
    SCOPED_TRACE(mode);
    Use(mode, 8750);
    // "radiomute" and "mono" each occur once in the list and flip their flags, so muted must start
    // false and mono is compared with its value before the pass.
    radio().RadioMuted = false;
    const bool mono = radio().RadioMono;
    for (const char* word : {"fineup", "finedown", "freq+", "freq-", "tuneup", "tunedown", "seekup", "seekdown",
                             "mono", "radiomute", "rtune;101.1"})
      Do(word);
    EXPECT_EQ(radio().Device, nullptr);
    EXPECT_TRUE(radio().RadioMuted);
    EXPECT_NE(radio().RadioMono, mono);
  }
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(TuningTest, TheRestOfTheSystemReachesTheTuning) {
  Use(7, 8750);
  // The list screens, the player and the screen services each reach tuning through hooks of their
  // own. All act on the same RadioFreq, so every step below starts where the one before ended.
  app().screen.Lists.RadioTune(10110, false);
  EXPECT_EQ(radio().RadioFreq, 10110);
  app().player.Transport.RadioSeekDown();
  EXPECT_EQ(radio().RadioFreq, 8790);
  app().player.Transport.RadioFineUp(false);
  EXPECT_EQ(radio().RadioFreq, 8810);
  app().screen.Services.radio.RadioFineDown(false);
  // Ends on the 87.9 station, whose strength the next check reads: 80 of 100 is 52428 of 65535,
  // which gives 5 + 36 = 41.
  EXPECT_EQ(radio().RadioFreq, 8790);
  // Signal 80 of 100 on the 5 to 50 scale; the mono station is no stereo.
  EXPECT_EQ(app().screen.Services.radio.GetSignal(), 5 + 52428 * 45 / 65535);
  EXPECT_FALSE(app().screen.Services.radio.IsStereo());
  // The second station in the simulator's file is the stereo one, so the answer changes with the
  // frequency alone.
  app().screen.Lists.RadioTune(10110, false);
  EXPECT_TRUE(app().screen.Services.radio.IsStereo());
}

}  // namespace tuning
}  // namespace dw::test
