// The Video4Linux2 radio tuner as the radio drives it, against a fake device
// at the system-call seam: the device chosen by "radiodevice", tuning in the
// tuner's units, the hardware seek on its worker while the loop goes on, a
// seek that never returns, the seek by steps, mono and mute, RDS read from
// the device into the decoder, a tuner unplugged and found again, and the
// USB reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>

#include <random>
#include <thread>

#include "command/ScreenWordsFixture.h"
#include "platform/loop/EventLoop.h"
#include "playback/source/ScreenChangeHooks.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "radio/RdsDecoder.h"
#include "radio/Tuning.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "radio/device/V4l2Io.h"
#include "radio/device/V4l2RadioDevice.h"
#include "support/FakeV4l2.h"
#include "support/RdsGroups.h"
#include "touchlist/TouchList.h"
#include "support/RadioScreenPresetList.h"

namespace dw::test {
namespace v4l2tuner {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class V4l2TunerTest : public ScreenWordsTest {
 protected:
  std::shared_ptr<FakeV4l2> fake;

  void SetUp() override {
    ScreenWordsTest::SetUp();
    InstallRadio();
    UseFake();
    app().shell.radiodevice = "";
    app().shell.radiomode = 2;
  }
  void TearDown() override {
    if (fake) fake->Release();
    app().radio.Device.reset();
    ScreenWordsTest::TearDown();
  }
  void UseFake() {
    fake = std::make_shared<FakeV4l2>(&platform.Loop());
    fake->SetStations("8790|80|1|D301|ALPHA\n8830|20|0\n10110|90|1|D303|CHARLIE\n");
    app().radio.Device.reset();
    app().radio.TunerIo = fake;
  }
  V4l2RadioDevice* Tuner() { return dynamic_cast<V4l2RadioDevice*>(app().radio.Device.get()); }
  void Start() {
    bool ta = false;
    StartRadio(ta);
  }
  void Stop() {
    bool off = true;
    StopRadio(off);
  }
  // The fake's calls from the first one starting with `from` on.
  std::vector<std::string> CallsFrom(const std::string& from) {
    const std::vector<std::string> all = fake->Calls();
    auto it = std::find_if(all.begin(), all.end(), [&](const std::string& c) { return c.starts_with(from); });
    return {it, all.end()};
  }
  int32_t Seconds(platform::SteadyTime since) {
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(platform.Clock().Now() - since).count());
  }
};

TEST_F(V4l2TunerTest, TheFirstRadioTunerIsTakenAndAnythingElseRefusedInOneLine) {
  fake->AddPlainFile("/dev/radio0");
  fake->AddVideoDevice("/dev/radio1");
  fake->AddTuner("/dev/radio2");
  Start();
  ASSERT_NE(Tuner(), nullptr);
  EXPECT_TRUE(Tuner()->IsOpen());
  EXPECT_EQ(Tuner()->Node(), "/dev/radio2");
  EXPECT_THAT(LogStarting("Radio: /dev/radio"),
              ElementsAre("Radio: /dev/radio0 (VIDIOC_QUERYCAP: Inappropriate ioctl for device) is no radio tuner: not used",
                          "Radio: /dev/radio1 (no radio tuner) is no radio tuner: not used"));
  Stop();

  // Named by "radiodevice", a node that is no tuner is refused, told once.
  ClearLog();
  app().radio.Device.reset();
  for (const char* node : {"/dev/radio0", "/dev/radio1"}) {
    SCOPED_TRACE(node);
    app().shell.radiodevice = node;
    Start();
    Stop();
    Start();
    Stop();
    EXPECT_EQ(Tuner(), nullptr);
    EXPECT_EQ(LogStarting(std::string("Radio: ") + node).size(), 1u);
  }

  // A plain file on the disk, through the system's own calls.
  app().radio.TunerIo.reset();
  app().shell.radiodevice = dir.Write("radio9", "not a tuner");
  Start();
  EXPECT_EQ(Tuner(), nullptr);
  EXPECT_THAT(LogStarting("Radio: " + dir.Path() + "radio9"), ElementsAre(HasSubstr("is no radio tuner")));
  Stop();
}

struct UnitsCase {
  bool lowUnits;
  uint32_t sent;
};

TEST_F(V4l2TunerTest, FrequenciesGoInTheTunersUnitsAndComeBackInTheRadios) {
  for (const UnitsCase& c : {UnitsCase{true, 1'617'600}, UnitsCase{false, 1'618}}) {
    SCOPED_TRACE(c.lowUnits ? "62.5 Hz" : "62.5 kHz");
    UseFake();
    FakeV4l2::TunerSpec spec;
    spec.lowUnits = c.lowUnits;
    fake->AddTuner("/dev/radio0", spec);
    Start();
    fake->ClearCalls();
    // Forced: the second start comes back on the frequency the first one
    // kept in the preset file, and a tune to where the radio is does nothing.
    RadioTune(10110, true);
    EXPECT_THAT(fake->Calls(), Contains("VIDIOC_S_FREQUENCY " + std::to_string(c.sent)));
    fake->SetUnits(c.sent);
    EXPECT_EQ(HzToRadioUnits(Tuner()->Frequency()), 10110);
    Stop();
  }
  EXPECT_EQ(Tuner()->Bands().size(), 2u) << "FM and AM";
}

TEST_F(V4l2TunerTest, ARefusedFrequencyIsTriedOnceMoreAndToldOnceAMinute) {
  fake->AddTuner();
  Start();
  for (int round = 0; round < 2; ++round) {
    fake->ClearCalls();
    fake->FailNext(VIDIOC_S_FREQUENCY, EINVAL);
    RadioTune(10110 + round * 20, true);
    const std::vector<std::string> calls = fake->Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.starts_with("VIDIOC_S_FREQUENCY"); }),
              2);
  }
  EXPECT_EQ(LogStarting("ERROR: Radio: VIDIOC_S_FREQUENCY: Invalid argument").size(), 1u);
  platform.Clock().Advance(std::chrono::minutes(1));
  fake->FailNext(VIDIOC_S_FREQUENCY, EINVAL);
  RadioTune(10110, true);
  EXPECT_EQ(LogStarting("ERROR: Radio: VIDIOC_S_FREQUENCY").size(), 2u);
}

