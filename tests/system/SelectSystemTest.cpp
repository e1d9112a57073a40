// The real program, headless, with the libmpv player (null output): the
// main menu opens the music browser on a folder of generated tones; a touch
// on a row and then on the "select" button plays what the row stands for
// (the folder from that file, or a playlist file with its titles) and goes
// back to the main menu. Broken playlist files are refused with a log line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "shell/Text.h"
#include "support/AudioFiles.h"
#include "support/BrowserSkin.h"
#include "support/ChildState.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The rows' text, right of their icons, and the list's width.
constexpr int kSelectTextLeft = 24;
constexpr int kSelectListWidth = 300;
constexpr int kListHeight = 240;
// The "select" button right of the list.
constexpr int kSelectX = 350;
constexpr int kSelectY = 120;

// The middle line of each row that shows text, from the top.
std::vector<int> RowMiddles(const platform::Surface& frame) {
  std::vector<bool> text(kListHeight, false);
  for (int y = 0; y < kListHeight; ++y)
    for (int x = kSelectTextLeft; x < kSelectListWidth && !text[static_cast<size_t>(y)]; ++x) {
      const uint32_t c = frame.Pixel(x, y) & 0xFFFFFFu;
      text[static_cast<size_t>(y)] = c == 0xFFFFFF || c == 0x000000;
    }
  // A row is a run of lines with text; gaps of a line or two inside a row
  // (the dot of an "i") do not split it.
  std::vector<int> middles;
  int y = 0;
  while (y < kListHeight) {
    if (!text[static_cast<size_t>(y)]) {
      ++y;
      continue;
    }
    const int top = y;
    int bottom = y;
    for (int gap = 0; y < kListHeight && gap <= 2; ++y) {
      if (text[static_cast<size_t>(y)]) {
        bottom = y;
        gap = 0;
      } else {
        ++gap;
      }
    }
    middles.push_back((top + bottom) / 2);
  }
  return middles;
}

class SelectSystemTest : public ::testing::Test {
 protected:
  // The browser opens on music/ from the main menu; "select" sits right of
  // the list.
  void Prepare(const std::string& moreIni = {}) {
    options.skin.clear();
    options.ini = "winamppath=" + p.File("wa/") + "\r\nmusicpath=" + p.File("music/") +
                  "\r\nhidedots=true\r\nstartcommand=load;audio_browser.skin\r\n" + moreIni;
    p.Prepare(options);
    WriteBrowserSkin(p.dir, "B,300,100,100,40,\"select\"\r\n");
    std::filesystem::create_directories(p.File("wa"));
  }
  void Start() {
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(p.WaitForLog("Executing: load;audio_browser.skin")) << p.LogText();
  }

  void Touch(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    ASSERT_EQ(p.Send({"--input", "down " + at, "--input", "up " + at, "--pace", "50"}), 0);
  }

  // Label values as the screen's labels would show them, joined by " | ",
  // once they read `wanted` (asked again for at most 20 s), else as last
  // read. The title is asked first, as a skin's labels do: it rebuilds the
  // program's copy of the play list after a change.
  std::string Labels(const std::vector<std::string>& codes, const std::string& wanted) {
    std::string command = "writetofile;state.txt;trackname";
    for (const std::string& code : codes) command += "||addtofile;state.txt;" + code;
    std::string state;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      std::filesystem::remove(p.File("state.txt"));
      // A program busy with a long list may not answer at once: asked again.
      if (p.Send({command}) != 0) continue;
      // Every line written (the file is replaced whole at each step).
      std::string text;
      WaitFor([&] {
        text = p.dir.Read("state.txt");
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) > codes.size();
      }, std::chrono::seconds(10));
      state.clear();
      size_t start = text.find("\r\n");
      start = start == std::string::npos ? text.size() : start + 2;
      for (const char* sep = ""; start < text.size(); sep = " | ") {
        size_t cut = text.find("\r\n", start);
        if (cut == std::string::npos) cut = text.size();
        state += sep + text.substr(start, cut - start);
        start = cut + 2;
      }
      if (state == wanted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return state;
  }

  // Touches the row-th row shown (from 0) and waits until the list reports
  // `name` selected.
  void TouchRow(size_t row, const std::string& name) {
    std::vector<int> middles;
    p.FrameWhen([&](const platform::Surface& f) { return (middles = RowMiddles(f)).size() > row; });
    ASSERT_GT(middles.size(), row) << "the list shows too few rows";
    Touch(kSelectTextLeft + 40, middles[row]);
    ASSERT_EQ(Labels({"dltext"}, name), name);
  }

