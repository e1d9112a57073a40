// The real program speaking through espeak-ng, headless, its sound to mpv's
// null output: "say" lowers the music to "mapvol" percent (0: silence) at
// once and the volume climbs back once the text is heard; the text itself
// is never written to the log by speech. A quit right after a short text
// waits for it, not for the shutdown's 5 s bound; and without the engine's
// data there is no voice (told once, when something is first spoken: the
// engine starts then), yet the lowered music still comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/AudioFiles.h"
#include "support/ChildState.h"
#include "support/Patience.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

class SpeechSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.ini = "voice=true\r\nwinamppath=" + p.File("wa/") + "\r\n";
    p.Prepare(options);
    const std::string song = p.dir.Write("music/song.wav", WavBytes(120000));
    p.dir.Write("wa/winamp.m3u", song + "\r\n");
  }

  // The player's volume as another program asks for it: asked again until
  // an answer comes (a busy machine may answer after the two seconds one
  // ask listens).
  std::string PlayerVolume() {
    std::string out;
    WaitFor([&] {
      p.Send({"--as", "P", "--wait", "2", "request;P;vol:player"}, &out);
      while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
      return !out.empty();
    });
    return out;
  }
  // The volume once it reads wanted, asked every 50 ms for at most limit.
  std::string VolumeWhen(const std::string& wanted, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string now;
    do {
      now = PlayerVolume();
      if (now == wanted) break;
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return now;
  }
  // The spoken text is in the log only inside the whole command, as the
  // bus and the dispatcher trace what they receive and run.
  void ExpectOnlyTheCommandTraceHolds(const std::string& command) {
    const std::string text = command.substr(command.find(';') + 1);
    for (const std::string& line : p.Log()) {
      for (size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) {
        const bool inCommand = at >= command.size() - text.size() &&
                               line.compare(at - (command.size() - text.size()), command.size(), command) == 0;
        EXPECT_TRUE(inCommand) << "spoken text logged: " << line;
      }
    }
  }

  ProgramLauncher p;
  ProgramLauncher::Options options;
};

TEST_F(SpeechSystemTest, SayLowersTheMusicAndTheVolumeComesBackOnceItIsHeard) {
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_EQ(p.Send({"play"}), 0);
  const std::string before = PlayerVolume();
  ASSERT_TRUE(before.starts_with("vol:player||")) << before;
  ASSERT_NE(before, "vol:player||0") << "a volume to lower";

  // A text of some seconds: the music stays low while it is heard, however
  // late a busy machine lets the test ask.
  const std::string say = "say;hello there, this is a longer sentence, spoken slowly enough to be heard";
  ASSERT_EQ(p.Send({say}), 0);
  EXPECT_EQ(VolumeWhen("vol:player||0", Patience()), "vol:player||0") << p.LogText();
  EXPECT_EQ(VolumeWhen(before, Patience()), before) << p.LogText();
  ExpectOnlyTheCommandTraceHolds(say);
  EXPECT_FALSE(p.LogStarting("Executing: " + say).empty());
  EXPECT_TRUE(p.LogStarting("WARNING! Speech").empty()) << p.LogText();

  // Bad texts and a flood of them: the program keeps answering.
  ASSERT_EQ(p.Send({std::string("say;a\x01nul") + "||say;\xC3\x28 broken"}), 0);
  std::string chain;
  for (int i = 0; i < 100; ++i) chain += (i ? "||" : "") + std::string("say;number ") + std::to_string(i);
  ASSERT_EQ(p.Send({chain}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: say;number 99")) << p.LogText();
  EXPECT_EQ(p.LogStarting("WARNING! Speech: 16 texts wait").size(), 1u) << p.LogText();
  EXPECT_TRUE(PlayerVolume().starts_with("vol:player||"));

  const auto quit = std::chrono::steady_clock::now();
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - quit, 8s) << "the queue waits at most the shutdown's 5 s";
}

TEST_F(SpeechSystemTest, AQuitRightAfterAShortTextWaitsForItNotForTheWholeBound) {
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_EQ(p.Send({"say;one two three"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: say;one two three")) << p.LogText();
  const auto quit = std::chrono::steady_clock::now();
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - quit, 4s)
      << "the text lasts about a second; a wait that never saw it end would take 5 s";
}

TEST_F(SpeechSystemTest, WithoutTheEnginesDataThereIsNoVoiceAndTheMusicStillComesBack) {
  std::filesystem::create_directories(p.File("no-voices"));
  options.env = {"ESPEAK_DATA_PATH=" + p.File("no-voices")};
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_EQ(p.Send({"play"}), 0);
  const std::string before = PlayerVolume();
  ASSERT_NE(before, "vol:player||0");
  // The engine starts when something is first spoken, not at start-up.
  EXPECT_TRUE(p.LogStarting("WARNING! Speech").empty()) << p.LogText();
  ASSERT_EQ(p.Send({"say;hello there"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: say;hello there")) << p.LogText();
  ASSERT_TRUE(WaitFor([&] { return !p.LogStarting("WARNING! Speech: no speech").empty(); })) << p.LogText();
  ASSERT_EQ(p.Send({"say;and again"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: say;and again")) << p.LogText();
  EXPECT_EQ(p.LogStarting("WARNING! Speech: no speech").size(), 1u) << "tried once " << p.LogText();
  EXPECT_EQ(VolumeWhen(before, Patience()), before) << "the heartbeat finds nothing spoken " << p.LogText();
  const auto quit = std::chrono::steady_clock::now();
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - quit, 4s) << "no voice: the shutdown does not wait";
}

}  // namespace
}  // namespace dw::test