TEST_F(V4l2TunerTest, AHardwareSeekRunsOnItsWorkerWhileTheLoopGoesOnWithoutTouchingTheDevice) {
  fake->AddTuner();
  Words({"probe"});
  Start();
  RadioTune(10790, true);
  fake->ClearCalls();
  fake->HangSeeks();
  int32_t signal = -1;
  int64_t frequency = -1;
  platform.Loop().Post([&] {
    // A command from outside runs meanwhile; the device's values are the
    // last ones, asked of nobody.
    Run("\"probe\"");
    signal = Tuner()->Signal();
    frequency = Tuner()->Frequency();
    fake->Release();
  });
  RadioSeekUp();
  EXPECT_THAT(seen, ElementsAre("probe"));
  EXPECT_EQ(frequency, 107'900'000);
  EXPECT_EQ(signal, 0);
  const std::vector<std::string> calls = CallsFrom("blocking");
  ASSERT_GE(calls.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              ElementsAre("blocking", "VIDIOC_S_HW_FREQ_SEEK up", "answer VIDIOC_S_HW_FREQ_SEEK"))
      << "nothing else reached the device while it sought";
  EXPECT_THAT(calls, Contains("nonblocking"));
  // Nothing above 107.9 MHz: the seek ends on the band's end.
  EXPECT_EQ(app().radio.RadioFreq, 10790);
  EXPECT_FALSE(app().radio.RadioMuted) << "unmuted after the seek";
  EXPECT_FALSE(fake->Muted());

  // Down from there the next station is found.
  RadioSeekDown();
  EXPECT_EQ(app().radio.RadioFreq, 10110);
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
}

