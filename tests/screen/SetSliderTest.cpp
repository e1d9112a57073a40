// Setting a slider by touch and by key: place to value, the direction lock
// of a held touch, the code table against recording stand-ins, the "$"
// sliders, the ONSLD events, the refresh, and bad input.
#include <gmock/gmock.h>

#include <chrono>
#include <memory>

#include "command/InvalidCommand.h"
#include "platform/forms/TimerControl.h"
#include "screen/SliderFixture.h"
#include "shell/SettingsReader.h"
#include "support/SliderPlayer.h"
#include "support/SliderPlugins.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SetSliderTest : public SliderTest {
 protected:
  SliderServices& services() { return app().values.Sliders; }
  // The first call creates the player and shares it with the app; later calls return the same
  // object, so a test can set it up and check it through this one accessor.
  SliderPlayer& Player() {
    if (!player) {
      player = std::make_shared<SliderPlayer>();
      app().player.Player = player;
    }
    return *player;
  }
  SliderPlugins& Plugins() {
    if (!app().command.Plugins) app().command.Plugins = std::make_unique<SliderPlugins>();
    // The cast is unchecked, so a test that installs plug-ins of another type must not call this.
    return static_cast<SliderPlugins&>(*app().command.Plugins);
  }
  // A short tap through the display's input, as a finger gives it.
  void Tap(float x, float y) {
    platform.Input().PointerDown(x, y);
    platform.Input().PointerUp(x, y);
  }
  // A key step on slider n: mode 1 down, 2 up.
  void Key(int n, int mode) {
    // SetSlider is not told the slider's number here; it is picked through CurrSlide, which
    // therefore has to be set first.
    screen().CurrSlide = static_cast<int16_t>(n);
    SliderTestAccess::SetSlider(screen(), 0, mode);
  }
  // Copies the waiting commands in order without taking them out, so a test that loops over cases
  // has to clear the queue itself.
  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < app().command.CommandQueue.Count(); ++i) out.push_back(app().command.CommandQueue.Item(i));
    return out;
  }
  // The marker makes a variable that was never set differ from one holding an empty text.
  std::string Var(const std::string& name) { return app().shell.Variables.Get(name).value_or("<none>"); }

  // Every mixer step and volume write, as text.
  std::vector<std::string> mixer;
  // These callbacks write to one list, so a test checks the order of the calls as well as their
  // arguments. They change no level, and they capture this, so they are valid while the fixture
  // lives.
  void RecordMixer(int16_t lines) {
    services().MixerLineCount = [lines] { return lines; };
    services().VolumeStep = [this](int16_t line, bool down) {
      mixer.push_back("VolumeStep " + std::to_string(line) + (down ? " down" : " up"));
    };
    services().ApplySourceVolume = [this](int16_t line) { mixer.push_back("Apply " + std::to_string(line)); };
    services().MasterSliderStep = [this](bool down) { mixer.push_back(down ? "Master down" : "Master up"); };
  }

  std::shared_ptr<SliderPlayer> player;
};

// ---- Place to value ----

TEST_F(SetSliderTest, ATapSetsADollarSlidersVariableClampedAndQueuesItsEvent) {
  // Vertical track 100..300; its touch area reaches 20 px below it.
  Slider({.x = 100, .y = 100, .w = 20, .h = 200, .vertical = true, .tx = 100, .ty = 100, .tw = 20, .th = 220,
          .code = "$vol1$"});
  Plugins().Add();
  struct Case {
    float y;
    int32_t value;     // what the plug-in hears
    const char* kept;  // what the variable holds
  } cases[] = {
      {100, 65536, "65535"},  // the top end
      {300, 0, "0"},          // the bottom end
      {200, 32768, "32768"},
      {310, -3277, "0"},  // 10 px below the track
  };
  // A vertical track counts up from its bottom end: y = 200 gives (300 - 200) / 200 * 65536 =
  // 32768, and y = 310 gives -3276.8, rounded to -3277. The plug-in hears that raw number, while
  // the variable is held to 0..65535, so the top end reads 65536 in one and 65535 in the other.
  for (const Case& c : cases) {
    app().command.CommandQueue.Clear();
    Tap(110, c.y);
    EXPECT_EQ(Var("vol1"), c.kept) << c.y;
    EXPECT_EQ(Plugins().At(1).moves.back().code, "$vol1$") << c.y;
    EXPECT_EQ(Plugins().At(1).moves.back().value, c.value) << c.y;
    EXPECT_THAT(Queue(), ElementsAre("\"ONSLDvol1\"")) << c.y;
  }
}

