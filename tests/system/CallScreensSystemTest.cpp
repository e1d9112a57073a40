// The shipped call screens on the real program, headless, with dwphone
// acting as its phone, the tones playing and a mixer of the test's own:
// the tone keys of a call reach the phone's call, show on the call screen
// and are logged masked; the volume buttons act on a ringing call even when
// it comes while the volume still climbs back after the call before; the
// number chooser's typed row takes a number typed with a keyboard.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/AlsaTestDevice.h"
#include "support/Processes.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"
#include "support/SkinTour.h"
#include "support/SocketPeer.h"

namespace dw::test {
namespace call_screens_system {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kDialled = "0301234567";
constexpr const char* kCaller = "0170111222";

bool WaitUntil(const std::function<bool()>& done, milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    if (done()) return true;
    std::this_thread::sleep_for(milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return done();
}

// Pixels of the rectangle where the two frames differ.
int ChangedPixels(const platform::Surface& a, const platform::Surface& b, const platform::Rect& r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (((a.Pixel(x, y) ^ b.Pixel(x, y)) & 0xFFFFFFu) != 0) ++n;
  return n;
}

class CallScreensSystemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    p.Stop();
    // Neither the dialled number nor the tones of a call reach debug.txt.
    const std::string log = p.LogText();
    for (const char* secret : {kDialled, "<SendKey>"})
      EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }

  // The program on the shipped skin, the tones playing, dwphone under a
  // name of this run's own as its phone; the phone ready.
  void Start() {
    ShippedSkinSetup setup;
    setup.play = true;
    const std::string phone = "dwphone-calls-" + std::to_string(::getpid());
    setup.ini = "mixerdevice=dwtest\r\nphocopath=" + p.File(phone) + "\r\nphonelistspath=" + p.File("lists") + "/\r\n";
    PrepareShippedSkin(p, setup);
    std::filesystem::create_directories(p.File("lists"));
    std::error_code ec;
    std::filesystem::create_hard_link(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phone), ec);
    if (ec) std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phone));
    ProgramLauncher::Options options;
    options.skin.clear();
    options.env = {"DW_PHONE_PORT=" + std::to_string(ClosedLoopbackPort()), "DWPHONE_LOG=" + p.File("phone.log")};
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(WaitUntil([&] { return bus.Value("operator_rozed") == "Simulated"; }, seconds(20))) << p.LogText();
    ASSERT_TRUE(WaitUntil([&] { return bus.Value("status").starts_with("PLAY"); }, seconds(10)));
  }

  bool Shows(const std::string& screen) {
    return WaitUntil([&] { return bus.Screen() == screen; }, seconds(5));
  }
  // A touch on an item of a file of the shipped skin (a screen, or the
  // bottom bar the screens include).
  void Tap(const std::string& file, const std::string& code) {
    const std::optional<platform::Rect> r = ShippedSkinItem(file, code);
    ASSERT_TRUE(r) << file << " has no " << code;
    ASSERT_TRUE(bus.Tap(r->x + r->w / 2, r->y + r->h / 2));
  }
  int Volume() { return std::atoi(bus.Value("volume").c_str()); }

  // A call dialled from the call list's screen, its screen shown.
  void Dial() {
    ASSERT_TRUE(bus.Command(std::string("dial_rozed;") + kDialled));
    ASSERT_TRUE(Shows("call_out.skin")) << p.LogText();
  }
  void HangUpOn(const std::string& screen) {
    ASSERT_NO_FATAL_FAILURE(Tap(screen, "B_HANGUP"));
    ASSERT_TRUE(WaitUntil([&] { return bus.Screen() != screen && bus.Value("callstate_rozed").empty(); }, seconds(5)));
  }
  void PhoneControl(const std::vector<std::string>& args) {
    std::vector<std::string> a = {std::string(DW_BINARY_DIR) + "/dwphone"};
    a.insert(a.end(), args.begin(), args.end());
    ASSERT_EQ(WaitExit(Spawn(a, p.Environment(), "", p.File("control.err")), seconds(20)), 0)
        << p.dir.Read("control.err");
  }
  bool PhoneLogHas(const std::string& line) {
    return WaitUntil([&] { return p.dir.Read("phone.log").find(line + "\n") != std::string::npos; }, seconds(5));
  }

  AlsaTestDevice mixer;
  ProgramLauncher p;
  TourBus bus{p};
};

