// The radioSHARK back end (radio mode 6) on the simulated tuner and on a
// Video4Linux2 tuner at the system-call seam: started by the radio's start,
// tuned by its dial, its words through the dispatcher, the heartbeat's poll
// into the skin's values, and the recording from alsa-lib's null capture
// device into a WAV file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "command/ScreenWordsFixture.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "radio/SharkRecorder.h"
#include "radio/SharkTuner.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "radio/device/V4l2RadioDevice.h"
#include "support/AlsaTestDevice.h"
#include "support/ChildProcess.h"
#include "support/FakeV4l2.h"
#include "support/QuietRun.h"
#include "support/WindowScene.h"
#include "values/GetIndicatorState.h"
#include "values/LabelText.h"
#include "values/RadioCodes.h"

namespace dw::test {
namespace shark {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An ALSA configuration of the test's own that knows the "null" device only.
class NullCaptureConfig {
 public:
  // The environment variable holds for the whole process, so an object of this class must exist
  // before the test opens a capture device.
  NullCaptureConfig() {
    dir_.Write("asound.conf", "pcm.null { type null }\n");
    ::setenv("ALSA_CONFIG_PATH", (dir_ / "asound.conf").c_str(), 1);
  }
  // This sets the suite's usual configuration again, not whatever value was there before the
  // constructor.
  ~NullCaptureConfig() { ::setenv("ALSA_CONFIG_PATH", kNoSoundCardConfig, 1); }

 private:
  // Members are destroyed after the destructor's body, so the variable no longer points into this
  // folder when the folder goes.
  TempDir dir_;
};

// A WAV file's header sizes and what the file holds.
struct WavFacts {
  uint32_t riffSize = 0, dataSize = 0, rate = 0;
  uint16_t channels = 0;
  uint64_t fileSize = 0;
  // Two bytes per sample: 176400 bytes in 2 channels at 44100 Hz are 176400 / (2 * 2 * 44100) = 1
  // second. Without a rate or channels, as when no header was read, it gives 0 and does not divide
  // by zero.
  double Seconds() const { return rate && channels ? dataSize / (2.0 * channels * rate) : 0; }
};

WavFacts ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep the compiler from reading this line as the declaration of a
  // function.
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  WavFacts w;
  w.fileSize = bytes.size();
  // Expects the plain 44-byte header with "data" at offset 36. For anything shorter or laid out
  // otherwise only fileSize is filled, and the other fields stay 0.
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) return w;
  // The header's numbers are little-endian and are copied as they stand, so the test relies on a
  // little-endian machine.
  std::memcpy(&w.riffSize, bytes.data() + 4, 4);
  std::memcpy(&w.channels, bytes.data() + 22, 2);
  std::memcpy(&w.rate, bytes.data() + 24, 4);
  std::memcpy(&w.dataSize, bytes.data() + 40, 4);
  return w;
}

class SharkTest : public WindowScene<ScreenWordsTest> {
 protected:
  TempDir& dir = ScreenWordsTest::dir;

