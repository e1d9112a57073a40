// What a newcomer meets on the shipped skin with the first dw.ini
// (scripts/first-settings), in the real program, headless, driven by
// touches and keys: the bottom bar names the station, not the paused song's
// artist, and a satellite channel's artist once; the bar shows the player's
// state; the Music and Playlist screens lead to the browser; leaving a
// film gives the music back; Esc on
// the main menu asks before the program closes; the web screen without a
// browser says which setting names one and the log says so once; names show
// as they are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildState.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedScreenTour.h"
#include "support/ShippedSkin.h"
#include "support/VideoFiles.h"

namespace dw::test::shipped_first_run {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTwoStations = "8790|80|1\r\n10110|90|1|D303|ALPHA FM|Alpha FM - the hits|10\r\n";
constexpr const char* kSatellites = "xmport=1\r\nxmsimulated=true\r\nsrport=2\r\nsrsimulated=true\r\n";

class ShippedFirstRunSystemTest : public ::testing::Test {
 protected:
  // The shipped skin with the first dw.ini's lines for keys, and more lines.
  void Start(ShippedSkinSetup setup, const std::vector<std::string>& keys, const std::string& more = "") {
    for (const std::string& key : keys) {
      const std::string line = FirstSettingsLine(key);
      EXPECT_FALSE(line.empty()) << "the first dw.ini sets no " << key;
      setup.ini += line;
    }
    setup.ini += more;
    PrepareShippedSkin(p, setup);
    ProgramLauncher::Options options;
    options.skin.clear();
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  }

  // A label code's text as the program resolves it, once it reads wanted
  // (asked for at most 20 s); else what it read last.
  std::string Info(const std::string& code, const std::string& wanted) {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + 20s;
    do {
      out.clear();
      if (p.Send({"--sdk", "GetInfo", code}, &out) != 0) return "dwsend failed";
      while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
      if (out == wanted) break;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < end);
    return out;
  }

