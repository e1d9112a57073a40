// The shipped skin in the real program, headless: every screen reached from
// the menu and left again, what the player shows while music plays, the
// browser with its jog wheel and its rows under the finger, the settings, a
// media key and bad input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/pictures/Picture.h"
#include "shell/Text.h"
#include "support/AlsaTestDevice.h"
#include "support/AudioFiles.h"
#include "support/ChildState.h"
#include "support/HeardSound.h"
#include "support/JpegFixtures.h"
#include "support/PluginFolder.h"
#include "support/ProgramLauncher.h"
#include "support/PhoneListRows.h"
#include "support/Processes.h"
#include "support/ShippedSkin.h"
#include "support/SkinTour.h"
#include "support/SocketPeer.h"

namespace dw::test {
namespace {

constexpr uint32_t kAccentRgb = 0xF0A020;
constexpr uint32_t kTextRgb = 0xE6EAF0;

// Places on the 800 x 480 design (the shipped skin is shown at that size).
constexpr platform::Rect kListRect{24, 116, 560, 280};
constexpr platform::Rect kTitle{256, 88, 448, 44};
constexpr platform::Rect kCover{24, 88, 216, 216};
constexpr platform::Rect kStatus{720, 88, 64, 64};
constexpr platform::Rect kBottomTitle{136, 420, 376, 48};
constexpr platform::Rect kSongTrack{256, 236, 528, 12};

class DefaultSkinSystemTest : public ::testing::Test {
 protected:
  // Starts the program on the shipped skin and waits for its main menu.
  void Start(const ShippedSkinSetup& setup = {}, const std::vector<std::string>& env = {}) {
    PrepareShippedSkin(p, setup);
    ProgramLauncher::Options options;
    options.skin.clear();
    options.env = env;
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(Shows("menu")) << p.LogText();
  }

  bool Shows(const std::string& screen) { return ShippedScreenShown(p, screen); }

  void Tap(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    ASSERT_EQ(p.Send({"--pace", "50", "--input", "down " + at, "--input", "up " + at}), 0);
  }

  // A value code as a label would show it now ("" when it cannot be read).
  std::string ReadValue(const std::string& code) {
    std::filesystem::remove(p.File("value.txt"));
    if (p.Send({"writetofile;" + p.File("value.txt") + ";" + code}) != 0) return {};
    if (!WaitFor([&] { return std::filesystem::exists(p.File("value.txt")); }, Patience())) return {};
    std::string value = p.dir.Read("value.txt");
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
  }

  // A value code as a label would show it, once it reads `wanted` (at most 20 s).
  bool ValueBecomes(const std::string& code, const std::string& wanted) {
    std::string last;
    const bool done = WaitFor(
        [&] {
          last = ReadValue(code);
          return last == wanted;
        },
        std::chrono::seconds(20));
    if (!done) ADD_FAILURE() << code << " reads \"" << last << "\", not \"" << wanted << "\"";
    return done;
  }

  void TapItem(const char* file, const char* code) { ASSERT_TRUE(TapShippedItem(p, file, code)) << code; }

  // Whether a log line starting so comes within 20 s.
  bool LogGets(const std::string& start) {
    return WaitFor([&] { return !p.LogStarting(start).empty(); }, std::chrono::seconds(20));
  }

  // From the dial pad: a new message, its recipient typed on the recipient's key pad.
  void StartAMessageTo(const std::string& number) {
    const std::pair<const char*, const char*> steps[] = {
        {"rozed.skin", "B_NEWSMS"}, {"smsoutdetails.skin", "B_RECIPIENT"}, {"smsnumber.skin", "B_KEYPAD"}};
    const char* shown[] = {"smsout", "smsnumber", "smsnumber2"};
    for (size_t i = 0; i < std::size(steps); ++i) {
      ASSERT_NO_FATAL_FAILURE(TapItem(steps[i].first, steps[i].second));
      ASSERT_TRUE(Shows(shown[i])) << p.LogText();
    }
    for (const char digit : number)
      ASSERT_NO_FATAL_FAILURE(TapItem("smsnumber2.skin", (std::string("K_") + digit).c_str()));
    ASSERT_NO_FATAL_FAILURE(TapItem("smsnumber2.skin", "B_USE"));
    ASSERT_TRUE(Shows("smsout")) << p.LogText();
  }

  // On the message editor: "Hi" written on the keyboard.
  void WriteHi() {
    ASSERT_NO_FATAL_FAILURE(TapItem("smsoutdetails.skin", "B_EDIT"));
    ASSERT_TRUE(Shows("osk")) << p.LogText();
    for (const char* key : {"B_SHIFT", "K_H", "K_I", "B_ENTER"}) ASSERT_NO_FATAL_FAILURE(TapItem("osk.skin", key));
    ASSERT_TRUE(Shows("smsout")) << p.LogText();
  }

