// The shipped skin's radio screen in the real program, headless, with the
// simulated tuner: seeking shows each station's frequency and RDS texts, the
// number pad tunes, the presets menu adds, deletes and searches, a list row
// tunes, the switches light, the menu's Radio tile opens the screen, and a
// broken or missing stations file or tuner leaves a working screen.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kRadioTextRgb = 0xE6EAF0;
constexpr uint32_t kRadioAccentRgb = 0xF0A020;
constexpr uint32_t kRadioDimRgb = 0x8D97A5;
constexpr const char* kRadioScreen = "radio_player.skin";
constexpr const char* kPresetsMenu = "radio_menu_function.skin";
// Two stations: 87.9 MHz sends no RDS, 101.1 MHz sends its name and type.
constexpr const char* kTwoStations = "8790|80|1\r\n10110|90|1|D303|ALPHA FM|Alpha FM - the hits|10\r\n";

std::string RadioFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RadioStart {
  std::optional<std::string> stations = kTwoStations;  // radiosim.ini; none when empty optional
  std::string cache = " 8750 \r\n";                    // rcache.ini
  std::string device = "sim";
};

class ShippedRadioSystemTest : public ::testing::Test {
 protected:
  // The program on the shipped skin with the radio's settings, its main menu shown.
  void Start(const RadioStart& start = {}) {
    ShippedSkinSetup setup;
    setup.tones = false;
    PrepareShippedSkin(p, setup);
    std::ofstream(p.IniFile(), std::ios::binary | std::ios::app)
        << "radiomode=2\r\nradiodevice=" << start.device << "\r\n";
    std::filesystem::remove(p.ConfigFolder() + "/radiosim.ini");
    if (start.stations) std::ofstream(p.ConfigFolder() + "/radiosim.ini", std::ios::binary) << *start.stations;
    std::ofstream(Cache(), std::ios::binary) << start.cache;
    ProgramLauncher::Options options;
    options.skin.clear();
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  }

  void OpenRadio() {
    ASSERT_EQ(p.Send({std::string("load;") + kRadioScreen}), 0);
    ASSERT_TRUE(ShippedScreenShown(p, "radio")) << p.LogText();
  }

  std::string Cache() const { return p.CacheFolder() + "/rcache.ini"; }

  // A value code as a label shows it, once it reads wanted (else what it read last).
  std::string Value(const std::string& code, const std::string& wanted) {
    return p.WrittenWhen("writetofile;" + p.File("value.txt") + ";" + code, "value.txt", 1, wanted);
  }

  void Tap(const std::string& skinFile, const std::string& code) {
    ASSERT_TRUE(TapShippedItem(p, skinFile, code)) << skinFile << " " << code;
  }

  // The presets menu is centred over the screen: its items lie that far in.
  void TapMenu(const std::string& code) { ASSERT_TRUE(TapShippedMenuItem(p, kPresetsMenu, code)) << code; }

  // Types on the shipped text keyboard: a capital first letter, then small ones.
  void TypeOnTheKeyboard(const std::string& word) {
    for (size_t i = 0; i < word.size(); ++i) {
      if (std::isupper(static_cast<unsigned char>(word[i]))) Tap("osk.skin", "B_SHIFT");
      Tap("osk.skin", std::string("K_") + static_cast<char>(std::toupper(static_cast<unsigned char>(word[i]))));
    }
  }

  // Pixels of text colour in a label's rectangle of the radio screen.
  int TextPixels(const platform::Surface& frame, const std::string& label) {
    const std::optional<platform::Rect> r = ShippedSkinItem(kRadioScreen, label);
    return r ? PixelsNear(frame, *r, kRadioTextRgb, 40) : -1;
  }

  // The list's row n (from 1), as a finger taps it.
  void TapListRow(int n) {
    const platform::Rect list = *ShippedSkinItem(kRadioScreen, "S_PL");
    const std::string at = std::to_string(list.x + 60) + " " + std::to_string(list.y + 12 + (n - 1) * 32);
    ASSERT_EQ(p.Send({"--pace", "50", "--input", "down " + at, "--input", "up " + at}), 0);
  }

  // An indicator's state on the current screen, as the automation object reads it.
  std::string Indicator(const std::string& code) {
    std::string out;
    if (p.Send({"--sdk", "GetInd", code}, &out) != 0) return "dwsend failed";
    return out.substr(0, out.find('\n'));
  }

  bool CacheBecomes(const std::function<bool(const std::string&)>& check, std::chrono::seconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (check(RadioFileText(Cache()))) return true;
      std::this_thread::sleep_for(100ms);
    }
    return check(RadioFileText(Cache()));
  }

  ProgramLauncher p;
};