  // A label code's text now.
  std::string Now(const std::string& code) {
    std::string out;
    if (p.Send({"--sdk", "GetInfo", code}, &out) != 0) return "dwsend failed";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  // What the shipped bottom bar's title label reads.
  std::string Bar(const std::string& wanted) { return Info(ShippedLabelCode("bottom_bar.inc", "L_NOWPLAYING"), wanted); }

  void Tap(const std::string& skinFile, const std::string& code) {
    ASSERT_TRUE(TapShippedItem(p, skinFile, code)) << skinFile << " " << code;
  }
  void Key(int code) {
    ASSERT_EQ(p.Send({"--pace", "50", "--input", "keydown " + std::to_string(code), "--input",
                      "keyup " + std::to_string(code)}),
              0);
  }

  ProgramLauncher p;
};

// After a song, the FM/AM radio: the bar names the station alone; on XM
// the channel's artist shows once.
TEST_F(ShippedFirstRunSystemTest, TheBottomBarNamesTheStationNotThePausedSongsArtist) {
  // The program folder holds the settings, the stations and the tuned frequency.
  std::ofstream(p.File("radiosim.ini"), std::ios::binary) << kTwoStations;
  std::ofstream(p.File("rcache.ini"), std::ios::binary) << " 8750 \r\n";
  Start({.play = true}, {}, std::string("radiomode=2\r\nradiodevice=sim\r\n") + kSatellites);
  EXPECT_EQ(Info("status", "PLAY"), "PLAY") << p.LogText();
  EXPECT_EQ(Bar("First – The Testers"), "First – The Testers");

  Tap("menu.skin", "B_RADIO");
  ASSERT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", "B_FMAM"));
  ASSERT_TRUE(ShippedScreenShown(p, "radio")) << p.LogText();
  Tap("radio_player.skin", "B_SEEKUP");
  EXPECT_EQ(Info("frequence", "87.90"), "87.90") << p.LogText();
  EXPECT_EQ(Info("tagartist", "The Testers"), "The Testers") << "the paused song's artist is still the tag";
  EXPECT_EQ(Bar("87.9"), "87.9");

  Tap("radio_player.skin", "B_HOME");
  ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  Tap("menu.skin", "B_RADIO");
  ASSERT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", "B_XM"));
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  // The channel's song changes every 20 s: the artist and the bar are read
  // together until both name the same song.
  std::string artist, bar;
  ASSERT_TRUE(WaitFor(
      [&] {
        artist = Now("tagartist");
        bar = Bar(Now("trackname"));
        return !artist.empty() && bar.find(artist) != std::string::npos && Now("tagartist") == artist;
      },
      30s))
      << bar << " / " << artist;
  EXPECT_EQ(bar.find(artist), bar.rfind(artist)) << bar << ": the artist shows once";
  EXPECT_EQ(p.Stop(), 0);
}

// The bar's play state: PLAY while a song plays, STOP once it stops, and
// STOP for a song that cannot play (no audio output).
TEST_F(ShippedFirstRunSystemTest, TheBottomBarShowsThePlayersState) {
  const std::optional<platform::Rect> state = ShippedSkinItem("bottom_bar.inc", "I_PLAYSTATE");
  ASSERT_TRUE(state) << "the bar has no play state";
  const std::vector<std::string> bar = ShippedSkinLines("bottom_bar.inc");
  EXPECT_NE(std::find(bar.begin(), bar.end(),
                      "I_PLAYSTATE," + std::to_string(state->x) + "," + std::to_string(state->y) + "," +
                          std::to_string(state->w) + "," + std::to_string(state->h) + ",\"status\""),
            bar.end());
  auto pixels = [&](const platform::Surface& f) {
    std::vector<uint32_t> out;
    for (int y = state->y; y < state->y + state->h; ++y)
      for (int x = state->x; x < state->x + state->w; ++x) out.push_back(f.Pixel(x, y) & 0xFFFFFFu);
    return out;
  };
  Start({.play = true}, {});
  EXPECT_EQ(Info("status", "PLAY"), "PLAY") << p.LogText();
  auto playing = p.FrameWhen([&](const platform::Surface& f) { return ShownShippedScreen(f) == "menu"; });
  ASSERT_TRUE(playing);
  ASSERT_EQ(p.Send({"stop"}), 0);
  EXPECT_EQ(Info("status", "STOP"), "STOP");
  const std::vector<uint32_t> played = pixels(*playing);
  auto stopped = p.FrameWhen([&](const platform::Surface& f) { return pixels(f) != played; });
  ASSERT_TRUE(stopped);
  EXPECT_NE(pixels(*stopped), played) << "the bar shows no change of state";
  const std::vector<uint32_t> stop = pixels(*stopped);
  EXPECT_EQ(p.Stop(), 0);

  // A second program whose audio output is not there: the song is chosen,
  // the bar reads STOP beside its title.
  ProgramLauncher q;
  ShippedSkinSetup setup{.play = true};
  setup.mpvConf = "ao=nosuchoutput\n";
  PrepareShippedSkin(q, setup);
  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(q.Start(options)) << q.LogText();
  ASSERT_TRUE(WaitFor([&] { return !q.LogStarting("ERROR: PLAYER: ").empty(); }, 20s)) << q.LogText();
  // The error screen names the missing output once; a touch closes it and
  // the bar is seen again.
  EXPECT_EQ(q.WrittenWhen("writetofile;labels.txt;status", "labels.txt", 1, "STOP"), "STOP");
  auto errorTitle = [](const platform::Surface& f) {  // its yellow title, found nowhere else
    for (int y = 0; y < f.Height(); ++y)
      for (int x = 0; x < f.Width(); ++x) {
        const uint32_t c = f.Pixel(x, y);
        if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) < 60) return true;
      }
    return false;
  };
  const auto shown = q.FrameWhen(errorTitle);
  ASSERT_TRUE(shown && errorTitle(*shown)) << "no error screen";
  ASSERT_EQ(q.Send({"--input", "down 400 240", "--input", "up 400 240"}), 0);
  auto failed = q.FrameWhen([&](const platform::Surface& f) { return pixels(f) == stop; });
  ASSERT_TRUE(failed);
  EXPECT_EQ(pixels(*failed), stop) << "the bar does not read STOP";
  EXPECT_EQ(q.Stop(), 0);
}