  void PressSelect() {
    Touch(kSelectX, kSelectY);
    ASSERT_TRUE(p.WaitForLog("Executing: select")) << p.LogText();
  }

  // The path lines of the player's play list file.
  std::vector<std::string> PlayListFilePaths() const {
    std::vector<std::string> paths;
    const std::string text = p.dir.Read("wa/winamp.m3u");
    for (size_t start = 0; start < text.size();) {
      size_t cut = text.find("\r\n", start);
      if (cut == std::string::npos) cut = text.size();
      const std::string line = text.substr(start, cut - start);
      if (!line.empty() && line[0] != '#') paths.push_back(line);
      start = cut + 2;
    }
    return paths;
  }

  ProgramLauncher p;
  ProgramLauncher::Options options;
};

// The music shown: three tones long enough that none ends during a test.
std::vector<std::string> WriteTones(ProgramLauncher& p) {
  std::vector<std::string> files;
  for (const char* name : {"first.wav", "second.wav", "third.wav"})
    files.push_back(p.dir.Write(std::string("music/") + name, WavBytes(60000)));
  return files;
}

TEST_F(SelectSystemTest, SelectOnAFileRowPlaysTheFolderFromThatFileAndReturnsToTheMenu) {
  Prepare();
  const std::vector<std::string> tones = WriteTones(p);
  Start();
  TouchRow(1, "Second.wav");
  PressSelect();
  EXPECT_EQ(Labels({"dwscreen", "trackpath", "status", "playlist"}, "menu.skin | " + tones[1] + " | PLAY | music"),
            "menu.skin | " + tones[1] + " | PLAY | music")
      << p.LogText();
  EXPECT_THAT(PlayListFilePaths(), ElementsAre(tones[0], tones[1], tones[2]));
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(SelectSystemTest, SelectOnAPlaylistFilePlaysItsEntriesWithTheirTitles) {
  // Titles other than the file names are shown when tags are read.
  Prepare("useid3=1\r\n");
  const std::string t = p.dir.Write("music/sub/t.wav", WavBytes(60000));
  const std::string u = p.dir.Write("music/sub/u.wav", WavBytes(60000));
  // Relative lines, as lists written on another machine have them.
  p.dir.Write("music/list.m3u", "#EXTM3U\r\n#EXTINF:0,Tee Time\r\nsub/t.wav\r\n#EXTINF:0,You Too\r\nsub/u.wav\r\n");
  Start();
  TouchRow(1, "list.m3u");
  PressSelect();
  EXPECT_EQ(Labels({"dwscreen", "trackname", "trackpath", "status", "playlist"},
                   "menu.skin | Tee Time | " + t + " | PLAY | list"),
            "menu.skin | Tee Time | " + t + " | PLAY | list")
      << p.LogText();
  // The player's file holds the entries with absolute paths and the titles.
  EXPECT_EQ(p.dir.Read("wa/winamp.m3u"), "#EXTM3U\r\n#EXTINF:0,Tee Time\r\n" + t + "\r\n#EXTINF:0,You Too\r\n" + u + "\r\n");
  EXPECT_EQ(p.Send({"next"}), 0);
  EXPECT_EQ(Labels({"trackname", "trackpath"}, "You Too | " + u), "You Too | " + u);
  EXPECT_EQ(p.Stop(), 0);
}

// Playlist files that cannot be played as they stand, chosen while the
// play list plays: what the log says, and what plays after it.
struct BadListCase {
  const char* name;
  size_t row;        // the list shows Big, First, Garbage, Gone, Huge, Second, Third
  const char* file;  // as the row shows it
  const char* logged;  // the log line, the list file's path for "%s"; none
  bool leaves;       // the browser is left for the main menu
  size_t playing;    // the tone that plays (0 to 2)
  bool whole;        // the play list counts the big list's entries, else 3
};

class BadListSelectSystemTest : public SelectSystemTest, public ::testing::WithParamInterface<BadListCase> {};

TEST_P(BadListSelectSystemTest, IsReportedAndTheProgramGoesOn) {
  const BadListCase& c = GetParam();
  Prepare();
  const std::vector<std::string> tones = WriteTones(p);
  // The play list plays the three tones from the first.
  p.dir.Write("wa/winamp.m3u", tones[0] + "\r\n" + tones[1] + "\r\n" + tones[2] + "\r\n");
  std::string big;
  while (big.size() < (size_t{10} << 20)) big += tones[2] + "\r\n";
  p.dir.Write("music/big.m3u", big);
  // A line of control bytes, one of NUL bytes, a title line without its
  // comma, a file that is not there, and one good file.
  const char garbage[] = "\x01\x02\xFF\xFE zz\r\n\0\0\x7F\r\n#EXTINF:\r\nno/such.wav\r\n";
  p.dir.Write("music/garbage.m3u", std::string(garbage, sizeof garbage - 1) + tones[0] + "\r\n");
  const std::string gone = p.dir.Write("music/gone.m3u", tones[1] + "\r\n");
  const std::string huge = p.dir.Write("music/huge.m3u", tones[1] + "\r\n");
  std::filesystem::resize_file(huge, (size_t{16} << 20) + 1);
  Start();
  ASSERT_EQ(p.Send({"play"}), 0);
  const std::string before = "audio_browser.skin | " + tones[0] + " | PLAY | 3";
  ASSERT_EQ(Labels({"dwscreen", "trackpath", "status", "playlistcount"}, before), before) << p.LogText();

  TouchRow(c.row, c.file);
  // Gone since the browser listed it.
  std::filesystem::remove(gone);
  PressSelect();
  if (c.logged) {
    // The file as the row names it (a vanished one keeps the row's letter case).
    std::string line = c.logged;
    line.replace(line.find("%s"), 2, p.File("music/") + c.file);
    EXPECT_TRUE(WaitFor(
        [&] {
          const std::vector<std::string> log = p.Log();
          return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return text::IEquals(l, line); });
        },
        std::chrono::seconds(20)))
        << line << "\n" << p.LogText();
  }
  const std::string count = c.whole ? std::to_string(big.size() / (tones[2].size() + 2)) : "3";
  const std::string after =
      (c.leaves ? "menu.skin | " : "audio_browser.skin | ") + tones[c.playing] + " | PLAY | " + count;
  EXPECT_EQ(Labels({"dwscreen", "trackpath", "status", "playlistcount"}, after), after);
  EXPECT_EQ(p.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BadListSelectSystemTest,
    ::testing::Values(
        // Refused before the play list is touched: it plays on.
        BadListCase{"Vanished", 3, "Gone.m3u", "select: cannot read the playlist file %s", false, 0, false},
        BadListCase{"PastTheBound", 4, "Huge.m3u", "select: cannot read the playlist file %s", false, 0, false},
        // Lines that name no file are passed over, the good one plays.
        BadListCase{"Garbage", 2, "Garbage.m3u", "WARNING! PLAYER: 1 lines of %s hold a NUL byte, which no path holds: left out", true, 0, false},
        // Ten megabytes of lines play, and the program keeps answering.
        BadListCase{"TenMegabytes", 0, "Big.m3u", nullptr, true, 2, true}),
    [](const ::testing::TestParamInfo<BadListCase>& info) { return std::string(info.param.name); });

