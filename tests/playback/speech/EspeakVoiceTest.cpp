// The espeak-ng engine for real: synthesis into a WAV in memory, and the
// voice that queues texts, synthesises them on its worker and plays them
// through libmpv (null output) one after another.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/system/MpvLibrary.h"
#include "playback/MpvFixture.h"
#include "playback/speech/EspeakEngine.h"
#include "playback/speech/EspeakVoice.h"
#include "playback/speech/SpeechText.h"
#include "support/ProcessCounts.h"

namespace dw::test {
namespace {

uint32_t LittleEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// The WAV's format fields and its samples' loudness.
struct WavFacts {
  bool riff = false;
  uint32_t format = 0, channels = 0, rate = 0, bits = 0, dataBytes = 0;
  double seconds = 0, rms = 0;
};

WavFacts ReadWav(const std::string& wav) {
  WavFacts f;
  if (wav.size() < 44) return f;
  f.riff = wav.compare(0, 4, "RIFF") == 0 && wav.compare(8, 8, "WAVEfmt ") == 0 && wav.compare(36, 4, "data") == 0 &&
           LittleEndian(wav, 4, 4) == wav.size() - 8;
  f.format = LittleEndian(wav, 20, 2);
  f.channels = LittleEndian(wav, 22, 2);
  f.rate = LittleEndian(wav, 24, 4);
  f.bits = LittleEndian(wav, 34, 2);
  f.dataBytes = LittleEndian(wav, 40, 4);
  const size_t samples = (wav.size() - 44) / 2;
  double sum = 0;
  for (size_t i = 0; i < samples; ++i) {
    int16_t s;
    std::memcpy(&s, wav.data() + 44 + 2 * i, 2);
    sum += static_cast<double>(s) * s;
  }
  f.seconds = f.rate ? static_cast<double>(samples) / f.rate : 0;
  f.rms = samples ? std::sqrt(sum / static_cast<double>(samples)) : 0;
  return f;
}

class EspeakVoiceTest : public MpvFixture {
 protected:
  void TearDown() override {
    voice.reset();
    MpvFixture::TearDown();
  }
  EspeakVoice& Make(EspeakVoiceOptions options = {}) {
    voice = EspeakVoice::Make(loop, std::move(options));
    EXPECT_NE(voice, nullptr) << Log();
    return *voice;
  }
  std::unique_ptr<EspeakVoice> voice;
};

TEST_F(EspeakVoiceTest, ASentenceBecomesAnAudibleWavOfTheEnginesRate) {
  ASSERT_EQ(StartEspeakEngine(""), std::nullopt);
  const std::atomic<bool> running{false};
  const WavFacts hello = ReadWav(SynthesizeWav("hello there", running));
  EXPECT_TRUE(hello.riff);
  EXPECT_EQ(hello.format, 1u) << "PCM";
  EXPECT_EQ(hello.channels, 1u);
  EXPECT_EQ(hello.rate, 22050u);
  EXPECT_EQ(hello.bits, 16u);
  EXPECT_GT(hello.seconds, 0.3);
  EXPECT_LT(hello.seconds, 3.0);
  EXPECT_GT(hello.rms, 300.0) << "not silence";

  for (const char* nothing : {"", "   "}) EXPECT_EQ(SynthesizeWav(nothing, running), "") << '"' << nothing << '"';
  const std::atomic<bool> stopped{true};
  EXPECT_EQ(SynthesizeWav("hello there", stopped), "") << "a stopped synthesis gives nothing";
}

TEST_F(EspeakVoiceTest, TextsAreHeardInTurnAndNeverLogged) {
  EspeakVoice& v = Make();
  v.Speak("hello there", 1);
  v.Speak("general kenobi", 0);
  EXPECT_TRUE(v.Speaking()) << "queued at once";
  EXPECT_FALSE(v.WaitUntilDone(1));
  EXPECT_EQ(v.Pending(), 2u);
  ASSERT_TRUE(Until([&] { return v.Pending() == 1; }, std::chrono::seconds(10))) << Log();
  EXPECT_TRUE(v.Speaking()) << "the second still waits or plays";
  ASSERT_TRUE(Until([&] { return !v.Speaking(); }, std::chrono::seconds(10))) << Log();
  EXPECT_TRUE(v.WaitUntilDone(1));
  EXPECT_EQ(Log().find("hello"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("kenobi"), std::string::npos) << Log();
  EXPECT_EQ(LogCount("WARNING!"), 0u) << Log();
}

// The shutdown's wait does not run the loop: Speaking alone must carry a
// text from the worker to mpv and see it end.
TEST_F(EspeakVoiceTest, SpeakingAloneFollowsATextToItsEndWithoutTheLoop) {
  EspeakVoice& v = Make();
  v.Speak("one two", 1);
  bool done = false;
  for (int i = 0; i < 100 && !done; ++i) {
    done = v.WaitUntilDone(1);
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(done) << "heard within 10 s of polling " << Log();
}

TEST_F(EspeakVoiceTest, BadTextsAreSpokenAsFarAsTheyGoAndTheQueueIsBounded) {
  EspeakVoice& v = Make();
  v.Speak(std::string("nul\0inside", 10), 1);
  v.Speak("broken \xC3\x28 utf8 \xFF", 1);
  v.Speak(std::string(100000, 'a'), 1);
  EXPECT_EQ(LogCount("WARNING! Speech: text cut"), 1u) << Log();
  EXPECT_EQ(v.Pending(), 3u);
  for (int i = 0; i < 100; ++i) v.Speak("number " + std::to_string(i), 1);
  EXPECT_EQ(v.Pending(), kSpeechQueueLimit);
  EXPECT_EQ(LogCount("WARNING! Speech: 16 texts wait"), 1u) << "once a minute, not once a text";
  // Ending the voice with a long text in synthesis and more waiting ends
  // its worker and its handle; no thread is left.
  voice.reset();
  EXPECT_EQ(LogCount("WARNING!"), 2u) << Log();
}

TEST_F(EspeakVoiceTest, EndingTheVoiceLeavesNoThreadBehind) {
  // The engine's own thread and mpv's library are the process's: made once.
  // Loading both is the slow part of a first text: a machine busy with a
  // whole-suite run beside it has taken more than 10 s for it.
  Make().Speak("warm up", 1);
  ASSERT_TRUE(Until([&] { return !voice->Speaking(); }, std::chrono::seconds(60)));
  voice.reset();
  // The voices' own threads are those born after this: a thread of the
  // process that ends meanwhile is none of theirs.
  const std::set<std::string> before = ThreadIds();
  for (int i = 0; i < 3; ++i) {
    Make().Speak("one two three four five six", 1);
    RunFor(std::chrono::milliseconds(200));  // in synthesis or playing
    ASSERT_GT(ThreadsBornSince(before), 0u) << "the voice works on threads of its own";
    voice.reset();
  }
  EXPECT_TRUE(Until([&] { return ThreadsBornSince(before) == 0; }, std::chrono::seconds(5)))
      << ThreadsBornSince(before) << " threads left of the voices: " << NamesOfThreadsBornSince(before);
}

const platform::MpvLibrary* LibraryWithoutStreams() {
  static platform::MpvLibrary lib = [] {
    platform::MpvLibrary l = *platform::Mpv();
    l.stream_cb_add_ro = nullptr;
    l.streamError = "libmpv lacks mpv_stream_cb_add_ro";
    return l;
  }();
  return &lib;
}

TEST_F(EspeakVoiceTest, ALibraryThatCannotPlayFromMemoryLeavesSpeechSilentWithOneWarning) {
  ASSERT_NE(platform::Mpv(), nullptr);
  EspeakVoiceOptions options;
  options.library = LibraryWithoutStreams;
  EspeakVoice& v = Make(options);
  for (int i = 0; i < 3; ++i) v.Speak("hello there", 1);
  ASSERT_TRUE(Until([&] { return !v.Speaking(); }, std::chrono::seconds(10))) << "nothing waits forever";
  EXPECT_EQ(LogCount("WARNING! Speech: "), 1u) << Log();
  EXPECT_NE(Log().find("lacks mpv_stream_cb_add_ro"), std::string::npos) << Log();
}

TEST_F(EspeakVoiceTest, AVoiceTheEngineLacksIsToldOnceAndTheDefaultSpeaks) {
  for (const char* name : {"xx-nosuch", "../../etc/passwd"}) {
    SCOPED_TRACE(name);
    const size_t before = LogCount("WARNING! ");
    EspeakVoiceOptions options;
    options.voice = name;
    EspeakVoice& v = Make(options);
    EXPECT_EQ(LogCount("WARNING! "), before + 1) << Log();
    v.Speak("hello", 1);
    ASSERT_TRUE(Until([&] { return !v.Speaking(); }, std::chrono::seconds(10)));
  }
}

}  // namespace
}  // namespace dw::test