  ProgramLauncher p;
};

TEST_F(DefaultSkinSystemTest, EveryScreenIsReachedFromTheMenuAndLeftByBackOrHome) {
  Start();
  // The logo over the menu's title bar.
  auto menu = p.Frame();
  ASSERT_TRUE(menu);
  EXPECT_EQ(PixelsNear(*menu, platform::Rect{24, 36, 1, 1}, kAccentRgb, 8), 1);
  struct Case {
    const char* screen;
    const char* shown;
  };
  const Case cases[] = {{"more.skin", "more"},           {"audio_player.skin", "audio"},   {"playlist.skin", "playlist"},
                        {"audio_browser.skin", "browser"}, {"radio_player.skin", "radio"},
                        {"settings.skin", "settings"},     {"skin_browser.skin", "skins"},
                        {"wbrowser.skin", "web"},          {"pluginmgr.skin", "plugins"},
                        {"navigation.skin", "nav"},
                        {"video_browser.skin", "vbrowser"}, {"tv.skin", "tv"},
                        {"xm.skin", "xm"},                  {"sirius.skin", "sirius"},
                        {"xmfavlist.skin", "satlists"},
                        {"rozed.skin", "phone"},           {"contacts.skin", "contacts"},
                        {"contactdetails.skin", "contact"}, {"calls.skin", "calls"},
                        {"sms.skin", "sms"},               {"smsindetails.skin", "smsin"},
                        {"smsoutdetails.skin", "smsout"},  {"smsnumber.skin", "smsnumber"},
                        {"smsnumber2.skin", "smsnumber2"}, {"call_in.skin", "callin"},
                        {"call_out.skin", "callout"}};
  bool back = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_EQ(p.Send({std::string("load;") + c.screen}), 0);
    ASSERT_TRUE(Shows(c.shown)) << p.LogText();
    // Back (one screen back) and Home (the main menu) by turns.
    if (back)
      Tap(60, 36);
    else
      Tap(740, 36);
    back = !back;
    ASSERT_TRUE(Shows("menu")) << p.LogText();
  }
  // The radio's presets menu comes up over the radio screen, centred, and
  // its Cancel closes it again.
  ASSERT_EQ(p.Send({"load;radio_player.skin"}), 0);
  ASSERT_TRUE(Shows("radio")) << p.LogText();
  ASSERT_EQ(p.Send({"function"}), 0);
  ASSERT_TRUE(Shows("radiomenu")) << p.LogText();
  const auto cancel = ShippedSkinItem("radio_menu_function.skin", "B_CANCEL");
  ASSERT_TRUE(cancel);
  Tap(200 + cancel->x + cancel->w / 2, 80 + cancel->y + cancel->h / 2);
  ASSERT_TRUE(Shows("radio")) << p.LogText();
  // The phone's menus come up over the dial pad, centred, and close again.
  ASSERT_EQ(p.Send({"load;rozed.skin"}), 0);
  ASSERT_TRUE(Shows("phone")) << p.LogText();
  for (const auto& [file, shown] : {std::pair{"choose_dial_number.skin", "choosedial"},
                                    std::pair{"choose_save_number.skin", "choosesave"},
                                    std::pair{"confirm.skin", "confirm"}}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(p.Send({std::string("menu;") + file}), 0);
    ASSERT_TRUE(Shows(shown)) << p.LogText();
    const auto close = ShippedSkinItem(file, "B_CANCEL");
    const auto size = platform::LoadPicture(ShippedSkinSource() + shown + "_off.png", platform::PictureMode::Alpha);
    ASSERT_TRUE(close && size.Ok());
    Tap((800 - size.picture.Width()) / 2 + close->x + close->w / 2,
        (480 - size.picture.Height()) / 2 + close->y + close->h / 2);
    ASSERT_TRUE(Shows("phone")) << p.LogText();
  }
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// The Phone tile opens the dial pad; a new message gets its recipient typed
// on the recipient's dial pad and its text on the keyboard, all by touches.
// Without a phone the message cannot go: the editor shows the "not sent"
// picture (a red disc at its lower right).
TEST_F(DefaultSkinSystemTest, ThePhoneTileLeadsToANewMessageWrittenByTouchesAlone) {
  Start();
  const auto tile = ShippedSkinItem("menu.skin", "B_PHONE");
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->x, ShippedSkinItem("menu.skin", "B_NAVIGATION")->x + 196);  // fourth in the top row
  EXPECT_EQ(tile->y, ShippedSkinItem("menu.skin", "B_MUSIC")->y);
  Tap(tile->x + tile->w / 2, tile->y + tile->h / 2);
  ASSERT_TRUE(Shows("phone")) << p.LogText();
  ASSERT_NO_FATAL_FAILURE(StartAMessageTo("0170111222"));
  EXPECT_TRUE(ValueBecomes("sms_number_rozed", "0170111222"));
  // No contact has the number: the number names the recipient.
  EXPECT_TRUE(ValueBecomes("sms_name_rozed", "0170111222"));
  ASSERT_NO_FATAL_FAILURE(WriteHi());
  TapItem("smsoutdetails.skin", "B_SEND");
  const auto status = ShippedSkinItem("smsoutdetails.skin", "I_SMSSTATUS");
  ASSERT_TRUE(status);
  // The top of the disc, above the cross in its middle.
  const platform::Rect disc{status->x + 42, status->y + 31, 4, 4};
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, disc, 0xE05040) == 16; });
  ASSERT_TRUE(frame);
  EXPECT_EQ(PixelsNear(*frame, disc, 0xE05040), 16) << p.LogText();
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// Keys typed on a keyboard (or sent as keys over the bus) go into the text
// box a screen shows with its focus border from the moment it shows, with
// no touch on the box first: the dial pad's number, the message editor's
// text and the on-screen keyboard's line, each reached by touches.
TEST_F(DefaultSkinSystemTest, KeysTypeIntoTheShownTextBoxWithoutATouchOnIt) {
  Start();
  // The first text box of the screen that takes the keys, as the dial
  // pad's "typed number" indicator reads it for the dialling.
  auto boxText = [&] {
    std::string out;
    p.Send({"--as", "Probe", "--wait", "1",
            "request;Probe;INDICATOR;inumber_manual_rozed||request;Probe;number_manual_rozed"},
           &out);
    const std::string key = "\nnumber_manual_rozed||";
    const size_t at = out.find(key);
    if (at == std::string::npos) return std::string();
    std::string text = out.substr(at + key.size());
    return text.substr(0, text.find('\n'));
  };
  auto typeKeys = [&](const std::string& keys) {
    for (const unsigned char c : keys) ASSERT_EQ(p.Send({"--input", "keypress " + std::to_string(c)}), 0);
  };

  TapItem("menu.skin", "B_PHONE");
  ASSERT_TRUE(Shows("phone")) << p.LogText();
  ASSERT_NO_FATAL_FAILURE(typeKeys("000"));
  std::string text;
  EXPECT_TRUE(WaitFor([&] { return (text = boxText()) == "000"; }, std::chrono::seconds(10)))
      << "the dial pad's box holds \"" << text << "\"";

  TapItem("rozed.skin", "B_NEWSMS");
  ASSERT_TRUE(Shows("smsout")) << p.LogText();
  ASSERT_NO_FATAL_FAILURE(typeKeys("Hi"));
  EXPECT_TRUE(WaitFor([&] { return (text = boxText()) == "Hi"; }, std::chrono::seconds(10)))
      << "the message editor's box holds \"" << text << "\"";

  // The keyboard opens on the message's text; Enter brings its line back.
  TapItem("smsoutdetails.skin", "B_EDIT");
  ASSERT_TRUE(Shows("osk")) << p.LogText();
  ASSERT_NO_FATAL_FAILURE(typeKeys("!"));
  TapItem("osk.skin", "B_ENTER");
  ASSERT_TRUE(Shows("smsout")) << p.LogText();
  EXPECT_TRUE(WaitFor([&] { return (text = boxText()) == "Hi!"; }, std::chrono::seconds(10)))
      << "the keyboard's line was \"" << text << "\"";
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// A phone program for the shipped skin: dwphone under a name of this run's
// own, on a port of its own, playing script, or acting as a phone without
// one; its log is "phone.log".
std::vector<std::string> ScriptedPhone(ProgramLauncher& p, ShippedSkinSetup& setup, const std::string& script) {
  const std::string name = "dwphone-skin-" + std::to_string(::getpid());
  std::error_code ec;
  std::filesystem::create_hard_link(std::string(DW_BINARY_DIR) + "/dwphone", p.File(name), ec);
  if (ec) std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dwphone", p.File(name));
  std::filesystem::create_directories(p.File("lists"));
  setup.ini += "phocopath=" + p.File(name) + "\r\nphonelistspath=" + p.File("lists") + "/\r\n";
  std::vector<std::string> env = {"DW_PHONE_PORT=" + std::to_string(ClosedLoopbackPort()),
                                  "DWPHONE_LOG=" + p.File("phone.log")};
  if (!script.empty()) env.push_back("DWPHONE_SCRIPT=" + p.dir.Write("phone.script", script));
  return env;
}

// Runs dwphone's control option (--ring, --sms) as a user of the program's
// session does; its exit status.
int SimulatedPhoneControl(ProgramLauncher& p, const std::vector<std::string>& args) {
  std::vector<std::string> a = {std::string(DW_BINARY_DIR) + "/dwphone"};
  a.insert(a.end(), args.begin(), args.end());
  return WaitExit(Spawn(a, p.Environment(), "", p.File("control.err")), std::chrono::seconds(20));
}

// Whether the phone's log holds text within 20 s.
bool PhoneLogHolds(ProgramLauncher& p, const std::string& text) {
  return WaitFor([&] { return p.dir.Read("phone.log").find(text) != std::string::npos; }, std::chrono::seconds(20));
}

// The shipped skin on the simulated phone, by touches: the phone reports
// itself, the contact list shows its eight contacts, the SIM's contact with
// one number is dialled and hung up; a call rung in shows the caller's name
// and is answered and ended, a second one ignored.
TEST_F(DefaultSkinSystemTest, TheSimulatedPhoneFillsTheScreensAndCallsAreMadeAndTakenByTouches) {
  ShippedSkinSetup setup;
  const std::vector<std::string> env = ScriptedPhone(p, setup, "");
  Start(setup, env);
  EXPECT_TRUE(ValueBecomes("operator_rozed", "Simulated"));
  const auto tile = ShippedSkinItem("menu.skin", "B_PHONE");
  ASSERT_TRUE(tile);
  Tap(tile->x + tile->w / 2, tile->y + tile->h / 2);
  ASSERT_TRUE(Shows("phone")) << p.LogText();
  TapItem("rozed.skin", "B_CONTACTS");
  ASSERT_TRUE(Shows("contacts")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("active_contact_rozed", "Alma Berger"));
  // Eight rows: seven in the list's text colour and the first on the amber bar.
  const auto list = ShippedSkinItem("contacts.skin", "PB");
  ASSERT_TRUE(list);
  auto rowsIn = [&](const platform::Surface& f) {
    size_t n = 0;
    for (const auto& [top, bottom] : PhoneListRowBands(f, list->x + list->w, list->y + list->h, kTextRgb))
      n += top >= list->y ? 1 : 0;
    return n;
  };
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return rowsIn(f) == 7; });
  ASSERT_TRUE(frame);
  EXPECT_EQ(rowsIn(*frame), 7u);
  EXPECT_GT(PixelsNear(*frame, platform::Rect{list->x, list->y, list->w, 24}, kAccentRgb, 8), list->w * 10);

  // The SIM's book, two lists on: its first contact has one number.
  TapItem("contacts.skin", "B_NEXTLIST");
  TapItem("contacts.skin", "B_NEXTLIST");
  EXPECT_TRUE(ValueBecomes("active_contact_rozed", "Ines Kowalski"));
  TapItem("contacts.skin", "B_DIAL");
  ASSERT_TRUE(Shows("callout")) << p.LogText();
  EXPECT_TRUE(PhoneLogHolds(p, "<Dial number=\"01631212343\"/>"));
  TapItem("call_out.skin", "B_HANGUP");
  ASSERT_TRUE(Shows("contacts")) << p.LogText();

  ASSERT_EQ(SimulatedPhoneControl(p, {"--ring", "0170111222"}), 0);
  ASSERT_TRUE(Shows("callin")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("call_name_rozed", "Bruno Falk"));
  TapItem("call_in.skin", "B_ACCEPT");
  ASSERT_TRUE(Shows("callout")) << p.LogText();
  EXPECT_TRUE(PhoneLogHolds(p, "<Accept/>"));
  TapItem("call_out.skin", "B_HANGUP");
  ASSERT_TRUE(Shows("contacts")) << p.LogText();
  ASSERT_EQ(SimulatedPhoneControl(p, {"--ring", "0170111222"}), 0);
  ASSERT_TRUE(Shows("callin")) << p.LogText();
  TapItem("call_in.skin", "B_IGNORE");
  ASSERT_TRUE(Shows("contacts")) << p.LogText();
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// Whether the frame shows a picture of the shipped skin where the message
// editor shows the sending state.
bool ShowsSmsStatePicture(const platform::Surface& frame, const platform::Surface& picture) {
  const auto status = ShippedSkinItem("smsoutdetails.skin", "I_SMSSTATUS");
  if (!status || picture.Width() != status->w || picture.Height() != status->h) return false;
  for (int y = 0; y < status->h; ++y)
    for (int x = 0; x < status->w; ++x)
      if ((frame.Pixel(status->x + x, status->y + y) & 0xFFFFFFu) != (picture.Pixel(x, y) & 0xFFFFFFu)) return false;
  return true;
}

