// The real program, headless, with the libmpv player (null output) on the
// audio player screen, whose play list holds two generated WAVs and whose buttons
// are "next", "pause", "saveresume" and "stop": each touch acts on the
// player, the list follows the song, resume.ini is written and forgotten;
// "playsound;" returns at once while the sound plays beside the music.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/AudioFiles.h"
#include "support/ChildState.h"
#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

constexpr int kWidth = 400;
constexpr int kHeight = 240;

class TransportSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramLauncher::Options options;
    options.skin.clear();
    options.ini = "winamppath=" + p.File("wa/") + "\r\nstartcommand=load;audio_player.skin\r\n";
    p.Prepare(options);
    p.dir.Write("skin/general.ini", "originalwidth=400\r\noriginalheight=240\r\nshowwidth=400\r\nshowheight=240\r\n"
                                    "xposition=0\r\nyposition=0\r\n");
    for (const char* name : {"base.bmp", "off.bmp", "on.bmp", "down.bmp"})
      p.dir.Write(std::string("skin/") + name, Bmp24(std::vector<uint32_t>(kWidth * kHeight, 0x808080), kWidth, kHeight));
    const std::string header = "DASHWRIGHT SKIN\r\nSKINNAME=Audio\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n";
    p.dir.Write("skin/menu.skin", header);
    p.dir.Write("skin/audio_player.skin",
                header +
                "S_PL,0,0,400,180,230,234,240,255,210,122,255,210,122,240,160,32,17,20,25,1,12,\"Arial\"\r\n"
                "B,0,200,80,40,\"next\"\r\nB,100,200,80,40,\"pause\"\r\nB,200,200,80,40,\"saveresume\"\r\n"
                "B,300,200,80,40,\"stop\"\r\n");
    // Long enough that neither song ends during the test.
    const std::string first = p.dir.Write("music/first.wav", WavBytes(60000));
    const std::string second = p.dir.Write("music/second.wav", WavBytes(60000));
    p.dir.Write("a.wav", WavBytes(200));
    std::filesystem::create_directories(p.File("wa"));
    p.dir.Write("wa/winamp.m3u", first + "\r\n" + second + "\r\n");
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(p.WaitForLog("Executing: load;audio_player.skin")) << p.LogText();
  }

  void Touch(int x, int y, const std::string& word) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    ASSERT_EQ(p.Send({"--input", "down " + at, "--input", "up " + at, "--pace", "50"}), 0);
    ASSERT_TRUE(p.WaitForLog("Executing: " + word)) << p.LogText();
  }

  // The play list's highlighted row (from 1) and the player's state as the
  // screen's labels would show them, once they read `wanted` (at most 20 s).
  std::string State(const std::string& wanted) {
    return p.WrittenWhen("writetofile;state.txt;plpos||addtofile;state.txt;status", "state.txt", 2, wanted);
  }

  std::vector<std::string> ResumeLines() const {
    std::vector<std::string> lines;
    std::string text = p.dir.Read("resume.ini");
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  ProgramLauncher p;
};

TEST_F(TransportSystemTest, TheButtonsDriveThePlayerAndTheResumeFile) {
  ASSERT_EQ(State("1 STOP"), "1 STOP") << p.LogText();
  EXPECT_EQ(p.Send({"play"}), 0);
  EXPECT_EQ(State("1 PLAY"), "1 PLAY");

  Touch(40, 220, "next");
  EXPECT_EQ(State("2 PLAY"), "2 PLAY") << "entry 1 plays and the list highlights it";
  Touch(140, 220, "pause");
  EXPECT_EQ(State("2 PAUSE"), "2 PAUSE");

  Touch(240, 220, "saveresume");
  // The log names the command before it runs: wait for the file itself.
  std::vector<std::string> lines;
  WaitFor([&] { return (lines = ResumeLines()).size() >= 2; }, std::chrono::seconds(20));
  ASSERT_GE(lines.size(), 2u) << p.dir.Read("resume.ini");
  EXPECT_EQ(lines[0], "1");
  EXPECT_LE(std::stoll(lines[1]), 0) << "paused: the position is kept negative";

  Touch(340, 220, "stop");
  EXPECT_EQ(State("2 STOP"), "2 STOP");
  EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(p.File("resume.ini")); }, std::chrono::seconds(20)))
      << "stop forgets the resume point";
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(TransportSystemTest, ASoundPlaysBesideTheMusicWithoutHoldingTheProgram) {
  EXPECT_EQ(p.Send({"play"}), 0);
  EXPECT_EQ(State("1 PLAY"), "1 PLAY");
  EXPECT_EQ(p.Send({"playsound;" + p.File("a.wav")}), 0);
  EXPECT_EQ(p.Send({"playsound;" + p.File("missing.wav")}), 0);
  ASSERT_TRUE(p.WaitForLog("WARNING! playsound: no sound file " + p.File("missing.wav"))) << p.LogText();
  // The music goes on; the program answers and closes with the sound player open.
  EXPECT_EQ(State("1 PLAY"), "1 PLAY");
  EXPECT_THAT(p.LogStarting("WARNING! playsound: no sound player"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