  void SetUp() override {
    WindowScene<ScreenWordsTest>::SetUp();
    InstallRadio();
    InstallRadioValues();
    app().shell.radiodevice = "sim";
    app().shell.radiomode = 6;
    dir.Write("radiosim.ini", "8790|80|0|D301|ALPHA\n10110|90|1|D303|CHARLIE\n");
    // The heartbeat reads the radio on a screen that shows.
    menu->Window().Show();
    // Message boxes are collected as "title: text", so a test can compare them without anyone
    // closing a window.
    app().runtime->Messages().SetRecorder([this](const std::string& text, const std::string& title, auto) {
      boxes.push_back(title + ": " + text);
    });
  }
  void TearDown() override {
    // A test that ends in the middle of a recording leaves a recorder behind; it goes first, then
    // the tuner, then the base fixture.
    app().radio.Shark.Recorder.reset();
    app().radio.Device.reset();
    WindowScene<ScreenWordsTest>::TearDown();
  }
  RadioState& radio() { return app().radio; }
  // Null when the radio runs on a Video4Linux2 tuner or has no device at all.
  SimulatedRadioDevice* Sim() { return dynamic_cast<SimulatedRadioDevice*>(radio().Device.get()); }
  // The frequencies the tuner was given, in order (a heartbeat that ticks
  // during a wait reads the tuner too).
  std::vector<std::string> Tunes() {
    // "SetFrequency " is 13 characters long, so what is left of each call is the frequency in
    // hertz as text.
    std::vector<std::string> out;
    for (const std::string& call : Sim()->Calls())
      if (call.starts_with("SetFrequency ")) out.push_back(call.substr(13));
    return out;
  }
  // The radio started as the program starts it, its tuner's calls cleared.
  void Start() {
    bool taOnly = false;
    StartRadio(taOnly);
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(radio().RadioIsActive);
    if (Sim()) Sim()->ClearCalls();
  }
  void Stop() {
    bool powerOff = true;
    StopRadio(powerOff);
  }
  // The tuner at a frequency in Hz, and the poll having seen it.
  void TunedTo(int64_t hz) {
    Sim()->SetFrequency(hz);
    Beat();
    Sim()->ClearCalls();
  }
  void Do(const std::string& command) { Run("\"" + command + "\""); }
  // Runs the heartbeat's handler at once, without waiting for its timer, so a test can look at the
  // values just before and just after a tick.
  void Beat() { menu->TimerUpdate_Timer(); }
  std::string Label(const std::string& code) { return GetLabelText(code, ""); }
  std::string Lamp(const std::string& code) { return GetIndicatorState(code, menu); }
  platform::EventLoop& Loop() { return platform.Loop(); }
  std::vector<std::filesystem::path> Recordings() {
    std::vector<std::filesystem::path> out;
    // With an error code the iterator is empty when the folder does not exist, and no exception is
    // thrown: no recordings then means an empty list.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(DataPath(kSharkRecordingsFolder), ec))
      out.push_back(e.path());
    return out;
  }

  std::vector<std::string> boxes;
};

// An FM position is 100 kHz from 87.9 MHz on, an AM position 10 kHz from 530 kHz on: 132 gives
// 87.9 + 13.2 = 101.1 MHz, and 118 gives 530 + 1180 = 1710 kHz.
TEST(SharkDial, PositionsAndFrequenciesBothWays) {
  struct Case {
    bool am;
    int16_t position;
    int64_t hz;
  };
  const Case cases[] = {{false, 0, 87'900'000},   {false, 200, 107'900'000}, {false, 132, 101'100'000},
                        {true, 0, 530'000},       {true, 118, 1'710'000},    {true, 2, 550'000}};
  for (const Case& c : cases) {
    EXPECT_EQ(SharkDialHz(c.am, c.position), c.hz) << c.position;
    EXPECT_EQ(SharkDialPosition(c.am, c.hz), c.position) << c.hz;
  }
  // Off the dial: the nearest end.
  EXPECT_EQ(SharkDialPosition(false, 87'500'000), 0);
  EXPECT_EQ(SharkDialPosition(false, 108'000'000), 200);
  EXPECT_EQ(SharkDialPosition(true, 1'800'000), 118);
  // Positions are held to the dial as well: 250 counts as 200.
  EXPECT_EQ(SharkDialHz(false, 250), 107'900'000);
}

TEST(SharkDial, TheVolumeDialOverAControlsRange) {
  struct Case {
    int32_t minimum, maximum, value;
    int16_t position;
  };
  // The dial has positions 0 to 50, spread over the control's range: 3 of 0..15 is 3 * 50 / 15 =
  // 10, and 0 in -10..10 is the middle, 25. A range without width gives 0 and no division by zero.
  const Case cases[] = {{0, 100, 0, 0}, {0, 100, 24, 12}, {0, 100, 100, 50}, {0, 15, 3, 10},
                        {-10, 10, 0, 25}, {5, 5, 5, 0},   {0, 65535, 65535, 50}};
  for (const Case& c : cases)
    EXPECT_EQ(SharkVolumePosition(c.minimum, c.maximum, c.value), c.position) << c.minimum << ".." << c.maximum;
  // A position must survive the way to a value and back. 12 lies at 15728.4 of 65535; cutting off
  // the fraction in both directions would bring it back as 11, and each volume step would drift.
  for (int16_t p : {0, 12, 37, 50}) EXPECT_EQ(SharkVolumePosition(0, 65535, SharkVolumeValue(0, 65535, p)), p);
}