// Every tone key of the call screen goes to the phone's call as it is
// touched, and the screen shows the tones sent; a call's tones end with it.
TEST_F(CallScreensSystemTest, ToneKeysReachThePhonesCallAndShowOnTheCallScreen) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Dial());
  // The other end takes the call after 2 s.
  ASSERT_TRUE(WaitUntil([&] { return bus.Value("callstate_rozed") == "In call:"; }, seconds(10)));
  const std::optional<platform::Rect> tonesLabel = ShippedSkinItem("call_out.skin", "L_TONES");
  ASSERT_TRUE(tonesLabel);
  const std::optional<platform::Surface> before = bus.Frame();
  ASSERT_TRUE(before);
  const struct {
    const char* code;
    char tone;
  } keys[] = {{"K_1", '1'}, {"K_2", '2'}, {"K_3", '3'}, {"K_4", '4'},    {"K_5", '5'},    {"K_6", '6'},
              {"K_7", '7'}, {"K_8", '8'}, {"K_9", '9'}, {"K_STAR", '*'}, {"K_0", '0'}, {"K_HASH", '#'}};
  std::string sent;
  for (const auto& key : keys) {
    ASSERT_NO_FATAL_FAILURE(Tap("call_out.skin", key.code));
    sent += key.tone;
    EXPECT_EQ(bus.Value("call_tones_rozed"), sent) << key.code << ": shown as soon as it is touched";
  }
  EXPECT_TRUE(PhoneLogHas("call: tones " + sent)) << p.dir.Read("phone.log");
  const std::optional<platform::Surface> after = bus.Frame();
  ASSERT_TRUE(after);
  EXPECT_GT(ChangedPixels(*before, *after, *tonesLabel), 50) << "the tones are drawn on the screen";
  EXPECT_EQ(p.LogStarting("Phone link: tone").size(), std::size(keys));
  for (const std::string& line : p.LogStarting("Phone link: tone")) EXPECT_EQ(line, "Phone link: tone * sent");

  // The other side ends the call: the program ends it on the second of the
  // phone's two reports, so no late report of it can end the next call.
  ASSERT_NO_FATAL_FAILURE(PhoneControl({"--hangup"}));
  ASSERT_TRUE(WaitUntil([&] { return bus.Screen() != "call_out.skin" && bus.Value("callstate_rozed").empty(); },
                        seconds(5)));
  EXPECT_EQ(bus.Value("call_tones_rozed"), "");
  ASSERT_NO_FATAL_FAILURE(Dial());
  ASSERT_NO_FATAL_FAILURE(Tap("call_out.skin", "K_5"));
  EXPECT_EQ(bus.Value("call_tones_rozed"), "5") << "the next call starts afresh";
  EXPECT_TRUE(PhoneLogHas("call: tones 5")) << p.dir.Read("phone.log");
}

