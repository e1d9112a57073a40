// The real program, headless, on a machine without a sound card: the mixer
// device does not open and mpv's audio output is one that is not there.
// The log says each once; the player stops at the first entry instead of
// trying every file; the volume keys do nothing, quietly.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/AudioFiles.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

size_t LinesHolding(const std::vector<std::string>& log, const std::string& part) {
  size_t n = 0;
  for (const std::string& line : log) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

TEST(NoSoundCardSystem, OneMixerLineOneOutputLineAndThePlayerStopsAtTheFirstEntry) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "winamppath=" + p.File("wa/") + "\r\nmixerdevice=nosuchdevice\r\n";
  p.Prepare(options);
  std::string list;
  for (const char* name : {"one.wav", "two.wav", "three.wav"})
    list += p.dir.Write(std::string("music/") + name, WavBytes(3000)) + "\r\n";
  p.dir.Write("wa/winamp.m3u", list);
  p.dir.Write("mpv.conf", "ao=nosuchoutput\n");  // the program folder holds its settings
  ASSERT_TRUE(p.Start(options)) << p.LogText();

  EXPECT_EQ(p.Send({"play"}), 0);
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (p.LogStarting("ERROR: PLAYER: ").empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(50ms);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Send({"vol+"}), 0);
  std::this_thread::sleep_for(1s);  // time for any further file to be tried
  EXPECT_EQ(p.WrittenWhen("writetofile;labels.txt;status||addtofile;labels.txt;tracknumber", "labels.txt", 2,
                          "STOP 1"),
            "STOP 1")
      << "stopped at the first entry";
  const std::vector<std::string> log = p.Log();
  EXPECT_EQ(p.Stop(), 0);

  EXPECT_EQ(p.LogStarting("Mixer: ").size(), 1u) << p.LogText();
  EXPECT_EQ(LinesHolding(log, "ALSA"), LinesHolding(p.LogStarting("Mixer: "), "ALSA")) << "alsa-lib's words only there";
  const auto output = p.LogStarting("ERROR: PLAYER: ");
  ASSERT_EQ(output.size(), 1u) << p.LogText();
  EXPECT_NE(output[0].find("\"nosuchoutput\""), std::string::npos) << output[0];
  EXPECT_EQ(LinesHolding(log, "cannot play"), 0u) << p.LogText();
  EXPECT_EQ(p.dir.Read("stderr.txt").find("ALSA lib"), std::string::npos) << p.dir.Read("stderr.txt");
}

}  // namespace
}  // namespace dw::test
