// Slider values: plug-in answers, the built-in codes read through their
// owners (recording stand-ins here), the "vol" and "$" forms, the video and
// list positions, and what stays 0 while an owner is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "command/CommandFixture.h"
#include "platform/forms/Form.h"
#include "support/SliderPlayer.h"
#include "support/SliderPlugins.h"
#include "touchlist/TouchList.h"
#include "values/GetSliderValue.h"

namespace dw::test {
namespace {

class GetSliderValueTest : public CommandTest {
 protected:
  SliderServices& services() { return app().values.Sliders; }
  SliderPlayer& Player() {
    if (!player) {
      player = std::make_shared<SliderPlayer>();
      app().player.Player = player;
    }
    return *player;
  }
  // A mixer whose line i has volume 1000 * i, for lines 1 to `lines`.
  void Mixer(int16_t lines) {
    services().GetSourceVolume = [lines](int32_t line) -> std::optional<int32_t> {
      if (line < 1 || line > lines) return std::nullopt;
      return 1000 * line;
    };
  }
  SliderPlugins& Plugins() {
    if (!app().command.Plugins) app().command.Plugins = std::make_unique<SliderPlugins>();
    return static_cast<SliderPlugins&>(*app().command.Plugins);
  }
  // The current screen's play list with items 0..max.
  TouchList& PlayList(int32_t max) {
    TouchList& list = menu->Window().Add<TouchList>("PL", 0);
    for (int32_t i = 0; i <= max; ++i) list.AddItem("row" + std::to_string(i));
    menu->PL = &list;
    menu->ShowPL = true;
    return list;
  }