// Songs in the music folder and an empty list: Play on the Music screen
// plays nothing, and its line and its Browse button lead to the browser,
// which lists the music folder, where a song chosen plays; the Playlist
// screen leads to the browser too.
TEST_F(ShippedFirstRunSystemTest, AFirstPlayLeadsToTheBrowser) {
  Start({}, {"useid3", "showid3playlist"});
  Tap("menu.skin", "B_MUSIC");
  ASSERT_TRUE(ShippedScreenShown(p, "audio")) << p.LogText();
  const std::optional<platform::Rect> hint = ShippedSkinItem("audio_player.skin", "L_HINT");
  ASSERT_TRUE(hint) << "the Music screen says nothing of where music is chosen";
  EXPECT_NE(ShippedLabelCode("audio_player.skin", "L_HINT").find("Browse"), std::string::npos);
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, *hint, kShippedDimRgb, 30) > 50; });
  ASSERT_TRUE(frame);
  EXPECT_GT(PixelsNear(*frame, *hint, kShippedDimRgb, 30), 50) << "the line is not shown";
  Tap("audio_player.skin", "B_PLAY");
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Info("status", "STOP"), "STOP") << "an empty list plays nothing";

  Tap("audio_player.skin", "B_BROWSE");
  ASSERT_TRUE(ShippedScreenShown(p, "browser")) << p.LogText();
  EXPECT_EQ(Info("dlpath", p.File("music/")), p.File("music/"));
  // The rows: "..", the folder "Sub", then the three songs; a tap selects
  // the first song, Play plays it.
  const platform::Rect list = *ShippedSkinItem("audio_browser.skin", "S_DL");
  const std::string at = std::to_string(list.x + 200) + " " + std::to_string(list.y + 2 * 56 + 28);
  ASSERT_EQ(p.Send({"--pace", "50", "--input", "down " + at, "--input", "up " + at}), 0);
  EXPECT_EQ(Info("dltext", "01 First.mp3"), "01 First.mp3");
  Tap("audio_browser.skin", "B_SELECT");
  EXPECT_EQ(Info("status", "PLAY"), "PLAY") << p.LogText();

  // The Playlist screen, emptied: Browse leads to the browser.
  ASSERT_EQ(p.Send({"load;playlist.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "playlist")) << p.LogText();
  Tap("playlist.skin", "B_CLEAR");
  Tap("playlist.skin", "B_BROWSE");
  EXPECT_TRUE(ShippedScreenShown(p, "browser")) << p.LogText();
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// Music playing, the Video tile (the film plays, the music stops), Home
// half-way: the music plays again and is the source.
TEST_F(ShippedFirstRunSystemTest, LeavingAFilmGivesTheMusicBack) {
  const std::string films = p.File("films");
  std::filesystem::create_directories(films);
  ASSERT_FALSE(LavfiClip(films + "/Film.mp4", "testsrc2=s=320x180:r=10", 60, true).empty()) << "ffmpeg made no film";
  Start({.play = true}, {"resumemusic", "builtinvideo", "videofiles"},
        "videopath=" + films + "/\r\nvideohidetime=60\r\n");
  EXPECT_EQ(Info("status", "PLAY"), "PLAY") << p.LogText();
  EXPECT_EQ(Info("activesource", "Audio"), "Audio");

  Tap("menu.skin", "B_VIDEO");
  EXPECT_EQ(Info("activesource", "Video"), "Video") << p.LogText();
  EXPECT_EQ(Info("status", "PLAY"), "PLAY") << "the film plays";
  std::this_thread::sleep_for(3s);
  Tap("video_player.skin", "B_HOME");
  ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  EXPECT_EQ(Info("activesource", "Audio"), "Audio") << p.LogText();
  EXPECT_EQ(Info("status", "PLAY"), "PLAY") << p.LogText();
  EXPECT_EQ(Info("trackname", "First"), "First");
  EXPECT_EQ(p.Stop(), 0);
}

// Esc on the main menu shows the exit screen; Cancel or a second Esc goes
// back to the menu and the program runs on; Close ends it.
TEST_F(ShippedFirstRunSystemTest, OneEscDoesNotEndTheProgram) {
  Start({.tones = false}, {"exitmode"});
  Key(27);
  ASSERT_TRUE(ShippedScreenShown(p, "exitmenu")) << p.LogText();
  EXPECT_FALSE(p.Ended(1s)) << "one Esc closed the program";
  // The Cancel button's own command closes it the one way that never ends the program.
  ASSERT_TRUE(TapShippedMenuItem(p, "exit_menu.skin", "B_CANCEL"));
  ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  EXPECT_FALSE(p.Ended(1s));
  Key(27);
  ASSERT_TRUE(ShippedScreenShown(p, "exitmenu")) << p.LogText();
  // Esc on the exit screen is the cancel word with that screen current: it
  // steps back to the menu as from any other screen.
  Key(27);
  ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  EXPECT_FALSE(p.Ended(1s)) << "Esc on the exit screen closed the program";
  Key(27);
  ASSERT_TRUE(ShippedScreenShown(p, "exitmenu")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "exit_menu.skin", "B_CLOSE"));
  EXPECT_EQ(p.WaitForExit(30s), 0) << p.LogText();
  // Its buttons: no power-off, and a cancel that is none of the exit words.
  for (const std::string& line : ShippedSkinLines("exit_menu.skin")) {
    if (!line.starts_with("B_")) continue;
    for (const char* word : {"\"cancel\"", "\"esc\"", "\"exit\"", "poweroff", "reboot", "hibernate", "standby"})
      EXPECT_EQ(line.find(word), std::string::npos) << line;
  }
}

// More → Web without a browser program: the screen says which setting
// names one, and the log says it once however often a button is pressed.
TEST_F(ShippedFirstRunSystemTest, TheWebScreenSaysWhenNoBrowserIsSetUp) {
  Start({.tones = false}, {}, "browsertype=0\r\nbrowserpath=\r\n");
  Tap("menu.skin", "B_MORE");
  ASSERT_TRUE(ShippedScreenShown(p, "more")) << p.LogText();
  Tap("more.skin", "B_WEB");
  ASSERT_TRUE(ShippedScreenShown(p, "web")) << p.LogText();
  // The note's line under the caption, in the browser's rectangle.
  const platform::Rect note{8, 254, 616, 10};
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, note, kShippedDimRgb, 30) > 150; });
  ASSERT_TRUE(frame);
  EXPECT_GT(PixelsNear(*frame, note, kShippedDimRgb, 30), 150) << "no word on the missing browser";
  for (const char* button : {"B_WEBBACK", "B_WEBFORWARD", "B_WEBUP", "B_WEBDOWN"}) Tap("wbrowser.skin", button);
  Tap("wbrowser.skin", "B_HOME");
  ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  Tap("menu.skin", "B_MORE");
  ASSERT_TRUE(ShippedScreenShown(p, "more")) << p.LogText();
  Tap("more.skin", "B_WEB");
  ASSERT_TRUE(ShippedScreenShown(p, "web")) << p.LogText();
  const std::vector<std::string> said = p.LogStarting("WARNING! Browser: no web browser is set up");
  ASSERT_EQ(said.size(), 1u) << p.LogText();
  EXPECT_NE(said[0].find("browserpath"), std::string::npos) << said[0];
  EXPECT_EQ(p.Stop(), 0);
}

// A folder named in two letter cases shows as written in the browser.
TEST_F(ShippedFirstRunSystemTest, NamesShowAsWritten) {
  std::filesystem::create_directories(p.File("music/ABC abc"));
  Start({.tones = false}, {"noformat"});
  Tap("menu.skin", "B_BROWSE");
  ASSERT_TRUE(ShippedScreenShown(p, "browser")) << p.LogText();
  // The rows: "..", then the folders "ABC abc" and "Sub".
  const platform::Rect list = *ShippedSkinItem("audio_browser.skin", "S_DL");
  const std::string at = std::to_string(list.x + 200) + " " + std::to_string(list.y + 56 + 28);
  ASSERT_EQ(p.Send({"--pace", "50", "--input", "down " + at, "--input", "up " + at}), 0);
  EXPECT_EQ(Info("dltext", "ABC abc"), "ABC abc");
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test::shipped_first_run