TEST_F(SetSliderTest, AHorizontalTrackCountsFromItsLeftEnd) {
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .tx = 80, .ty = 100, .tw = 240, .th = 20, .code = "$h$"});
  Plugins().Add();
  struct Case {
    float x;
    int32_t value;
  } cases[] = {{100, 0}, {300, 65536}, {250, 49152}, {90, -3277}, {310, 68813}};
  // The value is (x - 100) / 200 * 65536, measured on the track and not on the wider touch area: x
  // = 90 gives -3277 and x = 310 gives 68812.8, rounded to 68813. Neither end is clamped for
  // plug-ins.
  for (const Case& c : cases) {
    Tap(c.x, 110);
    EXPECT_EQ(Plugins().At(1).moves.back().value, c.value) << c.x;
  }
}

TEST_F(SetSliderTest, TheEventGoesToTheBackOfTheQueueAndNothingReportsItNotExecuted) {
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .code = "master"});
  // An entry already waiting shows that the slider's event is appended and does not jump ahead.
  app().command.CommandQueue.Add("\"ONFIRST\"");
  Tap(150, 110);
  EXPECT_THAT(Queue(), ElementsAre("\"ONFIRST\"", "\"ONSLDmaster\""));
  // The dispatcher's own end of the chain reports what no handler took.
  cs().Handlers.EndOfChain = EndOfChainCommand;
  Run("\"ONTEST\"");  // drains the queue
  EXPECT_TRUE(app().command.CommandQueue.Empty());
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
  EXPECT_FALSE(app().shell.Variables.Has("commandinvalid"));
}

TEST_F(SetSliderTest, APluginCodeReachesOnlyThePluginsAndItsEvent) {
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .tx = 80, .ty = 100, .tw = 240, .th = 20, .code = "MyPlugin.Level"});
  Plugins().Add();
  // The second plug-in is added with false and must hear nothing, which also shows that the walk
  // goes on past it to the third.
  Plugins().Add({}, false);
  Plugins().Add();
  Player().SetVolume(100);
  app().skin.dimmerlevel = 30;
  // Comparing the count catches a stray variable of any name. The volume and dimmer level above
  // are given known values for the same reason: a change to either would show.
  const size_t variables = app().shell.Variables.Size();
  Tap(310, 110);  // beyond the right end: 68813
  for (int p : {1, 3}) EXPECT_THAT(Plugins().At(p).moves, ElementsAre(SliderPlugins::Move{"myplugin.level", 68813, false}));
  EXPECT_THAT(Plugins().At(2).moves, IsEmpty());
  EXPECT_THAT(Queue(), ElementsAre("\"ONSLDmyplugin.level\""));
  EXPECT_EQ(Player().GetVolume(), 100);
  EXPECT_EQ(app().skin.dimmerlevel, 30);
  EXPECT_EQ(app().shell.Variables.Size(), variables);
}

TEST_F(SetSliderTest, EveryCallEndsWithTheScreensRefresh) {
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .code = "nothing.known"});
  int refreshes = 0;
  app().screen.Hooks.UpdateScreen = [&](SkinForm& s) {
    EXPECT_EQ(&s, &screen());
    ++refreshes;
  };
  Tap(150, 110);
  Key(1, 2);
  // One refresh for the whole tap, press and release together, and one for the key step, although
  // no owner knows this code.
  EXPECT_EQ(refreshes, 2);
}

