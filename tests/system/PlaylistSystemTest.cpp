// The real program, headless with the libmpv player on its null output:
// two files added over the bus with their titles and the play list saved
// under a name give the M3U file exactly, and the player's own play list
// file holds both.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/AudioFiles.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The file's text once done holds for it (asked for at most 20 s), else
// the text last read.
std::string ReadWhen(const ProgramLauncher& p, const std::string& name, bool (*done)(const std::string&)) {
  std::string text;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    if (std::filesystem::exists(p.File(name))) text = p.dir.Read(name);
    if (done(text)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return text;
}

TEST(PlaylistSystem, AddedFilesAreSavedAsAListAndKeptInThePlayersFile) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "winamppath=" + p.File("wa/") + "\r\n";
  p.Prepare(options);
  const std::string a = p.dir.Write("a.wav", WavBytes(500));
  const std::string b = p.dir.Write("b.wav", WavBytes(500));
  std::filesystem::create_directories(p.File("out"));
  std::filesystem::create_directories(p.File("wa"));
  ASSERT_TRUE(p.Start(options));

  EXPECT_EQ(p.Send({"add1;" + a + ";Alpha||add1;" + b + ";Beta||savelist;" + p.File("out/mix")}), 0);
  const std::string mix = ReadWhen(p, "out/mix.m3u", [](const std::string& t) { return !t.empty(); });
  EXPECT_EQ(mix, "#EXTM3U\r\n#EXTINF:0,Alpha\r\n" + a + "\r\n#EXTINF:0,Beta\r\n" + b + "\r\n");
  const std::string own = ReadWhen(p, "wa/winamp.m3u", [](const std::string& t) {
    return t.find("a.wav") != std::string::npos && t.find("b.wav") != std::string::npos;
  });
  EXPECT_THAT(own, HasSubstr(a));
  EXPECT_THAT(own, HasSubstr(b));
  EXPECT_LT(own.find(a), own.find(b));

  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