// A message by touches on the simulated phone goes out: the editor shows the
// "sending" picture for as long as the phone holds its answer, then the
// "sent" one. A message coming in lights Messages on the dial pad, the inbox
// shows its sender by name, and "speak" on it says its text: the sound heard
// is that of the same text spoken by "talk".
TEST_F(DefaultSkinSystemTest, AMessageIsSentReceivedAndSpokenOnTheSimulatedPhoneByTouches) {
  ShippedSkinSetup setup{.tones = false, .ini = "voice=true\r\n", .mpvConf = HeardSoundConf(p.File("heard.wav"))};
  const std::vector<std::string> env = ScriptedPhone(p, setup, "");
  Start(setup, env);
  EXPECT_TRUE(ValueBecomes("operator_rozed", "Simulated"));
  TapItem("menu.skin", "B_PHONE");
  ASSERT_TRUE(Shows("phone")) << p.LogText();
  ASSERT_NO_FATAL_FAILURE(StartAMessageTo("0170111222"));
  EXPECT_TRUE(ValueBecomes("sms_name_rozed", "Bruno Falk"));
  ASSERT_NO_FATAL_FAILURE(WriteHi());
  const auto load = [](const char* name) {
    return platform::LoadPicture(ShippedSkinSource() + name, platform::PictureMode::Alpha);
  };
  const auto sending = load("smssending.gif"), sent = load("smssent.gif");
  ASSERT_TRUE(sending.Ok() && sent.Ok());
  // The phone answers only when told: the sending state stays on screen.
  ASSERT_EQ(SimulatedPhoneControl(p, {"--hold-sms"}), 0);
  TapItem("smsoutdetails.skin", "B_SEND");
  EXPECT_TRUE(PhoneLogHolds(p, "<SendSMS number=\"0170111222\">Hi</SendSMS>"));
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return ShowsSmsStatePicture(f, sending.picture); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ShowsSmsStatePicture(*frame, sending.picture)) << p.LogText();
  ASSERT_EQ(SimulatedPhoneControl(p, {"--release-sms"}), 0);
  frame = p.FrameWhen([&](const platform::Surface& f) { return ShowsSmsStatePicture(f, sent.picture); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ShowsSmsStatePicture(*frame, sent.picture)) << p.LogText();

  // A new message after it starts with no sending state: the empty letter,
  // not the tick of the message before.
  TapItem("smsoutdetails.skin", "B_HOME");
  ASSERT_TRUE(Shows("menu")) << p.LogText();
  TapItem("menu.skin", "B_PHONE");
  ASSERT_TRUE(Shows("phone")) << p.LogText();
  TapItem("rozed.skin", "B_NEWSMS");
  ASSERT_TRUE(Shows("smsout")) << p.LogText();
  const auto empty = load("smsempty.gif");
  ASSERT_TRUE(empty.Ok());
  frame = p.FrameWhen([&](const platform::Surface& f) { return ShowsSmsStatePicture(f, empty.picture); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ShowsSmsStatePicture(*frame, empty.picture)) << p.LogText();

  // A message comes in while the dial pad shows: Messages lights up.
  TapItem("smsoutdetails.skin", "B_HOME");
  ASSERT_TRUE(Shows("menu")) << p.LogText();
  TapItem("menu.skin", "B_PHONE");
  ASSERT_TRUE(Shows("phone")) << p.LogText();
  const std::string text = "Hallo, wir sehen uns um acht am Bahnhof";
  ASSERT_EQ(SimulatedPhoneControl(p, {"--sms", "0170111222", text}), 0);
  const auto messages = ShippedSkinItem("rozed.skin", "B_SMS");
  ASSERT_TRUE(messages);
  // The lit look: an amber edge along the button's top.
  const platform::Rect edge{messages->x + 20, messages->y + 1, messages->w - 40, 3};
  frame = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, edge, kAccentRgb, 16) > edge.w; });
  ASSERT_TRUE(frame);
  EXPECT_GT(PixelsNear(*frame, edge, kAccentRgb, 16), edge.w) << p.LogText();
  TapItem("rozed.skin", "B_SMS");
  ASSERT_TRUE(Shows("sms")) << p.LogText();
  // The newest message first, named by its sender's contact.
  EXPECT_TRUE(ValueBecomes("sms_name_rozed", "Bruno Falk"));
  TapItem("sms.skin", "B_OPEN");
  ASSERT_TRUE(Shows("smsin")) << p.LogText();

  // What speech said before (a title, a word the program did not know) is
  // put aside; then "speak".
  if (std::filesystem::exists(p.File("heard.wav"))) {
    ASSERT_TRUE(FinishedHeardSound(p.File("heard.wav")));
    std::filesystem::remove(p.File("heard.wav"));
  }
  TapItem("smsindetails.skin", "B_SPEAK");
  const std::optional<HeardSound> spoken = FinishedHeardSound(p.File("heard.wav"));
  ASSERT_TRUE(spoken) << "nothing was spoken " << p.LogText();
  std::filesystem::rename(p.File("heard.wav"), p.File("spoken.wav"));
  ASSERT_EQ(p.Send({"talk;" + text}), 0);
  const std::optional<HeardSound> talked = FinishedHeardSound(p.File("heard.wav"));
  ASSERT_TRUE(talked) << p.LogText();
  EXPECT_TRUE(SoundsAlike(*spoken, *talked)) << "heard " << spoken->samples.size() << " samples, the text takes "
                                              << talked->samples.size();
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// Keep on a received message: the archive takes it once, the screen says
// "In the archive" beside the button and the log says what was kept (by
// date and time, never by number or text); a second Keep adds no copy.
TEST_F(DefaultSkinSystemTest, KeepOnAReceivedMessageShowsItIsInTheArchiveAndAddsItOnce) {
  ShippedSkinSetup setup{.tones = false};
  const std::vector<std::string> env = ScriptedPhone(p, setup, "");
  Start(setup, env);
  EXPECT_TRUE(ValueBecomes("operator_rozed", "Simulated"));
  TapItem("menu.skin", "B_PHONE");
  ASSERT_TRUE(Shows("phone")) << p.LogText();
  const std::string text = "Bitte Brot und Milch mitbringen";
  ASSERT_EQ(SimulatedPhoneControl(p, {"--sms", "0170111222", text}), 0);
  TapItem("rozed.skin", "B_SMS");
  ASSERT_TRUE(Shows("sms")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("sms_name_rozed", "Bruno Falk"));
  TapItem("sms.skin", "B_OPEN");
  ASSERT_TRUE(Shows("smsin")) << p.LogText();
  const std::optional<platform::Rect> kept = ShippedSkinItem("smsindetails.skin", "L_KEPT");
  ASSERT_TRUE(kept);
  const auto signShown = [&](const platform::Surface& f) { return PixelsNear(f, *kept, kTextRgb, 24) > 20; };
  auto frame = p.Frame();
  ASSERT_TRUE(frame);
  EXPECT_FALSE(signShown(*frame)) << "the message is not kept yet";

  TapItem("smsindetails.skin", "B_SAVE");
  ASSERT_TRUE(LogGets("SMS kept in the archive: the message of ")) << p.LogText();
  frame = p.FrameWhen(signShown);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(signShown(*frame)) << "no sign that the message was kept";
  EXPECT_TRUE(ValueBecomes("sms_kept_rozed", "In the archive"));
  // How often the message file holds the text: the archive's copy is written at once.
  const auto Copies = [&] {
    const std::string file = p.dir.Read("lists/SMS.XML");
    size_t n = 0;
    for (size_t at = file.find("mitbringen"); at != std::string::npos; at = file.find("mitbringen", at + 1)) ++n;
    return n;
  };
  const size_t copiesKept = Copies();
  EXPECT_GE(copiesKept, 1u);
  TapItem("smsindetails.skin", "B_SAVE");
  ASSERT_TRUE(LogGets("SMS already in the archive: the message of ")) << p.LogText();
  EXPECT_EQ(p.LogStarting("SMS kept in the archive: ").size(), 1u);
  for (const std::string& line : p.LogStarting("SMS "))
    EXPECT_TRUE(line.find("0170111222") == std::string::npos && line.find("Brot") == std::string::npos) << line;

  // The second Keep wrote no further copy into the message file.
  EXPECT_EQ(Copies(), copiesKept) << p.dir.Read("lists/SMS.XML");
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// Calls on the shipped skin by touches: a call rings in, its screen shows
// who calls; Answer opens the call screen, Hang up ends the call and closes
// it; a second call is ignored, which closes its screen and leaves the
// phone ringing.
TEST_F(DefaultSkinSystemTest, CallsAreAnsweredEndedAndIgnoredOnTheCallScreensByTouches) {
  ShippedSkinSetup setup;
  const std::vector<std::string> env = ScriptedPhone(p, setup,
                                                     "send <InitDone stage=\"1\" timedOut=\"False\"/>\n"
                                                     "send <InitDone stage=\"2\"/>\n"
                                                     "send <Operator>Testnet</Operator>\n"
                                                     "wait 500\n"
                                                     "send <IncomingCall number=\"0170111222\"/>\n"
                                                     "expect <Accept/>\n"
                                                     "send <InCall>True</InCall>\n"
                                                     "expect <Hangup/>\n"
                                                     "wait 1500\n"
                                                     "send <IncomingCall number=\"0170111333\"/>\n");
  Start(setup, env);
  EXPECT_TRUE(ValueBecomes("operator_rozed", "Testnet"));
  ASSERT_TRUE(Shows("callin")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("call_number_rozed", "0170111222"));
  ASSERT_TRUE(TapShippedItem(p, "call_in.skin", "B_ACCEPT"));
  ASSERT_TRUE(Shows("callout")) << p.LogText();
  ASSERT_TRUE(WaitFor([&] { return p.dir.Read("phone.log").find("<Accept/>") != std::string::npos; },
                      std::chrono::seconds(10)));
  // A key on the call screen goes to the phone as a tone.
  ASSERT_TRUE(TapShippedItem(p, "call_out.skin", "K_5"));
  ASSERT_TRUE(TapShippedItem(p, "call_out.skin", "B_HANGUP"));
  ASSERT_TRUE(Shows("menu")) << p.LogText();
  const std::string log = p.dir.Read("phone.log");
  EXPECT_NE(log.find("<SendKey>5</SendKey>"), std::string::npos) << log;
  EXPECT_NE(log.find("<Hangup/>"), std::string::npos) << log;
  // The second call: ignored, its screen closes.
  ASSERT_TRUE(Shows("callin")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("call_number_rozed", "0170111333"));
  ASSERT_TRUE(TapShippedItem(p, "call_in.skin", "B_IGNORE"));
  ASSERT_TRUE(Shows("menu")) << p.LogText();
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// How a call screen's close meets a change to the main menu queued before
// it runs.
enum class CloseAfterHome {
  TapsDuringAWait,     // a "wait;" runs; Hang up and Home are tapped meanwhile
  ChainedText,         // "hangup_call_rozed||load;menu.skin" as one text
  PhoneHangsUpLater,   // Home is tapped during a wait, then the other side hangs up
};

class CallScreenCloseSystemTest : public DefaultSkinSystemTest,
                                  public ::testing::WithParamInterface<CloseAfterHome> {
 protected:
  // Sends "wait;seconds" without waiting for it; answers once it runs.
  pid_t StartWaiting(const std::string& seconds) {
    const pid_t sender = Spawn({std::string(DW_BINARY_DIR) + "/dwsend", "wait;" + seconds}, p.Environment(),
                               p.File("wait.out"), p.File("wait.err"));
    EXPECT_TRUE(p.WaitForLog("Executing: wait;" + seconds)) << p.LogText();
    return sender;
  }
};

// A call under way on the shipped skin and the simulated phone: the call
// screen's close issued after a change to the main menu was queued does not
// run on the main menu (where "exit" ends the program). The program keeps
// running and shows the main menu.
TEST_P(CallScreenCloseSystemTest, TheCallScreensCloseIsLeftOutOnceTheMainMenuIsShown) {
  ShippedSkinSetup setup;
  const std::vector<std::string> env = ScriptedPhone(p, setup, "");
  Start(setup, env);
  EXPECT_TRUE(ValueBecomes("operator_rozed", "Simulated"));
  ASSERT_EQ(SimulatedPhoneControl(p, {"--ring", "0170111222"}), 0);
  ASSERT_TRUE(Shows("callin")) << p.LogText();
  TapItem("call_in.skin", "B_ACCEPT");
  ASSERT_TRUE(Shows("callout")) << p.LogText();
  ASSERT_TRUE(PhoneLogHolds(p, "<Accept/>"));

  pid_t sender = -1;
  switch (GetParam()) {
    case CloseAfterHome::TapsDuringAWait:
      // Long enough for both taps on a busy machine.
      sender = StartWaiting("5");
      TapItem("call_out.skin", "B_HANGUP");
      TapItem("call_out.skin", "B_HOME");
      break;
    case CloseAfterHome::ChainedText:
      ASSERT_EQ(p.Send({"hangup_call_rozed||load;menu.skin"}), 0);
      break;
    case CloseAfterHome::PhoneHangsUpLater:
      // Long enough for the phone's report to come in while Home waits.
      sender = StartWaiting("8");
      TapItem("call_out.skin", "B_HOME");
      ASSERT_EQ(SimulatedPhoneControl(p, {"--hangup"}), 0);
      break;
  }
  if (sender > 0) {
    EXPECT_EQ(WaitExit(sender, std::chrono::seconds(20)), 0);
  }
  // The close came after the main menu and was left out, once.
  ASSERT_TRUE(WaitFor([&] { return !p.LogStarting("Exec: -EXIT- was given by call_out.skin").empty(); },
                      std::chrono::seconds(20)))
      << p.LogText();
  EXPECT_EQ(p.LogStarting("Exec: -EXIT- was given by call_out.skin").size(), 1u);
  EXPECT_FALSE(p.Ended());
  EXPECT_TRUE(Shows("menu")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("operator_rozed", "Simulated"));
  if (GetParam() != CloseAfterHome::PhoneHangsUpLater) {
    EXPECT_TRUE(PhoneLogHolds(p, "<Hangup/>"));
  }
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, CallScreenCloseSystemTest,
                         ::testing::Values(CloseAfterHome::TapsDuringAWait, CloseAfterHome::ChainedText,
                                           CloseAfterHome::PhoneHangsUpLater),
                         [](const ::testing::TestParamInfo<CloseAfterHome>& info) {
                           switch (info.param) {
                             case CloseAfterHome::TapsDuringAWait: return std::string("TapsDuringAWait");
                             case CloseAfterHome::ChainedText: return std::string("ChainedText");
                             case CloseAfterHome::PhoneHangsUpLater: return std::string("PhoneHangsUpLater");
                           }
                           return std::string("Unknown");
                         });

// The accent pixels along the song position's track: its fill.
int FillLength(const platform::Surface& frame) {
  return PixelsNear(frame, platform::Rect{kSongTrack.x, kSongTrack.y + kSongTrack.h / 2, kSongTrack.w, 1}, kAccentRgb);
}

// Whether the status indicator shows PLAY.png: amber wherever it is opaque,
// and not where only the pause or stop picture would be.
bool ShowsPlayPicture(const platform::Surface& frame) {
  auto load = [](const char* name) {
    return platform::LoadPicture(ShippedSkinSource() + name, platform::PictureMode::Alpha);
  };
  const auto play = load("PLAY.png"), pause = load("PAUSE.png"), stop = load("STOP.png");
  if (!play.Ok() || !pause.Ok() || !stop.Ok()) return false;
  int opaque = 0, others = 0;
  for (int y = 0; y < kStatus.h; ++y)
    for (int x = 0; x < kStatus.w; ++x) {
      const bool inPlay = (play.picture.Pixel(x, y) >> 24) == 0xFF;
      const bool inOther = (pause.picture.Pixel(x, y) >> 24) == 0xFF || (stop.picture.Pixel(x, y) >> 24) == 0xFF;
      const bool amber = PixelsNear(frame, platform::Rect{kStatus.x + x, kStatus.y + y, 1, 1}, kAccentRgb) == 1;
      if (inPlay) {
        if (!amber) return false;
        ++opaque;
      } else if (inOther && (play.picture.Pixel(x, y) >> 24) == 0) {
        if (amber) return false;
        ++others;
      }
    }
  return opaque > 100 && others > 100;
}

TEST_F(DefaultSkinSystemTest, NowPlayingShowsTheTitleCoverPlayStateAndAMovingPosition) {
  Start({.play = true});
  ASSERT_TRUE(ValueBecomes("trackname", "First")) << p.LogText();
  ASSERT_EQ(p.Send({"load;audio_player.skin"}), 0);
  auto shown = [](const platform::Surface& f) {
    return ShownShippedScreen(f) == "audio" && PixelsNear(f, kTitle, kTextRgb, 40) > 40 &&
           PixelsNear(f, kCover, kShippedCoverRgb, 8) > kCover.w * kCover.h / 2 && ShowsPlayPicture(f) &&
           FillLength(f) > 0;
  };
  auto frame = p.FrameWhen(shown);
  ASSERT_TRUE(frame && shown(*frame)) << p.LogText();
  const int before = FillLength(*frame);
  const auto start = std::chrono::steady_clock::now();
  frame = p.FrameWhen([&](const platform::Surface& f) {
    return std::chrono::steady_clock::now() - start >= std::chrono::seconds(2) && FillLength(f) > before;
  });
  ASSERT_TRUE(frame);
  EXPECT_GT(FillLength(*frame), before);

  // Home: the menu's bottom bar shows the title.
  Tap(740, 36);
  auto menuOff = platform::LoadPicture(ShippedSkinSource() + "menu_off.png", platform::PictureMode::Alpha);
  ASSERT_TRUE(menuOff.Ok());
  const int plain = PixelsNear(menuOff.picture, kBottomTitle, kTextRgb, 40);
  frame = p.FrameWhen([&](const platform::Surface& f) {
    return ShownShippedScreen(f) == "menu" && PixelsNear(f, kBottomTitle, kTextRgb, 40) > plain + 40;
  });
  ASSERT_TRUE(frame);
  EXPECT_EQ(ShownShippedScreen(*frame), "menu");
  EXPECT_GT(PixelsNear(*frame, kBottomTitle, kTextRgb, 40), plain + 40);
  EXPECT_EQ(p.Stop(), 0);
}

// The top and bottom rows of the amber bar that marks the browser's selected
// row, read down a column right of the rows' text; {-1, -1} when no row in
// view is selected.
std::pair<int, int> AccentRun(const platform::Surface& frame) {
  int top = -1, bottom = -1;
  for (int y = kListRect.y; y < kListRect.y + kListRect.h; ++y) {
    if (PixelsNear(frame, platform::Rect{570, y, 1, 1}, kAccentRgb, 12) != 1) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  return {top, bottom};
}

bool SameList(const platform::Surface& a, const platform::Surface& b) {
  for (int y = kListRect.y; y < kListRect.y + kListRect.h; ++y)
    for (int x = kListRect.x; x < kListRect.x + kListRect.w; ++x)
      if ((a.Pixel(x, y) & 0xFFFFFFu) != (b.Pixel(x, y) & 0xFFFFFFu)) return false;
  return true;
}

TEST_F(DefaultSkinSystemTest, TheBrowserFollowsAFingerGlidesOnAfterAThrowAndSelectsATappedRow) {
  // 30 files, a folder and the way up: far more rows than the five in view.
  Start({.moreTones = 27});
  ASSERT_EQ(p.Send({"load;audio_browser.skin"}), 0);
  ASSERT_TRUE(Shows("browser")) << p.LogText();
  ASSERT_TRUE(ValueBecomes("dlpos", "2"));
  const int selected = kListRect.y + 56 + 3;  // the bar's top on row 1
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return AccentRun(f).first == selected; });
  ASSERT_TRUE(frame);
  ASSERT_EQ(AccentRun(*frame).first, selected);

  // A finger held on the list and moved 40 pixels up takes the rows with it.
  ASSERT_EQ(p.Send({"--pace", "50", "--input", "down 300 300", "--input", "move 300 290", "--input", "move 300 280",
                    "--input", "move 300 270", "--input", "move 300 260"}),
            0);
  frame = p.FrameWhen([&](const platform::Surface& f) { return AccentRun(f).first == selected - 40; });
  ASSERT_TRUE(frame);
  ASSERT_EQ(AccentRun(*frame).first, selected - 40);
  // Lifted: a drag selects nothing. (Lifted within the same frame as the last
  // move, the list may glide on a little, never back.)
  ASSERT_EQ(p.Send({"--input", "up 300 260"}), 0);
  auto rested = [&] {
    std::optional<platform::Surface> last;
    return p.FrameWhen(
        [&](const platform::Surface& f) {
          const bool still = last && SameList(f, *last);
          last = f;
          return still;
        },
        std::chrono::milliseconds(300));
  };
  frame = rested();
  ASSERT_TRUE(frame);
  EXPECT_LE(AccentRun(*frame).first, selected - 40);
  EXPECT_TRUE(ValueBecomes("dlpos", "2"));

  // A throw: 180 pixels up in quick steps, then let go. The rows glide on
  // past where the finger left them and come to rest; a tap on the second
  // row in view then selects an item further down than the finger alone
  // could have brought there. How fast the list is let go depends on which
  // frame the release falls in, so a throw that happens to end still is
  // thrown again (the glide needs only one).
  int fingerPixels = 40;
  int item = -1, fingerOnlyItem = 0;
  for (int attempt = 0; attempt < 3 && item <= fingerOnlyItem; ++attempt) {
    std::vector<std::string> args = {"--pace", "10", "--input", "down 300 380"};
    for (int i = 1; i <= 15; ++i) args.insert(args.end(), {"--input", "move 300 " + std::to_string(380 - 12 * i)});
    args.insert(args.end(), {"--input", "up 300 200"});
    ASSERT_EQ(p.Send(args), 0);
    fingerPixels += 180;
    auto rest = rested();
    ASSERT_TRUE(rest);
    if (attempt == 0) {
      EXPECT_EQ(AccentRun(*rest), (std::pair{-1, -1})) << "the selected row has scrolled out of view";
    }
    const std::string before = ReadValue("dlpos");
    if (attempt == 0) {
      EXPECT_EQ(before, "2") << "a throw selects nothing";
    }

    // The tap: the amber bar comes to the tapped row.
    Tap(300, 200);
    frame = p.FrameWhen([&](const platform::Surface& f) {
      const auto [top, bottom] = AccentRun(f);
      return top >= 0 && top - 4 <= 200 && 200 <= bottom + 4;
    });
    ASSERT_TRUE(frame);
    const auto [top, bottom] = AccentRun(*frame);
    EXPECT_LE(top - 4, 200);
    EXPECT_GE(bottom + 4, 200);
    EXPECT_EQ(bottom - top, 49) << "one whole row";
    std::string pos;
    ASSERT_TRUE(WaitFor(
        [&] {
          pos = ReadValue("dlpos");
          return !pos.empty() && pos != before;
        },
        std::chrono::seconds(20)));
    item = std::stoi(pos) - 1;
    // Rows are 56 pixels; the tapped point lies 84 pixels below the list's top.
    fingerOnlyItem = (fingerPixels + 84) / 56;
  }
  EXPECT_GT(item, fingerOnlyItem) << "the list glided on after a throw";
  EXPECT_EQ(p.LogStarting("Error on InitDX"), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(DefaultSkinSystemTest, TheBrowserListsTheFolderFirstAndTheWheelMovesTheSelection) {
  Start();
  ASSERT_EQ(p.Send({"load;audio_browser.skin"}), 0);
  ASSERT_TRUE(Shows("browser")) << p.LogText();
  // Row 1 (positions count from 1) is the way up; the subfolder comes before the files.
  ASSERT_TRUE(ValueBecomes("dlpos", "2"));
  ASSERT_TRUE(ValueBecomes("dltext", "Sub"));
  // The skin's folder icons (icon_folder.bmp, cut out along the key colour)
  // stand left of the first rows.
  const platform::Rect icons{24, 116, 40, 280};
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, icons, 0xFFD27A, 12) > 300; });
  ASSERT_TRUE(frame);
  EXPECT_GT(PixelsNear(*frame, icons, 0xFFD27A, 12), 300);
  EXPECT_EQ(PixelsNear(*frame, icons, 0xFF00FF, 40), 0) << "no key colour left around the icons";

  // The list draws its rows itself (the fast mode): the selected row is the
  // amber bar of row_selected.bmp, on row 1.
  EXPECT_EQ(AccentRun(*frame), (std::pair{kListRect.y + 56 + 3, kListRect.y + 56 + 52}));

  // Three presses on the wheel's bottom zone: three rows down.
  for (int i = 0; i < 3; ++i) Tap(692, 290);
  ASSERT_TRUE(ValueBecomes("dlpos", "5"));
  EXPECT_TRUE(ValueBecomes("dltext", "03 Third.mp3"));
  Tap(692, 194);  // the top zone: one row up, the second tone
  ASSERT_TRUE(ValueBecomes("dltext", "02 Second.mp3"));
  Tap(644, 364);  // Play
  ASSERT_TRUE(ValueBecomes("trackname", "Second")) << p.LogText();
  EXPECT_TRUE(Shows("menu"));  // back where the browser was opened from

  // The skin browser lists the skin folders beside this one.
  ASSERT_EQ(p.Send({"load;skin_browser.skin"}), 0);
  ASSERT_TRUE(Shows("skins")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("dltext", "Default"));  // the folder "default", as the list writes names
  EXPECT_EQ(p.Stop(), 0);
}