TEST_F(SetSliderTest, WithoutAnInstalledRefreshTheSliderIsDrawnAtOnce) {
  const int n = Slider({.x = 100, .y = 100, .w = 200, .h = 20, .thumbSize = 20, .code = "$a$"});
  Tap(250, 110);
  EXPECT_EQ(Var("a"), "49152");
  EXPECT_EQ(LastValue(n), 49152);
  EXPECT_EQ(ThumbLeft(n), 235);  // 180 * 0.75 + 100
  // The thumb is 20 px long and starts at 235, so x = 240 lies inside it. The value 49152 is 150 /
  // 200 of 65536, the 0.75 used above.
  EXPECT_EQ(Pixel(240, 110), kThumbRgb);
}

// ---- Codes ----

TEST_F(SetSliderTest, MixerCodes) {
  RecordMixer(4);
  // Shared by the first two cases, so their order matters: 98 + 5 is clamped to 100, and the step
  // down then starts from 100 and gives 95.
  int32_t balance = 98;
  services().GetBalance = [&] { return balance; };
  services().SetBalance = [&](int32_t b) {
    balance = b;
    mixer.push_back("Balance " + std::to_string(b));
  };
  app().shell.mastervolmap = -3;
  app().screen.Touch.MixerWaveLine = 0;
  app().screen.Touch.MixerSynthLine = 5;
  // Returns 0 for an unknown name, which stands for no line, so "vol;Piano" steps nothing. The
  // name is lowered before the comparison, so "Synth" matches however the slider passes it on.
  app().screen.Touch.FindSource = [](const std::string& name) -> int16_t {
    return text::ToLower(name) == "synth" ? 5 : 0;
  };
  struct Case {
    const char* code;
    int mode;
    std::vector<std::string> want;
  } cases[] = {
      {"balance", 2, {"Balance 100", "Apply 3"}},  // +5 clamped to 100
      {"balance", 1, {"Balance 95", "Apply 3"}},
      {"master", 1, {"Master down"}},
      {"treble", 2, {"VolumeStep 5 up"}},
      {"bass", 1, {"VolumeStep 6 down"}},
      {"wave", 1, {}},  // no wave line
      {"synth", 2, {"VolumeStep 5 up"}},
      {"vol;Synth", 1, {"VolumeStep 5 down"}},
      {"vol;Piano", 1, {}},
  };
  for (const Case& c : cases) {
    mixer.clear();
    const int n = Slider({.x = 100, .y = 100, .w = 200, .h = 20, .code = c.code});
    // Each case adds another slider and leaves the earlier ones in place, so the key must go to
    // the number just returned.
    Key(n, c.mode);
    EXPECT_EQ(mixer, c.want) << c.code << " " << c.mode;
  }
}

// Volume moves by 13 within 0..255, and mode 1 lowers it: 200 becomes 187, and 5 stops at 0. The
// equalizer and preamp move by 3 within 0..63 the other way round: mode 1 raises 10 to 13, and
// mode 2 lowers 30 to 27. The code freq3 counts bands from one, the player from zero, hence band
// index 2.
TEST_F(SetSliderTest, PlayerCodesStepAndClamp) {
  SliderPlayer& p = Player();
  struct Case {
    const char* code;
    int mode;
    int32_t before;
    int32_t after;
  } cases[] = {
      {"winampvol", 1, 200, 187}, {"winampvol", 2, 250, 255}, {"winampvol", 1, 5, 0},
      {"freq3", 1, 10, 13},       {"freq3", 1, 62, 63},       {"freq3", 2, 2, 0},
      {"preampvol", 1, 61, 63},   {"preampvol", 2, 30, 27},
  };
  for (const Case& c : cases) {
    // Copied to a string so that the comparisons below test the text and not the pointer.
    const std::string code = c.code;
    if (code == "winampvol") p.SetVolume(c.before);
    if (code == "freq3") p.SetEQ(2, c.before);
    if (code == "preampvol") p.SetPreAmp(c.before);
    const int n = Slider({.x = 100, .y = 100, .w = 200, .h = 20, .code = c.code});
    Key(n, c.mode);
    const int32_t now = code == "winampvol" ? p.GetVolume() : code == "freq3" ? p.GetEQ(2) : p.GetPreAmp();
    EXPECT_EQ(now, c.after) << c.code << " " << c.mode << " " << c.before;
  }
}