TEST_F(V4l2TunerTest, ASeekThatNeverReturnsGivesTheTunerUpAndItsLateAnswerIsIgnored) {
  fake->AddTuner();
  Start();
  RadioTune(9000, true);
  fake->HangSeeks();
  const auto before = platform.Clock().Now();
  RadioSeekUp();
  EXPECT_EQ(Seconds(before), 15);
  EXPECT_THAT(LogStarting("ERROR: Radio: VIDIOC_S_HW_FREQ_SEEK"),
              ElementsAre(HasSubstr("no answer from /dev/radio0 in 15 s")));
  EXPECT_TRUE(Tuner()->Hung());
  EXPECT_EQ(app().radio.RadioFreq, 9000);

  // Later calls do nothing, and the descriptor stays open under the kernel.
  fake->ClearCalls();
  RadioTune(10110, true);
  RadioToggleMute();
  RadioToggleMono();
  RadioSeekDown();
  EXPECT_THAT(fake->Calls(), IsEmpty());
  EXPECT_EQ(fake->OpenDescriptors(), 1u);

  // The late answer closes the descriptor and changes nothing.
  fake->Release();
  for (int i = 0; i < 500 && fake->OpenDescriptors() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_THAT(fake->Calls(), ElementsAre("answer VIDIOC_S_HW_FREQ_SEEK", "close"));
  platform.Loop().DoEvents();
  EXPECT_FALSE(Tuner()->Hung());
  EXPECT_EQ(app().radio.RadioFreq, 10110) << "the radio's own value, untouched by the answer";
  EXPECT_EQ(LogStarting("ERROR").size(), 1u);

  // The next start opens it again.
  Stop();
  Start();
  EXPECT_TRUE(Tuner()->IsOpen());
}

TEST_F(V4l2TunerTest, TheProgramsEndDoesNotWaitForASeekStuckInTheKernel) {
  fake->AddTuner();
  Start();
  fake->HangSeeks();
  // The device goes (as at the program's end) while its seek is in the kernel.
  platform.Loop().Post([] { app().radio.Device.reset(); });
  const auto before = platform.Clock().Now();
  RadioSeekUp();
  EXPECT_LT(Seconds(before), 1);
  EXPECT_EQ(fake->OpenDescriptors(), 1u) << "not closed under the kernel";
  fake->Release();
  for (int i = 0; i < 500 && fake->OpenDescriptors() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const std::vector<std::string> calls = fake->Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(calls.end() - 2, calls.end()), ElementsAre("answer VIDIOC_S_HW_FREQ_SEEK", "close"));
}

TEST_F(V4l2TunerTest, WithoutHardwareSeekTheSeekStepsUntilASignalAboveTheThreshold) {
  FakeV4l2::TunerSpec spec;
  spec.hwSeek = false;
  fake->AddTuner("/dev/radio0", spec);
  app().shell.seeklevel = 8;  // half the scale: 87.9 (80 %) passes, 88.3 (20 %) does not
  Start();
  ASSERT_EQ(app().radio.RadioFreq, 8750);
  const auto before = platform.Clock().Now();
  RadioSeekUp();
  EXPECT_EQ(app().radio.RadioFreq, 8790);
  EXPECT_GE(platform.Clock().Now() - before, std::chrono::milliseconds(200)) << "four steps, each settling";
  EXPECT_THAT(fake->Calls(), Not(Contains(HasSubstr("VIDIOC_S_HW_FREQ_SEEK"))));

  RadioSeekUp();
  EXPECT_EQ(app().radio.RadioFreq, 10110);
  RadioSeekUp();
  EXPECT_EQ(app().radio.RadioFreq, 10790) << "one pass, no wrap: the band's end";
}

TEST_F(V4l2TunerTest, MonoMuteStereoAndSignalAnswerThroughTheTuner) {
  fake->AddTuner();
  Start();
  EXPECT_FALSE(fake->Muted());
  EXPECT_EQ(fake->Volume(), 12) << "a silent volume is turned up to its default at open";
  RadioTune(10110, true);
  EXPECT_TRUE(Tuner()->Stereo());
  EXPECT_EQ(Tuner()->Signal(), 90 * 65535 / 100);
  fake->ClearCalls();
  RadioToggleMono();
  EXPECT_THAT(fake->Calls(), ElementsAre("VIDIOC_S_TUNER mono"));
  EXPECT_EQ(fake->AudioMode(), uint32_t{V4L2_TUNER_MODE_MONO});
  EXPECT_FALSE(Tuner()->Stereo());
  RadioToggleMono();
  EXPECT_EQ(fake->AudioMode(), uint32_t{V4L2_TUNER_MODE_STEREO});
  RadioToggleMute();
  EXPECT_TRUE(fake->Muted());
  Stop();

  // A tuner without the mute control is not asked.
  UseFake();
  FakeV4l2::TunerSpec spec;
  spec.muteControl = false;
  spec.volumeControl = false;
  fake->AddTuner("/dev/radio0", spec);
  Start();
  fake->ClearCalls();
  RadioToggleMute();
  RadioToggleMute();
  EXPECT_THAT(fake->Calls(), IsEmpty());
}

TEST_F(V4l2TunerTest, RdsBlocksReadOnTheLoopReachTheDecoder) {
  fake->AddTuner();
  Start();
  RadioTune(10110, true);
  const RdsStation station{0x0D3A, "ALPHA FM", "Hello road", 10, true, false, {10450, 9990}};
  for (int pass = 0; pass < 2; ++pass)
    for (int segment = 0; segment < 4; ++segment) {
      fake->QueueBlocks(Group0A(station, segment));
      fake->QueueBlocks(Group2A(station, segment));
    }
  // Handed over a few bytes at a time, the blocks are put together across
  // wakes.
  fake->LimitReads(4);
  for (int i = 0; i < 200 && fake->RdsWaiting() > 0; ++i) platform.Loop().DoEvents();
  EXPECT_EQ(fake->RdsWaiting(), 0u);
  RdsDecoderRecord record;
  ASSERT_EQ(RdsEvalData(record), 0);
  EXPECT_EQ(record.PI, 0x0D3A);
  EXPECT_EQ(std::string(record.PS.begin(), record.PS.end()), "ALPHA FM");
  uint32_t state = 0;
  ASSERT_EQ(RdsGetDecoderState(state), 0);
  EXPECT_EQ(state & 15, 15u - 90u * 65535 / 100 * 15 / 65535);
  EXPECT_EQ(state >> 4, 0u);

  // A new frequency starts the decoder afresh.
  RadioTune(8790, true);
  EXPECT_NE(RdsEvalData(record), 0);
}

TEST_F(V4l2TunerTest, GarbageFromTheDeviceIsReadInBoundedBites) {
  fake->AddTuner();
  Start();
  for (size_t limit : {size_t{1}, size_t{4}, SIZE_MAX}) {
    SCOPED_TRACE(limit);
    fake->LimitReads(limit);
    std::mt19937 random(3);
    std::vector<uint8_t> bytes(limit == SIZE_MAX ? 3'000'000 : 300);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    fake->QueueRds(bytes);
    fake->ClearCalls();
    const size_t before = fake->RdsWaiting();
    platform.Loop().DoEvents();
    EXPECT_THAT(fake->Calls(), ElementsAre("read 768")) << "one read a wake, at most 256 blocks";
    EXPECT_EQ(before - fake->RdsWaiting(), std::min<size_t>(limit, 768));
    for (int i = 0; i < 5000 && fake->RdsWaiting() > 0; ++i) platform.Loop().DoEvents();
    EXPECT_EQ(fake->RdsWaiting(), 0u);
  }
  EXPECT_TRUE(Tuner()->IsOpen());
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
}

TEST_F(V4l2TunerTest, AVanishedTunerIsClosedAndOpenedAgainAtTheNextRadioStart) {
  InstallScreenChange();
  GiveTheRadioScreenAPresetList(Hooks());
  fake->AddTuner();
  Run("\"load;radio_player.skin\"");
  ASSERT_TRUE(app().radio.RadioIsActive);
  ASSERT_TRUE(Tuner()->IsOpen());
  fake->Vanish();
  platform.Loop().DoEvents();
  EXPECT_FALSE(Tuner()->IsOpen());
  EXPECT_THAT(LogStarting("Radio: the tuner device"), ElementsAre("Radio: the tuner device /dev/radio0 is gone"));
  fake->ClearCalls();
  RadioTune(10110, true);
  RadioSeekUp();
  EXPECT_THAT(fake->Calls(), IsEmpty());

  // Plugged in again: the radio screen shown anew finds it and tunes it.
  fake->Replug();
  Run("\"load;menu.skin\"");
  EXPECT_FALSE(Tuner()->IsOpen());
  Run("\"load;radio_player.skin\"");
  EXPECT_TRUE(Tuner()->IsOpen());
  EXPECT_THAT(fake->Calls(), Contains("open /dev/radio0"));
  EXPECT_THAT(fake->Calls(), Contains("VIDIOC_S_FREQUENCY 1617600"));

  // Left for another source and started again, it is opened as well.
  fake->Vanish();
  platform.Loop().DoEvents();
  fake->Replug();
  fake->ClearCalls();
  Stop();
  Start();
  EXPECT_TRUE(Tuner()->IsOpen());
  EXPECT_EQ(LogStarting("Radio: the tuner device").size(), 2u);
}

TEST_F(V4l2TunerTest, TheUsbResetWaitsForTheTunerToComeBackUnderAnyNumber) {
  app().shell.resetradio = "usb tuner";
  fake->AddTuner();
  fake->PutOnUsb(1, 4);
  fake->ReturnAfterReset(std::chrono::milliseconds(1000), "radio1");
  const auto before = platform.Clock().Now();
  Start();
  EXPECT_GE(platform.Clock().Now() - before, std::chrono::seconds(1));
  ASSERT_NE(Tuner(), nullptr);
  EXPECT_TRUE(Tuner()->IsOpen());
  EXPECT_EQ(Tuner()->Node(), "/dev/radio1");
  const std::vector<std::string> calls = CallsFrom("open /dev/bus/usb/001/004");
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[1], "USBDEVFS_RESET");
  EXPECT_THAT(calls, Contains("open /dev/radio1"));
  EXPECT_THAT(LogStarting("Radio:"), IsEmpty());
  Stop();

  // A reset the system refuses is told; the radio goes on.
  UseFake();
  fake->AddTuner();
  fake->PutOnUsb(1, 4);
  fake->RefuseReset();
  Start();
  EXPECT_TRUE(Tuner()->IsOpen());
  EXPECT_THAT(LogStarting("ERROR: Radio: USBDEVFS_RESET"),
              ElementsAre("ERROR: Radio: USBDEVFS_RESET: /dev/bus/usb/001/004: Permission denied"));
  Stop();

  // A tuner that never comes back is told after 5 s.
  UseFake();
  fake->AddTuner();
  fake->PutOnUsb(1, 4);
  const auto second = platform.Clock().Now();
  Start();
  EXPECT_GE(platform.Clock().Now() - second, std::chrono::seconds(5));
  EXPECT_LT(platform.Clock().Now() - second, std::chrono::seconds(6));
  EXPECT_THAT(LogStarting("Radio: the tuner did not come back"),
              ElementsAre("Radio: the tuner did not come back within 5 s of its reset"));
  EXPECT_FALSE(Tuner()->IsOpen());
}

