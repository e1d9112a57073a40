// The shipped skin's satellite screens in the real program, headless, with
// the simulated XM and Sirius receivers: the menu's Radio tile and the More
// screen's Satellite radio tile open the sources menu, its tiles the XM and
// Sirius screens, and the sources menu's Close goes back to the screen it
// was opened from; the tuned channel's texts, the channel list, the signal
// meters, the mute lamp and the antenna's two lines show; the Lists button
// names the list shown; the favourites menu names the lists; with the first
// dw.ini one tap on a row tunes its channel. Without a receiver the device check keeps the menu,
// and the skin test setting lists one made-up channel with every button
// harmless.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/Processes.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

constexpr uint32_t kSatTextRgb = 0xE6EAF0;
constexpr uint32_t kSatAccentRgb = 0xF0A020;
constexpr uint32_t kSatDimRgb = 0x8D97A5;
constexpr uint32_t kSatSelectedRgb = 0xFFD27A;
constexpr const char* kBothReceivers = "xmport=1\r\nxmsimulated=true\r\nxmdebug=true\r\n"
                                       "srport=2\r\nsrsimulated=true\r\nsrdebug=true\r\n";

// The lines of the first dw.ini (scripts/first-settings) that begin with
// prefix; "" when the script fails.
std::string FirstSettingsLines(const std::string& prefix) {
  TempDir dir;
  const pid_t pid = Spawn({"/bin/bash", std::string(DW_SOURCE_DIR) + "/scripts/first-settings", DW_SOURCE_DIR},
                          {"HOME=" + dir / "home", "PATH=/usr/bin:/bin"}, dir / "dw.ini");
  if (pid <= 0 || WaitExit(pid, std::chrono::seconds(20)) != 0) return {};
  std::ifstream in(dir / "dw.ini", std::ios::binary);
  std::string lines, line;
  while (std::getline(in, line))
    if (line.starts_with(prefix)) lines += line + "\n";
  return lines;
}

class ShippedSatelliteSystemTest : public ::testing::Test {
 protected:
  // The program on the shipped skin with these dw.ini lines, its main menu shown.
  // favourites: xmfavs.ini when not empty.
  void Start(const std::string& settings, const std::string& favourites = "") {
    PrepareShippedSkin(p, {.tones = false});
    std::ofstream(p.IniFile(), std::ios::binary | std::ios::app) << settings;
    if (!favourites.empty()) std::ofstream(FavouritesFile(), std::ios::binary) << favourites;
    ProgramLauncher::Options options;
    options.skin.clear();
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  }

  // A value code as a label shows it, once it reads wanted (else what it
  // read last).
  std::string Value(const std::string& code, const std::string& wanted) {
    return p.WrittenWhen("writetofile;" + p.File("sat-value.txt") + ";" + code, "sat-value.txt", 1, wanted);
  }

  // The channel list's first row, as "pltext" reads it once selected.
  std::string FirstRow(const std::string& wanted) {
    return p.WrittenWhen("setlist;1||writetofile;" + p.File("sat-row.txt") + ";pltext", "sat-row.txt", 1, wanted);
  }

  // Whether row n of the channel list comes to begin with prefix (the
  // song after it changes every 20 s).
  bool RowBegins(int n, const std::string& prefix) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string row;
    do {
      row = p.WrittenWhen("setlist;" + std::to_string(n) + "||writetofile;" + p.File("sat-row.txt") + ";pltext",
                          "sat-row.txt", 1, prefix);
      if (row.starts_with(prefix)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    ADD_FAILURE() << "row " << n << " reads \"" << row << "\"";
    return false;
  }

  // The line-up is in: sorted, its last row is channel 30.
  bool LineUpIsIn() { return RowBegins(30, "030.Channel 30 / "); }

  std::string FavouritesFile() const { return p.ConfigFolder() + "/xmfavs.ini"; }

  // Runs after everything sent before it: the program is alive and done with it.
  bool Answers(int n) {
    const std::string mark = "setvar;satprobe;" + std::to_string(n);
    return p.Send({mark}) == 0 && p.WaitForLog("Executing: " + mark);
  }

  platform::Rect Item(const std::string& skinFile, const std::string& code) {
    const auto r = ShippedSkinItem(skinFile, code);
    EXPECT_TRUE(r) << skinFile << " " << code;
    return r.value_or(platform::Rect{0, 0, 1, 1});
  }

  // The menu's Radio tile, then a tile of the sources menu.
  void OpenFromTheRadioTile(const std::string& tile) {
    ASSERT_TRUE(TapShippedItem(p, "menu.skin", "B_RADIO"));
    ASSERT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
    ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", tile)) << tile;
  }

  ProgramLauncher p;
};

// The runs of pixel rows of r that hold text-coloured pixels: one per line of text.
int TextLines(const platform::Surface& frame, platform::Rect r, uint32_t rgb) {
  int lines = 0;
  bool inLine = false;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const bool text = PixelsNear(frame, platform::Rect{r.x, y, r.w, 1}, rgb, 40) > 0;
    if (text && !inLine) ++lines;
    inLine = text;
  }
  return lines;
}