TEST_F(SetSliderTest, KeyStepsOnABalanceSliderMoveByFiveAndQueueOneEvent) {
  const int n = Slider({.x = 100, .y = 100, .w = 200, .h = 20, .code = "balance"});
  int32_t balance = 50;
  services().GetBalance = [&] { return balance; };
  services().SetBalance = [&](int32_t b) { balance = b; };
  Key(n, 2);
  EXPECT_EQ(balance, 55);
  EXPECT_THAT(Queue(), ElementsAre("\"ONSLDbalance\""));
  Key(n, 1);
  EXPECT_EQ(balance, 50);
  // Vertical: the step up lands on the thumb's top edge, the step down below it.
  const int v = Slider({.x = 400, .y = 100, .w = 20, .h = 200, .vertical = true, .code = "balance"});
  // Places the new slider's thumb before the key steps, because a step's point is worked out from
  // the thumb's edge.
  screen().UpdateSliders();
  Key(v, 2);
  EXPECT_EQ(balance, 55);
  Key(v, 1);
  EXPECT_EQ(balance, 50);
}

TEST_F(SetSliderTest, SongAndVideoPositionsAreClampedForThePlayerButNotForThePlugins) {
  SliderPlayer& p = Player();
  p.length = 200000;
  std::vector<int32_t> seeks;
  services().SeekMPC = [&](int32_t percent) { seeks.push_back(percent); };
  Plugins().Add();
  const int song =
      Slider({.x = 100, .y = 100, .w = 200, .h = 20, .tx = 80, .ty = 100, .tw = 240, .th = 20, .code = "songpos"});
  const int video =
      Slider({.x = 100, .y = 200, .w = 200, .h = 20, .tx = 80, .ty = 200, .tw = 240, .th = 20, .code = "videopos"});
  // Both sliders are tapped at each x, so the plug-in hears every value twice. x = 150 is a
  // quarter of the track: 50000 of 200000 for the song, 25 percent for the video and 16384 for the
  // plug-in. The other two points lie 10 px beyond the ends, where the player gets the limits and
  // the plug-in the raw value.
  for (float x : {150.0f, 310.0f, 90.0f}) {
    Tap(x, 110);
    Tap(x, 210);
  }
  EXPECT_THAT(p.seeks, ElementsAre(50000, 200000, 0));
  EXPECT_THAT(seeks, ElementsAre(25, 100, 0));
  std::vector<int32_t> heard;
  for (const auto& m : Plugins().At(1).moves) heard.push_back(m.value);
  EXPECT_THAT(heard, ElementsAre(16384, 16384, 68813, 68813, -3277, -3277));
  (void)song;
  (void)video;
}

TEST_F(SetSliderTest, ListSlidersMoveTheShownList) {
  TouchList& pl = screen().Window().Add<TouchList>("PL", 0);
  // Rows 0 to 40 make the last index 40, so half the track is row 20 and a quarter is row 10
  // without rounding. The vertical list slider counts from its top, unlike a vertical "$" slider.
  for (int i = 0; i <= 40; ++i) pl.AddItem("row" + std::to_string(i));
  screen().PL = &pl;
  screen().ShowPL = true;
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .code = "plslider"});
  Slider({.x = 100, .y = 200, .w = 20, .h = 200, .vertical = true, .code = "PLSliderI"});
  Slider({.x = 100, .y = 450, .w = 200, .h = 20, .code = "dlslider"});
  Tap(200, 110);  // half way: item 20
  EXPECT_EQ(pl.Value(), 20);
  Tap(110, 250);  // a quarter from the top: item 10
  EXPECT_EQ(pl.Value(), 10);
  Tap(200, 460);  // no browser list: nothing, and no fault
  EXPECT_EQ(pl.Value(), 10);
  screen().ShowPL = false;
  // The right end would select row 40 if the list were shown; the value staying at 10 shows that a
  // hidden list is left alone.
  Tap(300, 110);
  EXPECT_EQ(pl.Value(), 10);
}