// A finger pressed on the browser's jog wheel and moved round it over the
// bus turns the wheel: a move that names no button reports the press it
// follows, as a real pointer's does, so the zone under the first touch
// does not take it for a finger held still.
TEST_F(DefaultSkinSystemTest, ADragOverTheBusTurnsTheWheelAndHoldsNoZone) {
  Start();
  ASSERT_EQ(p.Send({"load;audio_browser.skin"}), 0);
  ASSERT_TRUE(Shows("browser")) << p.LogText();
  ASSERT_TRUE(ValueBecomes("dlpos", "2"));
  // From the top zone ("up", and "up" again when held) three quarters round
  // the centre (692, 242), clockwise on the screen.
  const auto at = [](const char* what, double angle) {
    const int x = static_cast<int>(std::lround(692 + 55 * std::cos(angle)));
    const int y = static_cast<int>(std::lround(242 + 55 * std::sin(angle)));
    return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y);
  };
  constexpr double kQuarter = 1.5707963267948966;
  std::vector<std::string> args = {"--pace", "50", "--input", at("down", -kQuarter)};
  for (int i = 1; i <= 12; ++i) args.insert(args.end(), {"--input", at("move", -kQuarter + i * kQuarter / 4)});
  args.insert(args.end(), {"--input", at("up", -kQuarter + 3 * kQuarter)});
  ASSERT_EQ(p.Send(args), 0);
  std::string pos;
  EXPECT_TRUE(WaitFor(
      [&] {
        pos = ReadValue("dlpos");
        return !pos.empty() && pos != "2";
      },
      std::chrono::seconds(20)))
      << "the wheel did not turn the selection: dlpos " << pos;
  EXPECT_EQ(p.LogStarting("Executing: up"), std::vector<std::string>{}) << "the held zone fired";
  EXPECT_EQ(p.Stop(), 0);
}