// The amber pixels along the middle of a meter's track: its fill.
int MeterFill(const platform::Surface& frame, platform::Rect track) {
  return PixelsNear(frame, platform::Rect{track.x, track.y + track.h / 2, track.w, 1}, kSatAccentRgb);
}

// The amber top edge of a button that lights up while its indicator is on.
int LitEdge(const platform::Surface& frame, platform::Rect button) {
  return PixelsNear(frame, platform::Rect{button.x + 20, button.y + 1, button.w - 40, 3}, kSatAccentRgb);
}

TEST_F(ShippedSatelliteSystemTest, TheRadioTileOpensXmWhichShowsTheTunedChannelItsListSignalAndMute) {
  Start(kBothReceivers);
  OpenFromTheRadioTile("B_XM");
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  ASSERT_TRUE(p.WaitForLog("XM---> XMActive: Tune to...1")) << p.LogText();
  ASSERT_TRUE(LineUpIsIn()) << p.LogText();

  ASSERT_EQ(p.Send({"xmchan;12"}), 0);
  ASSERT_TRUE(p.WaitForLog("XM---> Radio channel active = 12")) << p.LogText();
  // The Lists button names the whole line-up under its caption.
  EXPECT_EQ(Value("xmlistname", "All channels"), "All channels");
  const platform::Rect lists = Item("xm.skin", "L_FAV");
  auto named = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, lists, kSatAccentRgb, 40) > 20; });
  ASSERT_TRUE(named);
  EXPECT_GT(PixelsNear(*named, lists, kSatAccentRgb, 40), 20) << "text under the Lists caption";
  std::string heard;
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2",
                    "request;Probe;xmstation||request;Probe;xmgenre||request;Probe;tracknumber"},
                   &heard),
            0);
  EXPECT_EQ(heard, "xmstation||Channel 12\nxmgenre||News\ntracknumber||12\n");

  // The screen: the list's rows, the number and name of the channel, the
  // meters filled to the simulated levels (satellite 3 of 3, terrestrial 2).
  ASSERT_EQ(Value("xmsigter", "2"), "2");
  const platform::Rect list = Item("xm.skin", "S_PL");
  const platform::Rect channel = Item("xm.skin", "L_CHANNEL");
  const platform::Rect sat = Item("xm.skin", "S_SATSIGNAL"), ter = Item("xm.skin", "S_TERSIGNAL");
  auto shown = [&](const platform::Surface& f) {
    return ShownShippedScreen(f) == "xm" && TextLines(f, list, kSatTextRgb) >= 6 &&
           PixelsNear(f, channel, kSatTextRgb, 40) > 40 && MeterFill(f, sat) > sat.w - 12 &&
           MeterFill(f, ter) > 0;
  };
  auto frame = p.FrameWhen(shown);
  ASSERT_TRUE(frame && shown(*frame)) << p.LogText();
  EXPECT_GE(TextLines(*frame, list, kSatTextRgb), 6);
  EXPECT_NEAR(MeterFill(*frame, ter), ter.w * 2 / 3, 8) << "two thirds of the track";

  // The mute lamp follows the receiver's mute.
  const platform::Rect mute = Item("xm.skin", "B_MUTE");
  EXPECT_EQ(LitEdge(*frame, mute), 0);
  ASSERT_EQ(p.Send({"xmmute;true"}), 0);
  frame = p.FrameWhen([&](const platform::Surface& f) { return LitEdge(f, mute) > 0; });
  ASSERT_TRUE(frame);
  EXPECT_GT(LitEdge(*frame, mute), 0) << "lit while muted";
  ASSERT_EQ(p.Send({"xmmute;false"}), 0);
  frame = p.FrameWhen([&](const platform::Surface& f) { return LitEdge(f, mute) == 0; });
  ASSERT_TRUE(frame);
  EXPECT_EQ(LitEdge(*frame, mute), 0) << "dark again";
  // A touch on the lamp toggles the mute.
  ASSERT_TRUE(TapShippedItem(p, "xm.skin", "B_MUTE"));
  EXPECT_TRUE(p.WaitForLog("XM---> XMMute: .MuteOn")) << p.LogText();

  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.LogStarting("WARNING! "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(ShippedSatelliteSystemTest, TheSourcesButtonAndTheMoreTileOpenSiriusWithTheAntennaOnTwoLines) {
  Start(kBothReceivers);
  // The More screen's Satellite radio tile opens the same sources menu.
  ASSERT_TRUE(TapShippedItem(p, "menu.skin", "B_MORE"));
  ASSERT_TRUE(ShippedScreenShown(p, "more")) << p.LogText();
  ASSERT_TRUE(TapShippedItem(p, "more.skin", "B_SATELLITE"));
  ASSERT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", "B_XM"));
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  // Sources and its Close come back to XM; XM's Back to More.
  ASSERT_TRUE(TapShippedItem(p, "xm.skin", "B_SOURCES"));
  ASSERT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", "B_CLOSE"));
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  ASSERT_TRUE(TapShippedItem(p, "xm.skin", "B_BACK"));
  ASSERT_TRUE(ShippedScreenShown(p, "more")) << p.LogText();
  ASSERT_TRUE(TapShippedItem(p, "more.skin", "B_SATELLITE"));
  ASSERT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", "B_XM"));
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  // The XM screen's Sources button, then Sirius.
  ASSERT_TRUE(TapShippedItem(p, "xm.skin", "B_SOURCES"));
  ASSERT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", "B_SIRIUS"));
  ASSERT_TRUE(ShippedScreenShown(p, "sirius")) << p.LogText();
  ASSERT_TRUE(p.WaitForLog("SR---> SRActive: Tune to...1")) << p.LogText();

  // Two lines: a file line holds each of CR and LF as a blank.
  EXPECT_EQ(Value("srantenna", "Antenna Connected  Signal Acquired"), "Antenna Connected  Signal Acquired");
  EXPECT_EQ(Value("srstation", "Channel 1"), "Channel 1");
  const platform::Rect antenna = Item("sirius.skin", "L_ANTENNA");
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return TextLines(f, antenna, kSatDimRgb) == 2; });
  ASSERT_TRUE(frame);
  EXPECT_EQ(TextLines(*frame, antenna, kSatDimRgb), 2) << "one line each";
  EXPECT_EQ(ShownShippedScreen(*frame), "sirius");
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(ShippedSatelliteSystemTest, AddWithTheWholeLineUpOffersTheListsByNameAndAddsTheChosenChannel) {
  // Two lists, none selected: the whole line-up shows.
  Start(kBothReceivers, "0\r\nRock,005\r\nTalk\r\n");
  OpenFromTheRadioTile("B_XM");
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  ASSERT_TRUE(LineUpIsIn()) << p.LogText();
  ASSERT_EQ(p.Send({"xmchan;12"}), 0);
  ASSERT_TRUE(p.WaitForLog("XM---> Radio channel active = 12")) << p.LogText();
  EXPECT_EQ(Value("xmfav", ""), "") << "no list selected";

  // Add: the lists menu names the lists; the first row is Rock.
  ASSERT_TRUE(TapShippedItem(p, "xm.skin", "B_ADD"));
  ASSERT_TRUE(ShippedScreenShown(p, "satlists")) << p.LogText();
  const platform::Rect list = Item("xmfavlist.skin", "S_DL");
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return TextLines(f, list, kSatTextRgb) == 2; });
  ASSERT_TRUE(frame);
  EXPECT_EQ(TextLines(*frame, list, kSatTextRgb), 2) << "two names";
  const std::string row = std::to_string(list.x + 100) + " " + std::to_string(list.y + 8);
  ASSERT_EQ(p.Send({"--pace", "50", "--input", "down " + row, "--input", "up " + row}), 0);
  ASSERT_EQ(Value("dltext", "Rock"), "Rock");
  // Add here: the tuned channel, selected on the XM screen, joins Rock.
  ASSERT_TRUE(TapShippedItem(p, "xmfavlist.skin", "B_SELECT"));
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  ASSERT_EQ(p.Send({"xmfav;1"}), 0);
  EXPECT_EQ(Value("xmfav", "Rock"), "Rock");
  EXPECT_EQ(Value("xmlistname", "Rock"), "Rock") << "the Lists button names the list";
  EXPECT_EQ(FirstRow("005.Channel 5 / Artist 5-1 / Song 5-1").substr(0, 4), "005.");
  EXPECT_EQ(p.Stop(), 0);
  std::ifstream saved(FavouritesFile(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_EQ(text, "1\r\nRock,005,012\r\nTalk\r\n");
}

TEST_F(ShippedSatelliteSystemTest, WithTheFirstSettingsASingleTapOnARowTunesItsChannel) {
  const std::string taps = FirstSettingsLines("singleclick");
  EXPECT_NE(taps.find("singleclickxm=true"), std::string::npos) << taps;
  Start(std::string(kBothReceivers) + taps);
  OpenFromTheRadioTile("B_XM");
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  ASSERT_TRUE(p.WaitForLog("XM---> XMActive: Tune to...1")) << p.LogText();
  ASSERT_TRUE(LineUpIsIn()) << p.LogText();
  // The first row selected: the list shows from its top.
  ASSERT_TRUE(RowBegins(1, "001.")) << p.LogText();
  ASSERT_TRUE(Answers(1)) << p.LogText();
  // One tap on row 5, channel 5.
  const platform::Rect list = Item("xm.skin", "S_PL");
  const std::string at = std::to_string(list.x + 60) + " " + std::to_string(list.y + 12 + 4 * 32);
  ASSERT_EQ(p.Send({"--pace", "50", "--input", "down " + at, "--input", "up " + at}), 0);
  EXPECT_TRUE(p.WaitForLog("XM---> Radio channel active = 5")) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(ShippedSatelliteSystemTest, WithoutAReceiverTheDeviceCheckKeepsTheSourcesMenu) {
  Start("");
  OpenFromTheRadioTile("B_XM");
  ASSERT_TRUE(p.WaitForLog("Executing: xm")) << p.LogText();
  // The check's screen waits for a touch; then the sources menu is still there.
  auto frame = p.FrameWhen([](const platform::Surface& f) { return ShownShippedScreen(f) != "sources"; });
  ASSERT_TRUE(frame);
  EXPECT_NE(ShownShippedScreen(*frame), "xm");
  ASSERT_EQ(p.Send({"--pace", "50", "--input", "down 400 240", "--input", "up 400 240"}), 0);
  EXPECT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  EXPECT_EQ(p.LogStarting("Executing: load;xm.skin"), std::vector<std::string>{});
  // The word is known: its check said why, and no invalid command follows.
  ASSERT_TRUE(Answers(1)) << p.LogText();
  EXPECT_EQ(p.LogStarting("Command not executed"), std::vector<std::string>{});
  EXPECT_EQ(p.LogText().find("ONCOMMANDINVALID"), std::string::npos) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(ShippedSatelliteSystemTest, TheSkinTestSettingListsOneChannelAndEveryButtonIsHarmless) {
  Start("xmport=-1\r\n");
  OpenFromTheRadioTile("B_XM");
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  EXPECT_EQ(FirstRow("0. SKIN TEST"), "0. SKIN TEST");
  // Every button but the ways out; what one opens (a keyboard or the lists)
  // is closed again as a user closes it.
  int n = 0;
  for (const char* button : {"B_TUNE", "B_RECALL", "B_NEWLIST", "B_DELLIST", "B_PREV", "B_MUTE", "B_NEXT", "B_FAV",
                             "B_ADD", "B_REMOVE"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(TapShippedItem(p, "xm.skin", button));
    ASSERT_TRUE(Answers(++n)) << p.LogText();
    const auto frame = p.Frame();
    ASSERT_TRUE(frame);
    const std::string shown = ShownShippedScreen(*frame);
    if (shown == "osk" || shown == "numosk") ASSERT_EQ(p.Send({"cancel"}), 0);
    if (shown == "satlists") ASSERT_EQ(p.Send({"exit"}), 0);
    ASSERT_TRUE(Answers(++n)) << p.LogText();
    ASSERT_TRUE(ShippedScreenShown(p, "xm")) << shown << "\n" << p.LogText();
  }
  // Sources, then its Close: back to the XM screen it was opened from
  // (the sources menu that opened XM is no way back), and XM takes the
  // touches: its Sources button opens the menu again.
  ASSERT_TRUE(TapShippedItem(p, "xm.skin", "B_SOURCES"));
  ASSERT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", "B_CLOSE"));
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  ASSERT_TRUE(TapShippedItem(p, "xm.skin", "B_SOURCES"));
  ASSERT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", "B_CLOSE"));
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  // XM's own Back goes to the main menu, which takes the touches: Radio
  // opens the sources menu over it. (The main menu once stayed behind the
  // XM screen, which then showed without taking a touch.)
  ASSERT_TRUE(TapShippedItem(p, "xm.skin", "B_BACK"));
  ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  ASSERT_TRUE(TapShippedItem(p, "menu.skin", "B_RADIO"));
  EXPECT_TRUE(ShippedScreenShown(p, "sources")) << p.LogText();
  // XM again, and its Home button.
  ASSERT_TRUE(TapShippedMenuItem(p, "sources.skin", "B_XM"));
  ASSERT_TRUE(ShippedScreenShown(p, "xm")) << p.LogText();
  ASSERT_TRUE(TapShippedItem(p, "xm.skin", "B_HOME"));
  EXPECT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.LogStarting("WARNING! "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
