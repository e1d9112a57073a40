// The radioSHARK back end in the real program, headless, on the shipped
// skin with the simulated tuner: a recording from alsa-lib's null capture
// device paced by the real clock, ended by the word and by the program's
// end, and a frequency the tuner's dial does not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

struct RecordedWav {
  uint32_t riffSize = 0, dataSize = 0, rate = 0;
  uint64_t fileSize = 0;
};

RecordedWav ReadRecordedWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  RecordedWav w;
  w.fileSize = bytes.size();
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return w;
  std::memcpy(&w.riffSize, bytes.data() + 4, 4);
  std::memcpy(&w.rate, bytes.data() + 24, 4);
  std::memcpy(&w.dataSize, bytes.data() + 40, 4);
  return w;
}

// The recording lines of the log that hold part.
size_t RecordingLines(const ProgramLauncher& p, const std::string& part) {
  size_t n = 0;
  for (const std::string& line : p.LogStarting("Radio recording: "))
    if (line.find(part) != std::string::npos) ++n;
  return n;
}

// Waits until count recording lines hold part.
bool WaitForRecordingLines(const ProgramLauncher& p, const std::string& part, size_t count) {
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (RecordingLines(p, part) < count) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST(SharkRecordingSystem, RecordsInRealTimeAndEveryEndLeavesAValidFile) {
  ProgramLauncher p;
  ShippedSkinSetup setup;
  setup.tones = false;
  PrepareShippedSkin(p, setup);
  std::ofstream(p.IniFile(), std::ios::binary | std::ios::app)
      << "radiomode=6\r\nradiodevice=sim\r\nradioaudio=null\r\n";
  p.dir.Write("asound.conf", "pcm.null { type null }\n");
  ProgramLauncher::Options options;
  options.skin.clear();
  options.env = {"ALSA_CONFIG_PATH=" + p.File("asound.conf")};
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_EQ(p.Send({"radio"}), 0);
  ASSERT_EQ(p.Send({"rtune;10110"}), 0);
  ASSERT_EQ(p.Send({"radiorecord"}), 0);
  ASSERT_TRUE(WaitForRecordingLines(p, " from \"null\"", 1)) << p.LogText();
  std::this_thread::sleep_for(2s);
  ASSERT_EQ(p.Send({"radiorecord"}), 0);
  ASSERT_TRUE(WaitForRecordingLines(p, " ended, ", 1)) << p.LogText();

  ASSERT_EQ(p.Send({"rtune;8750"}), 0);
  EXPECT_TRUE(p.WaitForLog("MessageBox: RadioControl: The 8750 is not supported by radioShark")) << p.LogText();
  // A second recording is ended by the program's end.
  ASSERT_EQ(p.Send({"radiorecord"}), 0);
  ASSERT_TRUE(WaitForRecordingLines(p, " from \"null\"", 2)) << p.LogText();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_EQ(RecordingLines(p, " ended, "), 2u) << "the shutdown stopped the radio: " << p.LogText();
  EXPECT_TRUE(p.LogStarting("ERROR: Radio recording").empty()) << p.LogText();

  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(p.DataFolder() + "/RadioRecordings"))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(files[0].filename().string().find("_101.1MHz"), std::string::npos) << files[0];
  for (size_t i = 0; i < files.size(); ++i) {
    const RecordedWav wav = ReadRecordedWav(files[i]);
    EXPECT_EQ(wav.fileSize, wav.dataSize + 44u) << files[i];
    EXPECT_EQ(wav.riffSize, wav.dataSize + 36u) << files[i];
    ASSERT_EQ(wav.rate, 48'000u);
    const double seconds = wav.dataSize / (4.0 * wav.rate);
    if (i == 0) {
      EXPECT_GE(seconds, 1.5);
      EXPECT_LE(seconds, 3.0);
    } else {
      EXPECT_GT(seconds, 0.0);
    }
  }
}

}  // namespace
}  // namespace dw::test