struct FirstTrackCase {
  const char* name;
  ShippedSkinSetup setup;
};

class FirstTrackSystemTest : public DefaultSkinSystemTest, public ::testing::WithParamInterface<FirstTrackCase> {};

// The first song played after start-up is a song change like any other: its
// tags are read and its cover found without a step to another song first.
TEST_P(FirstTrackSystemTest, ShowsItsTagsAndCoverOnNowPlaying) {
  Start(GetParam().setup);
  ASSERT_TRUE(ValueBecomes("trackname", "First")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("tagartist", "The Testers")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("tagalbum", "Tones"));
  EXPECT_TRUE(ValueBecomes("albumart", p.File("music/cover.bmp")));
  ASSERT_EQ(p.Send({"load;audio_player.skin"}), 0);
  auto withCover = [](const platform::Surface& f) {
    return ShownShippedScreen(f) == "audio" && PixelsNear(f, kCover, kShippedCoverRgb, 8) > kCover.w * kCover.h / 2;
  };
  auto frame = p.FrameWhen(withCover);
  ASSERT_TRUE(frame && withCover(*frame)) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(AtStartUp, FirstTrackSystemTest,
                         ::testing::Values(FirstTrackCase{"LoadedByTheStartCommand", {.play = true}},
                                           FirstTrackCase{"Resumed", {.resume = true}}),
                         [](const ::testing::TestParamInfo<FirstTrackCase>& info) { return std::string(info.param.name); });

class ClosedOnTheMenuSystemTest : public DefaultSkinSystemTest,
                                  public ::testing::WithParamInterface<FirstTrackCase> {};

// Music playing on the main menu, with no screen change since it started,
// keeps its entry and place in resume.ini when the program is closed: no
// source was found yet, so the music is the one.
TEST_P(ClosedOnTheMenuSystemTest, KeepsItsPlaceInResumeIni) {
  Start(GetParam().setup);
  ASSERT_TRUE(ValueBecomes("trackname", "First")) << p.LogText();
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::string at = ReadValue("currenttracktime");
        return !at.empty() && at != "00:00";
      },
      std::chrono::seconds(20)))
      << "the song does not move on";
  EXPECT_EQ(p.Stop(), 0);
  const std::string resume = p.dir.Read("resume.ini");
  ASSERT_TRUE(resume.starts_with("0\r\n")) << resume;
  const size_t end = resume.find("\r\n", 3);
  ASSERT_NE(end, std::string::npos) << resume;
  EXPECT_GE(std::stoi(resume.substr(3, end - 3)), 500) << resume;
}