// A folder of 20,000 songs (links to one tone): "select" on the first builds
// the play list of all of them, and a SIGTERM sent once it runs ends the
// program at once (in far less time than the wait allowed), the play list
// whole.
TEST_F(SelectSystemTest, SelectInAFolderOfTwentyThousandSongsLeavesTheProgramAnsweringAStopSignal) {
  constexpr int kSongs = 20000;
  Prepare();
  const std::string tone = p.dir.Write("tone.wav", WavBytes(60000));
  std::filesystem::create_directories(p.File("music"));
  for (int i = 0; i < kSongs; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "music/Song %05d.wav", i);
    std::filesystem::create_hard_link(tone, p.File(name));
  }
  Start();
  ASSERT_EQ(p.Send({"select"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: select")) << p.LogText();
  ASSERT_TRUE(p.Signal(SIGTERM));
  EXPECT_EQ(p.WaitForExit(std::chrono::seconds(10)), 0) << "the program did not end";
  EXPECT_EQ(p.LogStarting("Shutdown: (7)").size(), 1u);
  const std::vector<std::string> paths = PlayListFilePaths();
  ASSERT_EQ(paths.size(), static_cast<size_t>(kSongs));
  EXPECT_EQ(paths.front(), p.File("music/Song 00000.wav"));
  EXPECT_EQ(paths.back(), p.File("music/Song 19999.wav"));
}

}  // namespace
}  // namespace dw::test