TEST_F(SetSliderTest, TheDimmerStoresItsLevelAsComputedAndAppliesOnlyAValidOne) {
  std::vector<std::string> calls;
  app().draw.Dimmer.OnWindowCall = [&](const std::string& c) { calls.push_back(c); };
  app().screen.Screens = {menu};
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .tx = 80, .ty = 100, .tw = 240, .th = 20, .code = "dimmer"});
  Tap(90, 110);  // 10 px left of the track: -3277
  // The right end gives 85, so -3277 is about -4.25 on that scale and is kept as -4. The negative
  // level is stored, yet the dimmer window gets no call for it.
  EXPECT_EQ(app().skin.dimmerlevel, -4);
  EXPECT_THAT(calls, IsEmpty());
  Tap(300, 110);  // the right end
  EXPECT_EQ(app().skin.dimmerlevel, 85);
  EXPECT_THAT(calls, ::testing::Contains("Show"));
  EXPECT_EQ(Var("dimmerlevel"), "85");
}

TEST_F(SetSliderTest, NoOwnerInstalledSkipsEveryActionButNotTheEvent) {
  for (const char* code : {"master", "balance", "treble", "bass", "freq1", "wave", "winampvol", "preampvol",
                           "songpos", "videopos", "plslider", "vol;Synth"}) {
    // Without this the events of earlier codes would pile up and the single-element check would
    // fail from the second code on.
    app().command.CommandQueue.Clear();
    const int n = Slider({.x = 100, .y = 100, .w = 200, .h = 20, .code = code});
    Key(n, 1);
    EXPECT_THAT(Queue(), ElementsAre("\"ONSLD" + text::ToLower(code) + "\"")) << code;
  }
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
}

// ---- Bad input ----

TEST_F(SetSliderTest, ATrackWithoutLengthGivesZeroAndMovesNothing) {
  Player().length = 100000;
  TouchList& pl = screen().Window().Add<TouchList>("PL", 0);
  for (int i = 0; i <= 9; ++i) pl.AddItem("row");
  // A starting row other than 0 makes a wrong move to the first row visible.
  pl.SetValue(5);
  screen().PL = &pl;
  screen().ShowPL = true;
  Plugins().Add();
  // Zero-width tracks with touch areas of their own.
  Slider({.x = 100, .y = 100, .w = 0, .h = 20, .tx = 90, .ty = 100, .tw = 20, .th = 20, .code = "songpos"});
  Slider({.x = 100, .y = 200, .w = 0, .h = 20, .tx = 90, .ty = 200, .tw = 20, .th = 20, .code = "plslider"});
  Slider({.x = 100, .y = 300, .w = 0, .h = 20, .tx = 90, .ty = 300, .tw = 20, .th = 20, .code = "$z$"});
  // Each tap is inside the touch area 90..110 but 5 px off a track of width 0, where a plain
  // division would have no usable result. The value becomes 0, which the variable and the plug-in
  // receive, while the player is not even asked to seek to 0 and the list keeps its row.
  Tap(105, 110);
  Tap(105, 210);
  Tap(105, 310);
  EXPECT_THAT(Player().seeks, IsEmpty());
  EXPECT_EQ(pl.Value(), 5);
  EXPECT_EQ(Var("z"), "0");
  for (const auto& m : Plugins().At(1).moves) EXPECT_EQ(m.value, 0) << m.code;
}