INSTANTIATE_TEST_SUITE_P(FromStart, ClosedOnTheMenuSystemTest,
                         ::testing::Values(FirstTrackCase{"LoadedByTheStartCommand", {.play = true}},
                                           FirstTrackCase{"Resumed", {.resume = true}}),
                         [](const ::testing::TestParamInfo<FirstTrackCase>& info) { return std::string(info.param.name); });

// Another list loaded while the first entry of a list plays starts its own
// first entry: a song change although the position stays 0, so the new
// song's tags show and the old song's cover goes.
TEST_F(DefaultSkinSystemTest, AnotherListLoadedWhileItsFirstSongPlaysShowsTheNewSongsTags) {
  Start({.play = true});
  ASSERT_TRUE(ValueBecomes("tagartist", "The Testers")) << p.LogText();
  ASSERT_TRUE(ValueBecomes("albumart", p.File("music/cover.bmp")));
  std::filesystem::create_directories(p.File("other"));
  const std::string song = p.File("other/01 Elsewhere.mp3");
  ASSERT_EQ(SoxTone(song, {"Title=Elsewhere", "Artist=Someone Else", "Album=Other Tones"}, "60"), song);
  p.dir.Write("other.m3u", song + "\r\n");
  ASSERT_EQ(p.Send({"loadlist;" + p.File("other.m3u")}), 0);
  EXPECT_TRUE(ValueBecomes("trackname", "Elsewhere")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("tagartist", "Someone Else")) << p.LogText();
  EXPECT_TRUE(ValueBecomes("tagalbum", "Other Tones"));
  EXPECT_TRUE(ValueBecomes("albumart", ""));
  EXPECT_EQ(p.Stop(), 0);
}

// The bottom bar's "trackname||= – ||tagartist" shows "Title – Artist" for a
// tagged song; a file without tags has its name as its title and no artist
// or album, so the bar shows the name once (the dash goes with the empty
// artist, see the label resolver's cases).
TEST_F(DefaultSkinSystemTest, AnUntaggedFileHasItsNameAsTitleAndNoArtist) {
  Start({.play = true});
  EXPECT_TRUE(ValueBecomes("tagartist", "The Testers")) << p.LogText();
  std::filesystem::create_directories(p.File("plain"));
  const std::string mp3 = SoxTone(p.File("plain/02_second.mp3"), {}, "60");
  const std::string wav = SoxTone(p.File("plain/03 third.wav"), {}, "60");
  ASSERT_FALSE(mp3.empty() || wav.empty()) << "sox cannot write MP3 or WAV files";
  p.dir.Write("plain.m3u", mp3 + "\r\n" + wav + "\r\n");
  ASSERT_EQ(p.Send({"loadlist;" + p.File("plain.m3u")}), 0);
  for (const char* name : {"02_second.mp3", "03 third.wav"}) {
    SCOPED_TRACE(name);
    if (name[1] == '3') {
      ASSERT_EQ(p.Send({"next"}), 0);
    }
    EXPECT_TRUE(ValueBecomes("trackname", name)) << p.LogText();
    EXPECT_TRUE(ValueBecomes("tagtitle", name));
    EXPECT_EQ(ReadValue("tagartist"), "");
    EXPECT_EQ(ReadValue("tagalbum"), "");
  }
  EXPECT_EQ(p.Stop(), 0);
}

// The pixels of a rectangle of a frame, to tell two looks of it apart.
std::vector<uint32_t> PixelsOf(const platform::Surface& f, const platform::Rect& r) {
  std::vector<uint32_t> out;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) out.push_back(f.Pixel(x, y) & 0xFFFFFFu);
  return out;
}