// A call rings in right after another ended, while the music's volume
// still climbs back from 0: the ring takes the volume from before the
// calls, the volume buttons change it on the slider, and after the ring
// the music climbs back to that volume again.
TEST_F(CallScreensSystemTest, VolumeButtonsActOnARingThatComesWhileTheVolumeClimbsBack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const int chosen = Volume();
  ASSERT_GT(chosen, 20);
  ASSERT_NO_FATAL_FAILURE(Dial());
  ASSERT_NO_FATAL_FAILURE(HangUpOn("call_out.skin"));
  // The program is done with the call at once; its hang-up reaches the phone
  // a moment later, and a ring before that is refused by the phone.
  ASSERT_TRUE(PhoneLogHas("<PhoneControl.NET><Hangup/></PhoneControl.NET>\\r")) << p.dir.Read("phone.log");
  ASSERT_NO_FATAL_FAILURE(PhoneControl({"--ring", kCaller}));
  ASSERT_TRUE(Shows("call_in.skin")) << p.LogText();
  // The mixer takes whole steps of its own: a percent set comes back within one.
  const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
  EXPECT_TRUE(WaitUntil([&] { return near(Volume(), chosen); }, seconds(3)))
      << "the ring at the volume chosen before the calls (" << chosen << "%), not at " << Volume() << "%";

  // The slider line's first four numbers are its track.
  const std::optional<platform::Rect> track = ShippedSkinItem("bottom_bar.inc", "S_VOLUME");
  ASSERT_TRUE(track);
  const struct {
    const char* code;
    bool up;
  } presses[] = {{"B_VOLUP", true}, {"B_VOLDOWN", false}, {"B_VOLDOWN", false}};
  for (const auto& press : presses) {
    const int volume = Volume();
    const std::optional<platform::Surface> before = bus.Frame();
    ASSERT_NO_FATAL_FAILURE(Tap("bottom_bar.inc", press.code));
    const int now = Volume();
    EXPECT_TRUE(press.up ? now > volume : now < volume) << press.code << ": " << volume << "% to " << now << "%";
    const std::optional<platform::Surface> after = bus.Frame();
    ASSERT_TRUE(before && after);
    EXPECT_GT(ChangedPixels(*before, *after, *track), 0) << press.code << ": the slider moves";
  }
  EXPECT_EQ(bus.Screen(), "call_in.skin") << "the ring goes on";

  ASSERT_NO_FATAL_FAILURE(HangUpOn("call_in.skin"));
  EXPECT_TRUE(WaitUntil([&] { return near(Volume(), chosen) && bus.Value("status").starts_with("PLAY"); }, seconds(15)))
      << "the music back at " << chosen << "%, not at " << Volume() << "%";
}

// A message's recipient typed with a keyboard on the recipient screen,
// beside a contact of several numbers: Use opens the number chooser, whose
// typed row shows the number typed, and a touch on that row makes it the
// recipient.
TEST_F(CallScreensSystemTest, TheChoosersTypedRowTakesTheNumberTypedOnTheRecipientScreen) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(bus.Command("load;rozed.skin"));
  ASSERT_TRUE(Shows("rozed.skin"));
  ASSERT_NO_FATAL_FAILURE(Tap("rozed.skin", "B_NEWSMS"));
  ASSERT_TRUE(Shows("smsoutdetails.skin"));
  ASSERT_NO_FATAL_FAILURE(Tap("smsoutdetails.skin", "B_RECIPIENT"));
  ASSERT_TRUE(Shows("smsnumber.skin"));
  // The first contact of the list (each of the phone's has two numbers or more).
  const std::optional<platform::Rect> list = ShippedSkinItem("smsnumber.skin", "PB");
  ASSERT_TRUE(list);
  ASSERT_TRUE(WaitUntil([&] {
    bus.Tap(list->x + list->w / 2, list->y + 13);
    return !bus.Value("number_home_rozed").empty();
  }, seconds(10))) << "a contact chosen";
  ASSERT_TRUE(bus.Type("055"));
  ASSERT_NO_FATAL_FAILURE(Tap("smsnumber.skin", "B_USE"));
  ASSERT_TRUE(Shows("choose_dial_number.skin"));
  EXPECT_EQ(bus.Value("number_manual_rozed"), "055") << "the typed row";
  ASSERT_NO_FATAL_FAILURE(Tap("choose_dial_number.skin", "B_TYPED"));
  EXPECT_TRUE(Shows("smsoutdetails.skin")) << "the chooser closed on the typed number";
  EXPECT_EQ(bus.Value("sms_number_rozed"), "055");
}

}  // namespace
}  // namespace call_screens_system
}  // namespace dw::test