TEST_F(SharkTest, TuningGoesToTheDialPositionOfTheFrequency) {
  Start();
  struct Case {
    double f;
    const char* band;
    int64_t hz;
  };
  // Halves go to the even neighbour: 535 to 530 kHz, 545 to 550 kHz.
  const Case cases[] = {{8790, "FM", 87'900'000}, {10790, "FM", 107'900'000}, {10110, "FM", 101'100'000},
                        {530, "AM", 530'000},     {1710, "AM", 1'710'000},    {535, "AM", 530'000},
                        {545, "AM", 550'000}};
  for (const Case& c : cases) {
    // With the band already right, SharkTune does not switch bands first, so exactly one frequency
    // reaches the tuner.
    radio().Shark.SharkCurrentBand = c.band;
    Sim()->ClearCalls();
    SharkTune(c.f);
    EXPECT_THAT(Tunes(), ElementsAre(std::to_string(c.hz))) << c.f;
  }
  EXPECT_THAT(boxes, IsEmpty());

  Sim()->ClearCalls();
  // Each value lies just outside one end of a band. SharkDialPosition would move it to the nearest
  // end, so SharkTune has to refuse it before it gets that far.
  for (double f : {8750.0, 10800.0, 529.0, 1720.0}) SharkTune(f);
  EXPECT_THAT(boxes, ElementsAre("RadioControl: The 8750 is not supported by radioShark",
                                 "RadioControl: The 10800 is not supported by radioShark",
                                 "RadioControl: The 529 is not supported by radioShark",
                                 "RadioControl: The 1720 is not supported by radioShark"));
  EXPECT_THAT(Sim()->Calls(), IsEmpty()) << "nothing tuned";
}

TEST_F(SharkTest, ATuneInAnotherBandSwitchesFirstAndWaits) {
  Start();
  TunedTo(1'010'000);
  // The band is filled in by the poll inside TunedTo; without that the next tune would switch for
  // another reason than the one tested here.
  ASSERT_EQ(radio().Shark.SharkCurrentBand, "AM");
  const platform::SteadyTime before = Loop().Now();
  Do("rtune;10110");
  // First the FM band at the bottom of its dial, then, after half a second on the loop's clock,
  // the frequency that was asked for.
  EXPECT_THAT(Tunes(), ElementsAre("87900000", "101100000"));
  EXPECT_GE(Loop().Now() - before, std::chrono::milliseconds(500));
  EXPECT_LT(Loop().Now() - before, std::chrono::milliseconds(600));

  // The band is the poll's: with none seen yet, each tune switches first,
  // whichever band the tuner is in.
  for (double f : {9000.0, 1000.0}) {
    radio().Shark.SharkCurrentBand = "";
    Sim()->ClearCalls();
    SharkTune(f);
    ASSERT_EQ(Tunes().size(), 2u) << f;
    EXPECT_EQ(Tunes().back(), std::to_string(RadioUnitsToHz(static_cast<int32_t>(f))));
  }
  // The band switch goes back to the other band's last position.
  Sim()->ClearCalls();
  // The loop above ended on 1000 kHz in AM after 90 MHz in FM. The first switch therefore goes to
  // 90 MHz and the second back to 1 MHz.
  SharkBand();
  SharkBand();
  EXPECT_THAT(Tunes(), ElementsAre("90000000", "1000000"));
}

TEST_F(SharkTest, StepsSeekAndTheBandSwitchByWord) {
  Start();
  TunedTo(101'100'000);
  // One step is two dial positions, 200 kHz in FM: up once from 101.1 and down twice ends at 100.9
  // MHz.
  Do("tuneup");
  EXPECT_EQ(Sim()->Frequency(), 101'300'000);
  Do("tunedown");
  Do("tunedown");
  EXPECT_EQ(Sim()->Frequency(), 100'900'000);
  TunedTo(107'900'000);
  Do("tuneup");
  EXPECT_EQ(Sim()->Frequency(), 107'900'000) << "held at the dial's end";
  TunedTo(530'000);
  Do("tunedown");
  EXPECT_EQ(Sim()->Frequency(), 530'000);

  // Starting from the lower of the two FM stations in radiosim.ini, the next one upwards is 101.1
  // MHz.
  TunedTo(87'900'000);
  Do("seekdown");
  EXPECT_EQ(Sim()->Frequency(), 101'100'000) << "the one seek goes up";
  Do("radioband");
  EXPECT_EQ(Sim()->Frequency(), 530'000);
  Beat();
  EXPECT_EQ(radio().RadioFreq, 530);
  EXPECT_EQ(Label("FMAM"), "AM");
  // FM comes back at 101.1 MHz, where the seek left it, not at the start of the dial.
  Do("radioband");
  EXPECT_EQ(Sim()->Frequency(), 101'100'000);
  Beat();
  EXPECT_EQ(radio().RadioFreq, 10110);
}

TEST_F(SharkTest, VolumeWordsMoveTheDialAndTheLabelFollowsTheHeartbeat) {
  Start();
  Beat();
  EXPECT_EQ(Label("radiovolume"), "0%");
  // Each word moves the dial two of its 50 positions, which is 4%. Two words from 0 give position
  // 4 and the label 8%.
  Do("radiovol+");
  Do("radiovol+");
  EXPECT_EQ(Label("radiovolume"), "0%") << "shown after the next tick";
  Beat();
  EXPECT_EQ(Label("radiovolume"), "8%");

  Sim()->SetVolume(20);  // dial position 10
  // No tick has run since the volume was changed at the tuner, yet the step starts from 20. The
  // word reads the tuner's own setting, not the value stored for the label.
  Do("radiovol+");
  EXPECT_EQ(Sim()->Volume(), 24);
  Beat();
  EXPECT_EQ(Label("radiovolume"), "24%");
  Do("radiovol-");
  Beat();
  EXPECT_EQ(Label("radiovolume"), "20%");

  Sim()->SetVolume(SimulatedRadioDevice::kMaxVolume);
  Sim()->ClearCalls();
  Do("radiovol+");
  EXPECT_THAT(Sim()->Calls(), IsEmpty()) << "at the dial's top";
}

TEST_F(SharkTest, MuteReachesTheTunerAndItsLampAfterThePoll) {
  Start();
  Beat();
  EXPECT_EQ(Lamp("radiomute"), "False");
  Do("radiomute");
  EXPECT_TRUE(Sim()->Muted());
  // The lamp shows what the last poll read from the tuner, not what the word asked for, so it lags
  // until the next tick.
  EXPECT_EQ(Lamp("radiomute"), "False");
  Beat();
  EXPECT_EQ(Lamp("radiomute"), "True");
  Do("radiomute");
  EXPECT_FALSE(Sim()->Muted());
  Beat();
  EXPECT_EQ(Lamp("radiomute"), "False");
}

TEST_F(SharkTest, NothingHappensBeforeTheStartOrAfterTheClose) {
  const auto everything = [this] {
    for (const char* w : {"radiorecord", "radioband", "radiovol+", "radiovol-", "radiomute", "tuneup", "seekup"})
      Do(w);
    SharkTune(10110);
    PollShark();
  };
  // Marker values that a poll would overwrite if it ran before the start.
  radio().SharkVolumeText = "40";
  radio().RadioFreq = 9000;
  // The tuner is put in place and opened by hand, without StartRadio. The words could reach it, so
  // the empty call list shows that they wait for the start and do not merely lack a device.
  radio().Device = std::make_shared<SimulatedRadioDevice>(ConfigPath("radiosim.ini"), &Loop());
  Sim()->Open();
  Sim()->ClearCalls();
  everything();
  EXPECT_THAT(Sim()->Calls(), IsEmpty());
  EXPECT_EQ(radio().SharkVolumeText, "40");
  EXPECT_EQ(radio().RadioFreq, 9000);

  Start();
  Stop();
  EXPECT_FALSE(radio().Shark.Started);
  EXPECT_FALSE(Sim()->IsOpen());
  EXPECT_TRUE(Sim()->Muted()) << "closed silent";
  // Opened again so that the tuner is within reach after the stop as well; otherwise the words
  // might find only a closed one.
  Sim()->Open();
  Sim()->ClearCalls();
  everything();
  EXPECT_THAT(Sim()->Calls(), IsEmpty());
  EXPECT_THAT(Recordings(), IsEmpty());
}

TEST_F(SharkTest, APollWithoutATunerKeepsTheValues) {
  Start();
  TunedTo(101'100'000);
  Do("radiovol+");
  Beat();
  ASSERT_EQ(radio().RadioFreq, 10110);
  ASSERT_EQ(radio().SharkVolumeText, "4");
  Sim()->Close();
  Beat();
  // An empty band means unknown, and the next tune then switches bands first. Frequency and volume
  // keep their last values, so the screen does not blank.
  EXPECT_EQ(radio().Shark.SharkCurrentBand, "");
  EXPECT_EQ(radio().RadioFreq, 10110);
  EXPECT_EQ(radio().SharkVolumeText, "4");
}

TEST_F(SharkTest, ATunerThatCameBackIsOpenedAgainWhenTheRadioShows) {
  Start();
  TunedTo(101'100'000);
  // Stands for a tuner that went away while the radio was playing.
  Sim()->Close();
  Start();  // the radio screen shown again while the radio plays
  EXPECT_TRUE(Sim()->IsOpen());
  EXPECT_EQ(Sim()->Frequency(), 101'100'000);
}

// The radioSHARK's own driver: a tuner with a mute control and no volume.
TEST_F(SharkTest, OnAVideo4LinuxTunerWithoutAVolumeControl) {
  auto fake = std::make_shared<FakeV4l2>(&Loop());
  FakeV4l2::TunerSpec spec;
  spec.volumeControl = false;
  spec.rds = false;
  fake->AddTuner("/dev/radio0", spec);
  // The seam and the device path must be set before Start, which opens the tuner through them.
  radio().TunerIo = fake;
  app().shell.radiodevice = "/dev/radio0";
  Start();
  auto* tuner = dynamic_cast<V4l2RadioDevice*>(radio().Device.get());
  ASSERT_NE(tuner, nullptr);
  ASSERT_TRUE(tuner->IsOpen());
  SharkTune(1010);
  EXPECT_EQ(fake->Hz(), 1'010'000);
  // Set by hand in place of a poll, so the next tune goes straight to its position: 545 lies at
  // 1.5 on the dial, goes to the even 2, and gives 550 kHz.
  radio().Shark.SharkCurrentBand = "AM";
  SharkTune(545);
  EXPECT_EQ(fake->Hz(), 550'000);
  Beat();
  EXPECT_EQ(radio().RadioFreq, 550);

  fake->ClearCalls();
  Do("radiovol+");
  // S_CTRL is the call that writes a control. Without a volume control the word must write none,
  // not even the mute control, which this tuner does have.
  for (const std::string& call : fake->Calls()) EXPECT_EQ(call.find("S_CTRL"), std::string::npos) << call;
  Beat();
  // There is no volume to show, so the number is empty and only the sign stays.
  EXPECT_EQ(Label("radiovolume"), "%");

  Do("radiomute");
  EXPECT_TRUE(fake->Muted());
  Beat();
  EXPECT_EQ(Lamp("radiomute"), "True");
  Stop();
  EXPECT_EQ(fake->OpenDescriptors(), 0u);
}

TEST(SharkV4l2Volume, TheControlsRangeAndSetting) {
  auto fake = std::make_shared<FakeV4l2>();
  fake->AddTuner();
  V4l2RadioDevice tuner("/dev/radio0", fake, nullptr);
  EXPECT_EQ(tuner.VolumeSetting(), std::nullopt) << "not open";
  ASSERT_TRUE(tuner.Open());
  auto volume = tuner.VolumeSetting();
  ASSERT_TRUE(volume);
  EXPECT_EQ(volume->maximum, 15);
  EXPECT_EQ(volume->value, 12);
  tuner.SetVolume(40);
  EXPECT_EQ(fake->Volume(), 15) << "kept within the range";
  tuner.SetVolume(3);
  EXPECT_EQ(tuner.VolumeSetting()->value, 3);
  // The state is an optional, and one without a value does not equal false, so this also proves
  // that the mute control could be read.
  EXPECT_EQ(tuner.MuteState(), false);
  tuner.SetMute(true);
  EXPECT_EQ(tuner.MuteState(), true);
}

class SharkRecordingTest : public SharkTest {
 protected:
  void SetUp() override {
    SharkTest::SetUp();
    app().shell.radioaudio = "null";
  }
  // As a member it is built with the fixture, before SetUp, so the configuration is in place when
  // the recorder opens the "null" device.
  NullCaptureConfig alsa;
};

TEST_F(SharkRecordingTest, RecordsTheNullDeviceInRealTimeIntoAValidWav) {
  Start();
  TunedTo(101'100'000);
  int ticks = 0;
  // A second timer on the same loop. If the capture blocked, its ticks would be missing: 1.5 s and
  // 0.5 s at 100 ms make about 20, and one is allowed to be late.
  platform::Timer other(Loop(), 100, true);
  other.SetOnTimer([&] { ++ticks; });

  Do("radiorecord");
  ASSERT_EQ(Recordings().size(), 1u);
  const std::filesystem::path file = Recordings()[0];
  EXPECT_THAT(file.filename().string(), ::testing::EndsWith("_101.1MHz.wav"));
  Beat();
  EXPECT_EQ(Lamp("radiorecord"), "True");
  EXPECT_EQ(Label("radiostatus"), "Instant Record");

  Loop().RunFor(std::chrono::milliseconds(1500));
  // The header follows within a second: a crash keeps what was written.
  const WavFacts partial = ReadWav(file);
  EXPECT_GE(partial.Seconds(), 1.0);
  // Between two updates of the header the file may be longer than it says, but the header must not
  // promise data that is not there.
  EXPECT_LE(partial.dataSize + 44u, partial.fileSize);

  Loop().RunFor(std::chrono::milliseconds(500));
  Do("radiorecord");
  EXPECT_GE(ticks, 19) << "the loop kept running";
  Beat();
  EXPECT_EQ(Lamp("radiorecord"), "False");
  EXPECT_EQ(Label("radiostatus"), "");

  const WavFacts wav = ReadWav(file);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.rate, SharkRecorder::kRate);
  EXPECT_EQ(wav.fileSize, wav.dataSize + 44u);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 more than the data.
  EXPECT_EQ(wav.riffSize, wav.dataSize + 36u);
  EXPECT_GE(wav.Seconds(), 1.5);
  EXPECT_LE(wav.Seconds(), 3.0);
  EXPECT_TRUE(RunQuietly("soxi", {file.string()})) << "sox reads it";

  // Recording again makes a new file; the radio's stop ends it.
  Do("radiorecord");
  // The frequency in the name is the same as before, so the rest of the name has to keep the two
  // files apart.
  ASSERT_EQ(Recordings().size(), 2u);
  Loop().RunFor(std::chrono::milliseconds(300));
  Stop();
  EXPECT_EQ(radio().Shark.Recorder, nullptr);
  // One of the files was ended by the word, the other by the radio's stop; both must have a
  // finished header.
  for (const auto& f : Recordings()) {
    const WavFacts w = ReadWav(f);
    EXPECT_EQ(w.fileSize, w.dataSize + 44u) << f;
  }
}

TEST_F(SharkRecordingTest, ACaptureDeviceThatIsNotThereIsToldOnce) {
  app().shell.radioaudio = "nosuchdevice";
  Start();
  ClearLog();
  Do("radiorecord");
  Beat();
  EXPECT_EQ(Lamp("radiorecord"), "False");
  const auto errors = LogStarting("ERROR: Radio recording");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("\"nosuchdevice\""));
  EXPECT_THAT(Recordings(), IsEmpty());
}

TEST_F(SharkRecordingTest, AFolderThatCannotTakeTheFileEndsItWithOneLine) {
  Start();
  // The full disk takes a frame in part (the cap is no whole number of
  // frames past the header): it is cut off.
  struct Case {
    const char* name;
    ChildLimits limits;
    bool fileKept;
  };
  // Behind the 44-byte header the cap leaves 199,957 bytes. A frame is 4 bytes, two channels of
  // two, so 49,989 frames fit and one byte is left over.
  const Case cases[] = {{"read-only folder", {.obeyFileModes = true}, false},
                        {"disk full", {.maxFileBytes = 200'001}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = DataPath(kSharkRecordingsFolder);
    // Emptied for each case, so that a file found afterwards belongs to this one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (c.limits.obeyFileModes) std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                                          std::filesystem::perms::owner_exec);
    ClearLog();
    // The limits bind only the child process. What it changes in memory is lost to the test, so
    // the lamp is read inside it and comes back as the exit code, while the log and the files are
    // looked at afterwards.
    const int code = RunInChild(c.limits, [&] {
      Do("radiorecord");
      Loop().RunFor(std::chrono::seconds(3));
      Beat();
      return Lamp("radiorecord") == "False" ? 0 : 1;
    });
    // The folder gets its write permission back, so the next case and the clean-up can remove it.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(code, 0) << "the lamp went off";
    EXPECT_EQ(LogStarting("ERROR: Radio recording").size(), 1u);
    const auto files = Recordings();
    if (!c.fileKept) {
      EXPECT_THAT(files, IsEmpty());
      continue;
    }
    ASSERT_FALSE(files.empty());
    const WavFacts wav = ReadWav(files[0]);
    EXPECT_EQ(wav.fileSize, wav.dataSize + 44u);
    EXPECT_EQ(wav.riffSize, wav.dataSize + 36u);
    EXPECT_GT(wav.dataSize, 0u);
    // A part of a frame left at the end would show here as a remainder.
    EXPECT_EQ(wav.dataSize % 4, 0u);
  }
}

}  // namespace shark
}  // namespace dw::test