// On the test mixer device shaped as a usual sound card (a master volume
// with its playback switch), the settings screen's Mute switch mutes the
// master and shows it; a second touch gives the sound back.
TEST_F(DefaultSkinSystemTest, TheMuteSwitchMutesTheMasterShowsItAndGivesTheSoundBack) {
  AlsaTestDevice device;
  Start({.tones = false, .ini = "mixerdevice=dwtest\r\n"},
        {std::string("ALSA_CONFIG_PATH=") + std::getenv("ALSA_CONFIG_PATH")});
  ASSERT_EQ(p.Send({"load;settings.skin"}), 0);
  ASSERT_TRUE(Shows("settings")) << p.LogText();
  const std::optional<platform::Rect> sw = ShippedSkinItem("settings.skin", "I_MUTE");
  ASSERT_TRUE(sw);
  ASSERT_EQ(device.Values("Master Playback Switch"), (std::vector<long>{1, 1}));
  TourBus bus(p);
  const std::string soundOn = bus.Indicator("mastermute");
  const std::optional<platform::Surface> before = bus.Frame();
  ASSERT_TRUE(before);
  // Each touch switches the device's master and what the switch shows.
  for (const long switchWanted : {0L, 1L}) {
    SCOPED_TRACE(switchWanted);
    TapItem("settings.skin", "I_MUTE");
    const std::vector<long> wanted{switchWanted, switchWanted};
    EXPECT_TRUE(WaitFor([&] { return device.Values("Master Playback Switch") == wanted; }, std::chrono::seconds(10)))
        << device.Controls() << p.LogText();
    const bool muted = switchWanted == 0;
    EXPECT_TRUE(WaitFor([&] { return (bus.Indicator("mastermute") != soundOn) == muted; }, std::chrono::seconds(10)))
        << bus.Indicator("mastermute");
    const auto frame = p.FrameWhen(
        [&](const platform::Surface& f) { return (PixelsOf(f, *sw) != PixelsOf(*before, *sw)) == muted; });
    ASSERT_TRUE(frame);
    EXPECT_EQ(PixelsOf(*frame, *sw) != PixelsOf(*before, *sw), muted) << "the switch does not show the mute";
  }
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// The mean of red, green and blue over the frame.
double Brightness(const platform::Surface& f) {
  double sum = 0;
  for (int y = 0; y < f.Height(); y += 4)
    for (int x = 0; x < f.Width(); x += 4) {
      const uint32_t px = f.Pixel(x, y);
      sum += ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF);
    }
  return sum / ((f.Height() / 4) * (f.Width() / 4) * 3.0);
}

TEST_F(DefaultSkinSystemTest, TheSettingsSwitchTextFollowsTheSwitchAndTheDimmerDarkens) {
  Start();
  ASSERT_EQ(p.Send({"load;settings.skin"}), 0);
  ASSERT_TRUE(Shows("settings")) << p.LogText();
  const platform::Rect word{336, 114, 60, 32};  // "Off" or "On" beside the repeat switch
  auto off = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, word, 0x8D97A5, 30) > 20; });
  ASSERT_TRUE(off);
  auto same = [&](const platform::Surface& a, const platform::Surface& b) {
    for (int y = word.y; y < word.y + word.h; ++y)
      for (int x = word.x; x < word.x + word.w; ++x)
        if ((a.Pixel(x, y) & 0xFFFFFFu) != (b.Pixel(x, y) & 0xFFFFFFu)) return false;
    return true;
  };
  Tap(280, 128);  // the repeat switch
  // The switch lights (its knob moves right, on amber) and the word changes.
  auto on = p.FrameWhen([&](const platform::Surface& f) {
    return PixelsNear(f, platform::Rect{236, 110, 20, 36}, kAccentRgb, 20) > 40 && !same(f, *off);
  });
  ASSERT_TRUE(on);
  EXPECT_FALSE(same(*on, *off));
  // A second press within the double-click time would be a double click.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  Tap(280, 128);
  auto again = p.FrameWhen([&](const platform::Surface& f) { return same(f, *off); });
  ASSERT_TRUE(again);
  EXPECT_TRUE(same(*again, *off));

  // The dimmer slider dragged to its right end: the screen at its darkest.
  const double bright = Brightness(*again);
  ASSERT_EQ(p.Send({"--pace", "50", "--input", "down 40 372", "--input", "move 200 372", "--input", "move 395 372",
                    "--input", "up 395 372"}),
            0);
  auto dim = p.FrameWhen([&](const platform::Surface& f) { return Brightness(f) < bright * 0.5; });
  ASSERT_TRUE(dim);
  EXPECT_LT(Brightness(*dim), bright * 0.5);
  // Back to the left end: the dimmer goes.
  ASSERT_EQ(p.Send({"--pace", "50", "--input", "down 395 372", "--input", "move 200 372", "--input", "move 24 372",
                    "--input", "up 24 372"}),
            0);
  auto light = p.FrameWhen([&](const platform::Surface& f) { return Brightness(f) > bright * 0.9; });
  ASSERT_TRUE(light);
  EXPECT_GT(Brightness(*light), bright * 0.9);
  EXPECT_EQ(p.Stop(), 0);
}