TEST_F(V4l2TunerTest, TheSimulatedTunerFeedsTheSameDecoder) {
  app().shell.radiodevice = "sim";
  dir.Write("radiosim.ini", "10110|90|1|0D3A|ALPHA FM|Hello road|10|1\n");
  Start();
  RadioTune(10110, true);
  platform.Loop().RunFor(std::chrono::seconds(3));
  RdsDecoderRecord record;
  ASSERT_EQ(RdsEvalData(record), 0);
  EXPECT_EQ(record.PI, 0x0D3A);
  EXPECT_EQ(std::string(record.PS.begin(), record.PS.end()), "ALPHA FM");
  EXPECT_EQ(record.ProgrammeType, 10);
  EXPECT_TRUE(record.TP);
}

}  // namespace v4l2tuner
}  // namespace dw::test

namespace dw::test {
namespace v4l2tuner {

// The kernel's test driver "vivid", when loaded, offers a real radio tuner
// with test stations; without it there is nothing to run against.
std::string VividRadioNode() {
  SystemV4l2Io io;
  for (int n = 0; n < 64; ++n) {
    const std::string path = "/dev/radio" + std::to_string(n);
    const int fd = io.Open(path, O_RDWR | O_NONBLOCK);
    if (fd < 0) continue;
    v4l2_capability cap{};
    const bool vivid = io.Ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0 &&
                       std::string(reinterpret_cast<const char*>(cap.driver)) == "vivid" && (cap.device_caps & V4L2_CAP_TUNER);
    io.Close(fd);
    if (vivid) return path;
  }
  return "";
}

TEST_F(V4l2TunerTest, TheKernelsTestTunerTunesAndSeeks) {
  const std::string node = VividRadioNode();
  if (node.empty()) GTEST_SKIP() << "no radio tuner of the vivid test driver";
  app().radio.TunerIo.reset();
  app().shell.radiodevice = node;
  Start();
  ASSERT_NE(Tuner(), nullptr);
  ASSERT_TRUE(Tuner()->IsOpen());
  RadioTune(9500, true);
  EXPECT_EQ(HzToRadioUnits(Tuner()->Frequency()), 9500);
  RadioSeekUp();
  EXPECT_GT(app().radio.RadioFreq, 9500);
  EXPECT_LE(app().radio.RadioFreq, 10790);
}

}  // namespace v4l2tuner
}  // namespace dw::test