  std::shared_ptr<SliderPlayer> player;
};

TEST_F(GetSliderValueTest, MixerToneAndBalanceCodes) {
  Mixer(6);
  services().MixerLineCount = [] { return int16_t{4}; };
  services().GetBalance = [] { return 50; };
  app().shell.mastervolmap = -2;
  app().screen.Touch.MixerWaveLine = 3;
  app().screen.Touch.MixerCDLine = 0;
  struct Case {
    const char* code;
    int32_t want;
  } cases[] = {
      {"master", 2000},  // the line of abs(mastervolmap)
      {"balance", 32768},
      {"treble", 5000},  // after the 4 source lines
      {"bass", 6000},
      {"wave", 3000},
      {"WAVE", 3000},
      {"cd", 0},  // the card has no CD line
      {"line", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSliderValue(c.code, false), c.want) << c.code;
}

TEST_F(GetSliderValueTest, PlayerCodes) {
  SliderPlayer& p = Player();
  p.SetVolume(200);
  p.SetPreAmp(63);
  p.SetEQ(2, 10);
  p.SetEQ(9, 0);
  p.length = 180000;
  p.position = 45000;
  struct Case {
    const char* code;
    int32_t want;
  } cases[] = {
      {"winampvol", 51200},
      {"preampvol", 0},
      {"freq3", 55134},  // 65536 - 1040.25 * 10 = 55133.5, half to even
      {"FREQ3", 55134},
      {"freq10", 65536},
      {"songpos", 16384},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSliderValue(c.code, false), c.want) << c.code;

  // XM as the source shows no song position; nor does a track of length 0.
  services().XMIsActive = [] { return true; };
  EXPECT_EQ(GetSliderValue("songpos", false), 0);
  services().XMIsActive = [] { return false; };
  p.length = 0;
  EXPECT_EQ(GetSliderValue("songpos", false), 0);
}

TEST_F(GetSliderValueTest, ReceiverPhoneGpsCpuAndDimmerCodes) {
  services().PhoneSignal = [] { return 50; };
  services().PhoneBattery = [] { return 100; };
  services().RadioSignal = [] { return 15; };
  services().HDSignal = [] { return 65535; };
  services().XMSignalValue1 = [] { return 3; };
  services().XMSignalValue2 = [] { return 1; };
  services().SRSignalValue1 = [] { return 2; };
  services().SRSignalValue2 = [] { return 0; };
  services().GPSSats = [] { return 6; };
  services().CPUQuery = [] { return std::optional<int32_t>(25); };
  struct Case {
    const char* code;
    int16_t dimmer;
    int32_t want;
  } cases[] = {
      {"signal_strength_rozed", 0, 32768},
      {"battery_strength_rozed", 0, 65536},
      {"rsignal", 0, 0},  // 65536 - 15 * 4369.06 rounds to 0
      {"hdsignal", 0, 65535},
      {"xmsat", 0, 65536},
      {"xmter", 0, 21845},
      {"srsat", 0, 43691},
      {"srter", 0, 0},
      {"gpssignal", 0, 32768},
      {"cpu", 0, 16384},
      {"dimmer", 85, 65536},
      {"dimmer", 42, 32382},
      {"Dimmer", 0, 0},
  };
  for (const Case& c : cases) {
    app().skin.dimmerlevel = c.dimmer;
    EXPECT_EQ(GetSliderValue(c.code, false), c.want) << c.code << " " << c.dimmer;
  }
  services().RadioSignal = [] { return 0; };
  EXPECT_EQ(GetSliderValue("rsignal", false), 65536);
}

TEST_F(GetSliderValueTest, VideoPositionReadsHoursOrMinutes) {
  struct Case {
    const char* position;
    const char* total;
    int32_t want;
  } cases[] = {
      {"00:01:30", "00:03:00", 32768},
      {"01:30", "03:00", 32768},
      {"00:00:00", "00:00:00", 0},  // no length: the step is skipped
      {"garbage", "03:00", 0},
      {"1:00:00", "2:00", 32768},  // seven characters read as minutes
  };
  for (const Case& c : cases) {
    services().VideoPosition = [&] { return std::string(c.position); };
    services().VideoTotalTime = [&] { return std::string(c.total); };
    EXPECT_EQ(GetSliderValue("videopos", false), c.want) << c.position << " / " << c.total;
  }
}

TEST_F(GetSliderValueTest, ListPositions) {
  TouchList& pl = PlayList(40);
  pl.DisplayMode = 3;
  pl.View.TopItem = 10;
  pl.SetValue(20);
  struct Case {
    const char* code;
    bool vertical;
    int32_t want;
  } cases[] = {
      {"plslideri", false, 16384},  // the top row in display mode 3
      {"plslider", false, 32768},   // the selection
      {"plslider", true, 32768},
      {"PLSLIDERI", false, 32768},  // the "i" test reads the code as given
      {"dlslider", false, 0},       // no browser list on this screen
  };
  for (const Case& c : cases) EXPECT_EQ(GetSliderValue(c.code, c.vertical), c.want) << c.code << c.vertical;

  pl.SetValue(0);
  EXPECT_EQ(GetSliderValue("plslider", true), 65536);

  // The list shown on another screen does not count.
  menu->ShowPL = false;
  EXPECT_EQ(GetSliderValue("plslider", true), 0);
}

TEST_F(GetSliderValueTest, AnEmptyListDividesByOne) {
  PlayList(0);
  EXPECT_EQ(GetSliderValue("plslider", false), 0);
  EXPECT_EQ(GetSliderValue("plslider", true), 65536);
}

TEST_F(GetSliderValueTest, MixerSourceByNameAndVariables) {
  Mixer(5);
  app().screen.Touch.FindSource = [](const std::string& name) -> int16_t {
    return text::ToLower(name) == "synth" ? 4 : 0;
  };
  auto& vars = app().shell.Variables;
  vars.Set("speed", "55.6 mph");
  vars.Set("big", "1e40");
  vars.Set("low", "-12");
  struct Case {
    const char* code;
    int32_t want;
  } cases[] = {
      {"vol;Synth", 4000}, {"VOL:SYNTH", 4000}, {"vol;Piano", 0}, {"$speed$", 56},
      {"$missing$", 0},    {"$big$", 0},        {"$low$", -12},   {"$", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSliderValue(c.code, false), c.want) << c.code;
}

TEST_F(GetSliderValueTest, PluginsAnswerFirstAndBuiltInCodesOverrule) {
  Mixer(3);
  app().shell.mastervolmap = 1;
  Plugins().Add({{"master", 500}, {"myplugin.level", 500}});
  Plugins().Add({{"myplugin.level", 700}, {"declined", -1}});
  Plugins().Add({{"myplugin.level", 900}}, false);  // not active: not asked
  EXPECT_EQ(GetSliderValue("master", false), 1000);
  EXPECT_EQ(GetSliderValue("myplugin.level", false), 700);
  EXPECT_EQ(GetSliderValue("declined", false), 0);
  EXPECT_EQ(GetSliderValue("unknown.code", false), 0);

  // A built-in code whose owner is missing keeps the plug-in's answer.
  app().values.Sliders.GetSourceVolume = nullptr;
  EXPECT_EQ(GetSliderValue("master", false), 500);
  // A variable replaces a plug-in's answer.
  Plugins().At(1).answers["$v$"] = 500;
  app().shell.Variables.Set("v", "12");
  EXPECT_EQ(GetSliderValue("$v$", false), 12);
}

TEST_F(GetSliderValueTest, EveryCodeIsZeroWithNoOwnerInstalled) {
  app().shell.mastervolmap = 1;
  app().skin.dimmerlevel = 0;
  for (const char* code :
       {"signal_strength_rozed", "battery_strength_rozed", "master", "balance", "treble", "bass", "freq1", "freq10",
        "wave", "line", "cd", "aux", "synth", "winampvol", "preampvol", "songpos", "videopos", "rsignal", "xmsat",
        "xmter", "srsat", "srter", "gpssignal", "plslider", "dlslideri", "pbslider", "clslider", "cpu", "hdsignal",
        "vol;Synth", "$nothing$"})
    EXPECT_EQ(GetSliderValue(code, false), 0) << code;
  EXPECT_TRUE(Log().empty());
}

TEST_F(GetSliderValueTest, OnlyAMixerCodeNothingCouldReadShowsThereIsNoMixer) {
  struct Case {
    const char* code;
    bool noMixer;
  };
  const Case cases[] = {{"master", true},  {"BALANCE", true},  {"treble", true}, {"bass", true},
                        {"wave", true},    {"line", true},     {"cd", true},     {"aux", true},
                        {"synth", true},   {"vol;Synth", true}, {"songpos", false}, {"winampvol", false},
                        {"freq1", false},  {"dimmer", false},  {"$v$", false},   {"rsignal", false}};
  for (const Case& c : cases) EXPECT_EQ(ReadSliderValue(c.code, false).noMixer, c.noMixer) << c.code;

  // A plug-in that answers for the mixer's code stands in for it.
  Plugins().Add({{"master", 700}});
  EXPECT_EQ(ReadSliderValue("master", false).value, 700);
  EXPECT_FALSE(ReadSliderValue("master", false).noMixer);

  // With a mixer, its codes read it.
  app().shell.mastervolmap = 1;
  Mixer(2);
  services().MixerLineCount = [] { return int16_t{0}; };
  services().GetBalance = [] { return 50; };
  app().screen.Touch.FindSource = [](const std::string&) { return int16_t{1}; };
  for (const Case& c : cases) EXPECT_FALSE(ReadSliderValue(c.code, false).noMixer) << c.code;
}

TEST_F(GetSliderValueTest, ACodeBeyondTheTenBandsIsNoBuiltInCode) {
  SliderPlayer& p = Player();
  p.SetEQ(2, 0);
  Plugins().Add({{"freq11", 300}, {"freq3", 300}});
  // freq11 names no band: no row matches, the plug-in's answer stands.
  EXPECT_EQ(GetSliderValue("freq11", false), 300);
  EXPECT_EQ(GetSliderValue("freq3", false), 65536);
}

}  // namespace
}  // namespace dw::test
