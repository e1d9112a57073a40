// The real program, headless, whose outside video player answers badly on
// its socket (tests/support/fake-mpv-ipc stands in for mpv): garbage, 100 KiB
// without a newline, or silence. The labels read "00:00:00", one
// "WARNING! Video: " line is written, and the program answers dwsend all
// the while.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/pictures/BmpWriter.h"
#include "platform/pixels/Surface.h"
#include "support/Patience.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

TEST(OutsidePlayerBadPeerSystem, TheLabelsReadZeroWithOneWarningAndTheProgramAnswersThroughout) {
  for (const char* mode : {"garbage", "huge", "silent"}) {
    SCOPED_TRACE(mode);
    ProgramLauncher p;
    ProgramLauncher::Options options;
    options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/video";
    options.ini = "builtinvideo=false\r\nmpcpath=" + std::string(DW_SOURCE_DIR) + "/tests/support/fake-mpv-ipc\r\n";
    options.env = {std::string("FAKE_MPV_MODE=") + mode};
    p.Prepare(options);
    ASSERT_TRUE(platform::SaveBmp32(p.File("skin/menu.bmp"), platform::Surface(800, 480, 0xFF203080u)));
    ASSERT_TRUE(platform::SaveBmp32(p.File("skin/video.bmp"), platform::Surface(800, 480, 0xFF208030u)));
    std::ofstream(p.CacheFolder() + "/videos.m3u", std::ios::binary) << p.File("film.mp4") << "\r\n";
    std::ofstream(p.CacheFolder() + "/video.ini", std::ios::binary) << "00:00:10\r\n";
    ASSERT_TRUE(p.Start(options)) << p.dir.Read("stderr.txt") << p.dir.Read("debug.txt");
    ASSERT_EQ(p.Send({"load;video_player.skin"}), 0);
    // Some seconds of a bad player (the video screen waits up to 5 s for it
    // first), and on until the program has said what is wrong with it (a
    // busy machine says it later): every request is answered at once.
    const auto warned = [&] { return p.LogText().find("WARNING! Video: the player's socket") != std::string::npos; };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    const auto limit = std::chrono::steady_clock::now() + Patience();
    int answered = 0;
    while (std::chrono::steady_clock::now() < end || (!warned() && std::chrono::steady_clock::now() < limit)) {
      EXPECT_EQ(p.WrittenWhen("writetofile;t.txt;currenttracktime", "t.txt", 1, "00:00:00"), "00:00:00");
      ++answered;
    }
    EXPECT_GE(answered, 2);
    const std::string log = p.dir.Read("debug.txt");
    size_t warnings = 0;
    for (size_t at = 0; (at = log.find("WARNING! Video: the player's socket", at)) != std::string::npos; ++at) ++warnings;
    EXPECT_EQ(warnings, 1u) << log;
    EXPECT_EQ(p.Stop(), 0);
  }
}

}  // namespace
}  // namespace dw::test
