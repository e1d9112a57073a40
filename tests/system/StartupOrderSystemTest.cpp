// The real program's start-up on the shipped skin, compared with what it
// showed and logged before the start-up was made faster: the main menu's
// frame with the time of day held still, and the debug log's lines up to
// the first "ONSKINSTART" (the skin's start commands) in their order. Work
// moved off the way to the first frame may change when things happen, never
// what a user or a skin sees, nor in which order.
//
// The expected frame and lines are in tests/fixtures/startup/. A change to
// the shipped skin or to a start-up log line changes them on purpose: run
// this test once with DW_UPDATE_STARTUP_FIXTURES=1 to write them anew, look
// at the difference, and commit it with the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pictures/Picture.h"
#include "platform/pictures/PngWriter.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

const std::string kFixtures = std::string(DW_SOURCE_DIR) + "/tests/fixtures/startup/";
constexpr const char* kFixedTime = "DW_FIXED_LOCAL_TIME=2026-03-14 09:26:53";

bool Updating() {
  const char* v = std::getenv("DW_UPDATE_STARTUP_FIXTURES");
  return v && std::string(v) == "1";
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The log's lines up to and with the first that queues "ONSKINSTART", with
// the run's own folders and the installed mpv's release named by
// placeholders, one a line. The mixer's line is left out: whether there is
// one, and its words, depend on this machine's sound card and ALSA.
std::string LinesToSkinStart(const ProgramLauncher& p) {
  std::string out;
  for (std::string line : p.Log()) {
    ReplaceAll(line, std::filesystem::canonical(p.Folder()).string(), "<scratch>");
    ReplaceAll(line, p.Folder(), "<scratch>");
    // The build folder may lie inside the source folder: it goes first.
    ReplaceAll(line, DW_BINARY_DIR, "<build>");
    ReplaceAll(line, DW_SOURCE_DIR, "<source>");
    if (line.starts_with("PLAYER: mpv Version: mpv ")) line = "PLAYER: mpv Version: mpv <release>";
    if (line.starts_with("Mixer: ")) continue;
    out += line + "\n";
    if (line.find("\"ONSKINSTART\"") != std::string::npos) return out;
  }
  return out + "(no ONSKINSTART)\n";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pixels that differ between two frames of the same size, and where the
// first one is ("" when none does).
std::string FrameDifference(const platform::Surface& a, const platform::Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return "size " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " against " +
           std::to_string(b.Width()) + "x" + std::to_string(b.Height());
  long differing = 0;
  std::string first;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if ((a.Row(y)[x] & 0xFFFFFFu) != (b.Row(y)[x] & 0xFFFFFFu)) {
        if (!differing++) first = " from (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
  return differing ? std::to_string(differing) + " pixels differ" + first : "";
}

class StartupOrderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.layout = ProgramLauncher::Layout::Home;
    options.skin = std::string(DW_SOURCE_DIR) + "/skins/default";
    options.env = {kFixedTime};
    // No mixer on any machine, so the volume slider looks the same here
    // and on one with a sound card.
    options.ini = "mixerdevice=nosuchdevice\r\n";
    p.Prepare(options);
    // The skin's key and exec tables in the config folder, as the run script
    // puts them there.
    for (const auto& entry : std::filesystem::directory_iterator(options.skin + "/config"))
      std::filesystem::copy_file(entry.path(), p.ConfigFolder() + "/" + entry.path().filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
  }

  ProgramLauncher p;
  ProgramLauncher::Options options;
};

TEST_F(StartupOrderSystemTest, TheMainMenuAndTheLogUpToTheSkinsStartAreAsBefore) {
  // A first start (no mpv version kept) and a warm one take different ways
  // to the version line; both must log and show the same.
  for (const char* start : {"first", "warm"}) {
    SCOPED_TRACE(start);
    std::filesystem::remove(p.DebugLogFile());
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(p.WaitForLog("Leave Exec: False, menu.skin, ONSKINSTART, False")) << p.LogText();
    const std::string lines = LinesToSkinStart(p);
    auto frame = p.Frame();
    ASSERT_TRUE(frame.has_value());
    if (Updating()) {
      std::filesystem::create_directories(kFixtures);
      std::ofstream(kFixtures + "log-to-skin-start.txt", std::ios::binary | std::ios::trunc) << lines;
      ASSERT_TRUE(platform::WritePng(*frame, kFixtures + "menu-frame.png"));
      EXPECT_EQ(p.Stop(), 0);
      GTEST_SKIP() << "wrote " << kFixtures;
    }
    EXPECT_EQ(lines, ReadFile(kFixtures + "log-to-skin-start.txt"));
    auto expected = platform::LoadPicture(kFixtures + "menu-frame.png", platform::PictureMode::Alpha);
    ASSERT_TRUE(expected.Ok());
    // The menu may still be settling (a label filled by the first
    // heartbeats): the frame is asked for again until it matches or 20 s
    // have passed.
    frame = p.FrameWhen([&](const platform::Surface& f) { return FrameDifference(f, expected.picture).empty(); });
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(FrameDifference(*frame, expected.picture), "");
    EXPECT_EQ(p.Stop(), 0);
  }
}

}  // namespace
}  // namespace dw::test