// More, then Plug-ins: the example plug-in is listed; a tap on its row
// chooses it, Disable and Enable switch it, and so does its on/off switch.
TEST_F(DefaultSkinSystemTest, ThePlugInScreenSwitchesTheTappedPlugInOffAndOn) {
  PrepareShippedSkin(p, {});
  PluginFolder plugins(p.File("Plugins"), p.DataFolder() + "/Plugins/");
  plugins.Install("libhello.so", DW_HELLO_PLUGIN);
  Start();
  Tap(694, 318);  // the More tile
  ASSERT_TRUE(Shows("more")) << p.LogText();
  Tap(498, 158);  // the Plug-ins tile
  ASSERT_TRUE(Shows("plugins")) << p.LogText();
  // The screen's values, as another program asks for them.
  auto ask = [&](const std::string& code) {
    std::string out;
    p.Send({"--as", "Probe", "--wait", "2", "request;Probe;" + code}, &out);
    return out;
  };
  EXPECT_EQ(ask("pluginmgr|count"), "pluginmgr|count||1\n");
  Tap(200, 100);  // the first row: hello
  EXPECT_TRUE(WaitFor([&] { return ask("pluginmgr|version|$dlpluginname$") == "pluginmgr|version|$dlpluginname$||1.0\n"; },
                      std::chrono::seconds(10)))
      << ask("pluginmgr|version|$dlpluginname$");
  Tap(712, 200);  // Disable
  EXPECT_TRUE(p.WaitForLog("Plugin Manager: Plugin Disabled: hello"));
  Tap(712, 120);  // Enable
  EXPECT_TRUE(p.WaitForLog("Plugin Manager: Plugin Enabled: hello"));
  // The on/off switch beside the details switches it too, each tap to the
  // other state. A second press within the double-click time would be a
  // double click, not a tap, so the taps are spaced as a user's would be.
  auto times = [&](const char* line) { return p.LogStarting(line).size(); };
  Tap(76, 370);
  EXPECT_TRUE(WaitFor([&] { return times("Plugin Manager: Plugin Disabled: hello") == 2; }, std::chrono::seconds(10)))
      << p.LogText();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  Tap(76, 370);
  EXPECT_TRUE(WaitFor([&] { return times("Plugin Manager: Plugin Enabled: hello") == 2; }, std::chrono::seconds(10)))
      << p.LogText();
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// Without plug-ins the screen counts none, and its buttons switch nothing.
TEST_F(DefaultSkinSystemTest, ThePlugInScreenWithoutPlugInsCountsNoneAndSwitchesNothing) {
  Start();
  ASSERT_EQ(p.Send({"pluginmgr"}), 0);
  ASSERT_TRUE(Shows("plugins")) << p.LogText();
  std::string out;
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;pluginmgr|count"}, &out), 0);
  EXPECT_EQ(out, "pluginmgr|count||0\n");
  Tap(712, 200);  // Disable
  Tap(712, 120);  // Enable
  ASSERT_EQ(p.Send({"main"}), 0);
  ASSERT_TRUE(Shows("menu"));
  EXPECT_EQ(p.LogStarting("Plugin Manager: Plugin "), std::vector<std::string>{});
  EXPECT_EQ(p.LogStarting("Plugin Manager: Invalid"), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// The Now Playing screen's folder buttons on the real player: the next (and
// then the previous) folder's songs become the player's list and its first
// song plays. The player writes its list file at every change of its list,
// so the list the step writes must not be emptied before the player reads it.
TEST_F(DefaultSkinSystemTest, TheFolderButtonsPlayTheNextAndThePreviousFolder) {
  const std::string songs = p.File("songs/");
  for (const char* name : {"One/01 Alpha.wav", "One/02 Beta.wav", "Two/01 Gamma.wav", "Two/02 Delta.wav"}) {
    std::filesystem::create_directories(std::filesystem::path(songs + name).parent_path());
    p.dir.Write(std::string("songs/") + name, WavBytes(60000));
  }
  p.dir.Write("one.m3u", songs + "One/01 Alpha.wav\r\n" + songs + "One/02 Beta.wav\r\n");
  Start({.musicpath = songs, .tones = false, .ini = "startcommand=loadlist;" + p.File("one.m3u") + "\r\n"});
  ASSERT_TRUE(ValueBecomes("trackname", "01 Alpha.wav")) << p.LogText();
  ASSERT_EQ(p.Send({"load;audio_player.skin"}), 0);
  ASSERT_TRUE(Shows("audio")) << p.LogText();

  // Next goes from One to Two, previous back to One.
  struct Case {
    const char* button;
    const char* folder;
    const char* first;
    const char* second;
  };
  for (const Case& c : {Case{"B_NEXTDIR", "Two", "01 Gamma.wav", "02 Delta.wav"},
                        Case{"B_PREVDIR", "One", "01 Alpha.wav", "02 Beta.wav"}}) {
    SCOPED_TRACE(c.button);
    TapItem("audio_player.skin", c.button);
    EXPECT_TRUE(ValueBecomes("trackname", c.first)) << p.LogText();
    EXPECT_TRUE(ValueBecomes("status", "PLAY"));
    std::vector<std::string> listed;
    for (const std::string& line : text::SplitLines(p.dir.Read("winamp.m3u")))
      if (!line.empty() && line[0] != '#') listed.push_back(line);
    const std::string folder = songs + c.folder + "/";
    EXPECT_EQ(listed, (std::vector<std::string>{folder + c.first, folder + c.second}));
  }
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(DefaultSkinSystemTest, TheNextTrackKeyRunsNext) {
  Start();
  ASSERT_EQ(p.Send({"--input", "keydown 176", "--input", "keyup 176"}), 0);
  EXPECT_TRUE(p.WaitForLog("Executing: next")) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

// ---- pictures and tags other programs made

struct BadCover {
  const char* name;
  std::function<std::string()> bytes;
};

class BadCoverSystemTest : public DefaultSkinSystemTest, public ::testing::WithParamInterface<BadCover> {};

// A cover whose header claims far more than its file holds never freezes
// Now Playing: the screen answers the bus at once, the program grows by
// little, and one line names the cover. (Such a cover used to take seconds
// and 1.5 to 1.8 GB.)
TEST_P(BadCoverSystemTest, NowPlayingAnswersAtOnceWithOneLine) {
  Start({.play = true});
  const std::string cover = p.File("music/cover.bmp");  // the name the settings give; the bytes tell the kind
  ASSERT_TRUE(ValueBecomes("albumart", cover)) << p.LogText();
  ASSERT_EQ(p.Send({"load;audio_player.skin"}), 0);
  ASSERT_TRUE(Shows("audio")) << p.LogText();
  // What a round trip over the bus takes here, on this machine's load, and
  // what the program held at most with the good cover on Now Playing.
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(ReadValue("tagartist"), "The Testers") << p.LogText();
  const auto roundTrip = std::chrono::steady_clock::now() - started;
  const long peakBefore = std::atol(ProcStatus(p.Pid(), "VmHWM").c_str());

  // The next song's folder holds the bad cover.
  p.dir.Write("music/cover.bmp", GetParam().bytes());
  const std::string line =
      "WARNING! LoadPicture: " + cover + " is too small to hold the size its header claims; not drawn";
  started = std::chrono::steady_clock::now();
  ASSERT_EQ(p.Send({"next"}), 0);
  ASSERT_TRUE(p.WaitForLog(line)) << p.LogText();
  EXPECT_EQ(ReadValue("trackname"), "Second");
  EXPECT_LT(std::chrono::steady_clock::now() - started, roundTrip * 2 + std::chrono::seconds(1));
  const long peakAfter = std::atol(ProcStatus(p.Pid(), "VmHWM").c_str());
  EXPECT_LT(peakAfter - peakBefore, 50 * 1024) << "kB";
  // Another song shows the same cover again: still the one line.
  ASSERT_EQ(p.Send({"next"}), 0);
  EXPECT_TRUE(ValueBecomes("trackname", "Third"));
  EXPECT_TRUE(Shows("audio"));
  EXPECT_EQ(p.LogStarting("WARNING! LoadPicture: "), std::vector<std::string>{line});
  EXPECT_EQ(p.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, BadCoverSystemTest,
    ::testing::Values(
        // 43 bytes: a 16000 x 30000 screen around a frame of one pixel.
        BadCover{"GifWithAHugeScreen", [] { return Gif({1}, 1, 1, {0xFF0000, 0x00FF00}, -1, 16000, 30000); }},
        BadCover{"CutJpegClaiming20000Square", [] { return CutJpegClaiming(20000); }}),
    [](const ::testing::TestParamInfo<BadCover>& info) { return std::string(info.param.name); });

// A song of a minute whose file starts with `tag` instead of sox's own.
std::string SongWithTag(const std::string& path, const std::string& tag) {
  if (SoxTone(path, {}, "60").empty()) return "";
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  if (bytes.starts_with("ID3") && bytes.size() > 10) {
    auto b = [&](size_t at) { return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) & 0x7F); };
    bytes.erase(0, 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9)));
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << tag << bytes;
  return path;
}

// Tags other taggers write show on Now Playing: a version 2.2 tag of older
// rippers, and a version 2.4 tag that gives its year in TDRC alone.
TEST_F(DefaultSkinSystemTest, OlderAndNewerTagsShowOnNowPlaying) {
  using namespace std::string_literals;
  auto v2 = [](const std::string& id, const std::string& data) {
    const auto n = static_cast<uint32_t>(data.size());
    return id + std::string{static_cast<char>(n >> 16), static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n & 0xFF)} +
           data;
  };
  auto v4 = [](const std::string& id, const std::string& data) {
    const auto n = static_cast<uint32_t>(data.size());
    return id + std::string{static_cast<char>(n >> 21 & 0x7F), static_cast<char>(n >> 14 & 0x7F),
                            static_cast<char>(n >> 7 & 0x7F), static_cast<char>(n & 0x7F), 0, 0} + data;
  };
  auto tag = [](int version, const std::string& frames) {
    const auto n = static_cast<uint32_t>(frames.size() + 64);
    return "ID3"s + std::string{static_cast<char>(version), 0, 0, static_cast<char>(n >> 21 & 0x7F),
                                static_cast<char>(n >> 14 & 0x7F), static_cast<char>(n >> 7 & 0x7F),
                                static_cast<char>(n & 0x7F)} + frames + std::string(64, '\0');
  };
  std::filesystem::create_directories(p.File("tagged"));
  const std::string older = SongWithTag(
      p.File("tagged/older.mp3"),
      tag(2, v2("TT2", "\0Old Song"s) + v2("TP1", "\0Old Band"s) + v2("TAL", "\0Old Album"s) + v2("TYE", "\0" "1987"s) +
                 v2("TRK", "\0" "4/9"s) + v2("TCO", "\0(13)"s) + v2("COM", "\0eng\0Ripped"s)));
  const std::string newer = SongWithTag(
      p.File("tagged/newer.mp3"),
      tag(4, v4("TIT2", "\x03New Song"s) + v4("TPE1", "\x03New Band"s) + v4("TALB", "\x03New Album"s) +
                 v4("TDRC", "\x03" "2004-05-06"s) + v4("TRCK", "\x03" "7"s)));
  ASSERT_FALSE(older.empty() || newer.empty()) << "sox cannot write MP3 files";
  p.dir.Write("tagged.m3u", older + "\r\n" + newer + "\r\n");
  Start({.ini = "startcommand=loadlist;" + p.File("tagged.m3u") + "\r\n"});
  ASSERT_EQ(p.Send({"load;audio_player.skin"}), 0);
  ASSERT_TRUE(Shows("audio")) << p.LogText();
  struct Song {
    const char *title, *artist, *album, *year, *track;
  };
  for (const Song& s : {Song{"Old Song", "Old Band", "Old Album", "1987", "04"},
                        Song{"New Song", "New Band", "New Album", "2004", "7"}}) {
    SCOPED_TRACE(s.title);
    if (s.year[0] == '2') {
      ASSERT_EQ(p.Send({"next"}), 0);
    }
    EXPECT_TRUE(ValueBecomes("tagtitle", s.title)) << p.LogText();
    EXPECT_TRUE(ValueBecomes("tagartist", s.artist));
    EXPECT_TRUE(ValueBecomes("tagalbum", s.album));
    EXPECT_TRUE(ValueBecomes("tagyear", s.year));
    EXPECT_TRUE(ValueBecomes("tagtracknumber", s.track));
  }
  EXPECT_EQ(p.Stop(), 0);
}

struct BadInput {
  const char* name;
  ShippedSkinSetup setup;
};

class DefaultSkinBadInputTest : public DefaultSkinSystemTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(DefaultSkinBadInputTest, EveryScreenStillShowsWithoutAnError) {
  Start(GetParam().setup);
  const std::pair<const char*, const char*> screens[] = {
      {"audio_player.skin", "audio"}, {"playlist.skin", "playlist"}, {"audio_browser.skin", "browser"},
      {"radio_player.skin", "radio"}, {"settings.skin", "settings"}, {"skin_browser.skin", "skins"}};
  for (const auto& [file, shown] : screens) {
    SCOPED_TRACE(file);
    ASSERT_EQ(p.Send({std::string("load;") + file}), 0);
    EXPECT_TRUE(Shows(shown)) << p.LogText();
  }
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultSkinBadInputTest,
    ::testing::Values(BadInput{"NoMusicFolder", {.musicpath = "/nonexistent/music/"}},
                      BadInput{"EmptyMusicFolder", {.tones = false}},
                      BadInput{"CoverThatDoesNotDecode",
                               {.goodCover = false, .play = true}}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw::test