TEST_F(ShippedRadioSystemTest, SeekingShowsEachStationsFrequencyAndTexts) {
  Start();
  OpenRadio();
  Tap(kRadioScreen, "B_SEEKUP");
  EXPECT_EQ(Value("frequence", "87.90"), "87.90") << p.LogText();
  EXPECT_EQ(Value("rdsname", ""), "");
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return TextPixels(f, "L_FREQ") > 100; });
  ASSERT_TRUE(frame);
  EXPECT_GT(TextPixels(*frame, "L_FREQ"), 100);
  EXPECT_EQ(TextPixels(*frame, "L_RDSNAME"), 0) << "a station without RDS shows no name";

  Tap(kRadioScreen, "B_SEEKUP");
  EXPECT_EQ(Value("frequence", "101.10"), "101.10");
  // The name needs two passes of its groups.
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(Value("rdsname", "ALPHA FM"), "ALPHA FM") << p.LogText();
  EXPECT_EQ(Value("pty", "Pop music"), "Pop music");
  frame = p.FrameWhen([&](const platform::Surface& f) { return TextPixels(f, "L_RDSNAME") > 50; });
  ASSERT_TRUE(frame);
  EXPECT_GT(TextPixels(*frame, "L_RDSNAME"), 50);
  EXPECT_GT(PixelsNear(*frame, *ShippedSkinItem(kRadioScreen, "L_PTY"), kRadioAccentRgb, 40), 20);

  // Another program asking over the bus reads the same.
  std::string out;
  EXPECT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;frequence"}, &out), 0);
  EXPECT_EQ(out, "frequence||101.10\n");
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(ShippedRadioSystemTest, TuneOpensTheNumberPadAndItsEnterTunes) {
  Start();
  OpenRadio();
  Tap(kRadioScreen, "B_TUNE");
  ASSERT_TRUE(ShippedScreenShown(p, "numosk")) << p.LogText();
  for (const char* key : {"K_8", "K_7", "K_DOT", "K_9"}) Tap("numosk.skin", key);
  Tap("numosk.skin", "B_ENTER");
  EXPECT_EQ(Value("frequence", "87.90"), "87.90") << p.LogText();
  EXPECT_TRUE(ShippedScreenShown(p, "radio")) << "the number pad closed";
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(ShippedRadioSystemTest, ThePresetsMenuAddsDeletesAndSearches) {
  Start({.cache = " 8790 \r\n10110,Alpha,&H0000\r\n"});
  OpenRadio();
  Tap(kRadioScreen, "B_FUNCTION");
  ASSERT_TRUE(ShippedScreenShown(p, "radiomenu")) << p.LogText();

  // Add: the menu closes, the keyboard asks for the name.
  TapMenu("B_ADD");
  ASSERT_TRUE(ShippedScreenShown(p, "osk")) << p.LogText();
  TypeOnTheKeyboard("Home");
  Tap("osk.skin", "B_ENTER");
  // The new preset is the list's last row: a tap on the row below it chooses nothing else.
  TapListRow(2);
  EXPECT_EQ(Value("pltext", "2. 87.9 - Home"), "2. 87.9 - Home") << p.LogText();
  TapListRow(3);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Value("pltext", "2. 87.9 - Home"), "2. 87.9 - Home");
  EXPECT_TRUE(CacheBecomes([](const std::string& c) { return c.find("8790,Home,&H0000") != std::string::npos; }))
      << RadioFileText(Cache());
  EXPECT_TRUE(ShippedScreenShown(p, "radio"));

  // Delete: the preset chosen in the list goes.
  Tap(kRadioScreen, "B_FUNCTION");
  ASSERT_TRUE(ShippedScreenShown(p, "radiomenu")) << p.LogText();
  TapMenu("B_DELETE");
  EXPECT_TRUE(CacheBecomes([](const std::string& c) { return c.find("Home") == std::string::npos; }))
      << RadioFileText(Cache());
  EXPECT_TRUE(ShippedScreenShown(p, "radio"));

  // Search: the band to its top, every station found becomes a preset. The
  // station at 101.10 may have learned its code by then (on a slow machine
  // its data comes while the search stands on it); 87.90 sends none, so it
  // never holds one.
  Tap(kRadioScreen, "B_FUNCTION");
  ASSERT_TRUE(ShippedScreenShown(p, "radiomenu")) << p.LogText();
  TapMenu("B_SEARCH");
  EXPECT_TRUE(CacheBecomes(
      [](const std::string& c) {
        return c.find("8790,Preset 1,&H0000") != std::string::npos &&
               (c.find("10110,Preset 2,&H0000") != std::string::npos ||
                c.find("10110,Preset 2,&HD303") != std::string::npos);
      },
      60s))
      << RadioFileText(Cache());

  // Cancel closes the menu and changes nothing.
  Tap(kRadioScreen, "B_FUNCTION");
  ASSERT_TRUE(ShippedScreenShown(p, "radiomenu")) << p.LogText();
  const std::string before = RadioFileText(Cache());
  TapMenu("B_CANCEL");
  EXPECT_TRUE(ShippedScreenShown(p, "radio"));
  EXPECT_EQ(RadioFileText(Cache()), before);
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(ShippedRadioSystemTest, ARowTunesThePresetButtonsStepAndTheSwitchesLight) {
  Start({.cache = " 10110 \r\n10110,Alpha,&H0000\r\n8790,Home,&H0000\r\n"});
  // The menu's Radio tile (the second of the top row) opens the sources
  // menu, whose FM/AM tile opens the radio.
  Tap("menu.skin", "B_RADIO");
  ASSERT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", "B_FMAM"));
  ASSERT_TRUE(ShippedScreenShown(p, "radio")) << p.LogText();
  EXPECT_EQ(Value("frequence", "101.10"), "101.10");
  EXPECT_EQ(Value("station", "Alpha"), "Alpha");
  EXPECT_EQ(Value("preset", "1"), "1");

  TapListRow(2);
  EXPECT_EQ(Value("frequence", "87.90"), "87.90") << p.LogText();
  EXPECT_EQ(Value("station", "Home"), "Home");
  Tap(kRadioScreen, "B_PRESETDOWN");
  EXPECT_EQ(Value("frequence", "101.10"), "101.10");
  Tap(kRadioScreen, "B_PRESETUP");
  EXPECT_EQ(Value("frequence", "87.90"), "87.90");

  // Each switch: its indicator turns on, its button lights up (an amber
  // edge) and its words change from "Off" to "On" (fewer text pixels).
  struct Switch {
    const char* button;
    const char* words;
    const char* code;
  };
  for (const Switch s : {Switch{"B_TA", "L_TASTATE", "ta"}, Switch{"B_AF", "L_AFSTATE", "af"},
                         Switch{"B_PRESETMODE", "L_PRESETMODESTATE", "presetmode"}}) {
    SCOPED_TRACE(s.code);
    const platform::Rect r = *ShippedSkinItem(kRadioScreen, s.button);
    const platform::Rect words = *ShippedSkinItem(kRadioScreen, s.words);
    const platform::Rect edge{r.x + 20, r.y + 1, r.w - 40, 3};
    EXPECT_EQ(Indicator(s.code), "False");
    auto frame = p.Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(PixelsNear(*frame, edge, kRadioAccentRgb), 0);
    const int offWords = PixelsNear(*frame, words, kRadioDimRgb, 30);
    Tap(kRadioScreen, s.button);
    EXPECT_EQ(Indicator(s.code), "True");
    frame = p.FrameWhen([&](const platform::Surface& f) {
      return PixelsNear(f, edge, kRadioAccentRgb) > edge.w && PixelsNear(f, words, kRadioDimRgb, 30) != offWords;
    });
    ASSERT_TRUE(frame);
    EXPECT_GT(PixelsNear(*frame, edge, kRadioAccentRgb), edge.w);
    const int onWords = PixelsNear(*frame, words, kRadioDimRgb, 30);
    EXPECT_GT(onWords, 10);
    EXPECT_LT(onWords, offWords);
  }
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(ShippedRadioSystemTest, BadStationsFilesAndAMissingTunerLeaveAWorkingScreen) {
  struct Case {
    const char* name;
    RadioStart start;
    const char* frequencyAfterSeek;  // "" when the seek finds nothing
  };
  const Case cases[] = {
      {"no stations file: the built-in stations", {.stations = std::nullopt}, "87.90"},
      {"an empty stations file", {.stations = ""}, ""},
      {"a stations file of garbage", {.stations = std::string("\x01\xff|||\r\nnot|a|station\r\n" + std::string(3000, 'x'))}, ""},
      {"a tuner that is not there", {.device = "/nonexistent/radio9"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.start);
    OpenRadio();
    const std::string before = Value("frequence", "87.50");
    for (const char* button : {"B_SEEKUP", "B_FINEUP", "B_FINEDOWN", "B_SEEKDOWN", "B_SCAN", "B_SCAN", "B_TA", "B_TA"})
      Tap(kRadioScreen, button);
    if (*c.frequencyAfterSeek) {
      Tap(kRadioScreen, "B_SEEKUP");
      EXPECT_EQ(Value("frequence", c.frequencyAfterSeek), c.frequencyAfterSeek);
    }
    EXPECT_TRUE(ShippedScreenShown(p, "radio")) << p.LogText();
    for (const std::string& line : p.LogStarting("ERROR: "))
      EXPECT_EQ(line.find(".skin"), std::string::npos) << line;
    EXPECT_EQ(p.Stop(), 0) << before;
  }
}

}  // namespace
}  // namespace dw::test