TEST_F(SetSliderTest, ASliderButtonWhoseNumberNamesNoSliderDoesNothing) {
  screen().AddBtn("B,10,10,50,50,\"SLIDER\",7");
  int refreshes = 0;
  app().screen.Hooks.UpdateScreen = [&](SkinForm&) { ++refreshes; };
  Tap(20, 20);
  // With no slider on the screen, 7 is past the end and 0 is below the first number. Both are
  // refused before the event and the refresh that a valid slider gets.
  Key(7, 2);
  Key(0, 1);
  EXPECT_THAT(Queue(), IsEmpty());
  EXPECT_EQ(refreshes, 0);
}

// ---- A held touch ----

class HeldSliderTest : public SetSliderTest {
 protected:
  void SetUp() override {
    SetSliderTest::SetUp();
    AddCollectionDefaults();
    app().screen.Heartbeat.KnownScreenSize = {800, 480};
    menu->TimerUpdate->SetEnabled(true);
  }
  // Runs the platform loop for n steps of 100 ms; the tests count each step as one tick of the
  // update timer enabled above.
  void Ticks(int n) { platform.Loop().RunFor(std::chrono::milliseconds(100) * n); }
};

TEST_F(HeldSliderTest, AHeldStepCodeStepsTowardsTheFingerUntilTheThumbPassesIt) {
  // Vertical track 100..356, thumb length 10: volume 200 puts the thumb's
  // top at 154; each step of 13 moves it about 12 px down.
  Slider({.x = 100, .y = 100, .w = 20, .h = 256, .vertical = true, .code = "winampvol"});
  Player().SetVolume(200);
  screen().UpdateSliders();
  // The thumb can travel 256 - 10 = 246 px, and high volumes sit at the top: (256 - 200) * 246 /
  // 256 is about 54, so the top edge is at 154.
  ASSERT_EQ(ThumbTop(1), 154);
  std::vector<int32_t> volumes;
  // The finger is below the thumb's top edge, so the held touch steps down. The press itself and
  // the first two ticks change nothing.
  platform.Input().PointerDown(110, 200);
  for (int tick = 1; tick <= 8; ++tick) {
    Ticks(1);
    volumes.push_back(Player().GetVolume());
  }
  platform.Input().PointerUp(110, 200);
  // Ticks 3 to 6 step down (thumb tops 166, 179, 191, 204); the thumb has
  // then passed the finger at 200 and the later ticks do nothing.
  EXPECT_THAT(volumes, ElementsAre(200, 200, 187, 174, 161, 148, 148, 148));
  // The release adds no step. The thumb at 204 is now below the finger at 200, so a fresh decision
  // would step up to 161; without the direction lock the held touch would swing between 148 and
  // 161.
  EXPECT_EQ(Player().GetVolume(), 148);
}

TEST_F(HeldSliderTest, TheThumbsEdgeDecidesTheDirection) {
  Player().SetVolume(128);
  // Vertical: thumb top at round(128 * 246 / 256) + 100 = 223.
  Slider({.x = 100, .y = 100, .w = 20, .h = 256, .vertical = true, .code = "winampvol"});
  // Horizontal: thumb left at round(128 * 246 / 256) + 100 = 223.
  Slider({.x = 100, .y = 400, .w = 256, .h = 20, .code = "winampvol"});
  screen().UpdateSliders();
  ASSERT_EQ(ThumbTop(1), 223);
  ASSERT_EQ(ThumbLeft(2), 223);
  struct Case {
    float x, y;
    int32_t after;
  } cases[] = {
      // Taps far apart, so that none doubles the one before it.
      {110, 223, 141},  // exactly on the top edge: up
      {223, 410, 141},  // on the left edge: up
      {110, 224, 115},  // just below the top edge: down
      {222, 410, 115},  // left of the left edge: down
  };
  for (const Case& c : cases) {
    Player().SetVolume(128);
    // Puts both thumbs back at 223 after the previous case moved the shared volume. One step of 13
    // then gives 141 or 115, which tells the direction apart.
    screen().UpdateSliders();
    Tap(c.x, c.y);
    EXPECT_EQ(Player().GetVolume(), c.after) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace dw::test
