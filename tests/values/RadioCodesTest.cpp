// The radio's label codes with a radio state of the test (frequency, band,
// preset, RDS texts, the radioSHARK texts), the tuner program asked for its
// texts over the bus, and the radio's indicators and signal slider once the
// radio's values are installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "radio/device/SimulatedRadioDevice.h"
#include "skin/SkinFixture.h"
#include "support/AnsweringPeer.h"
#include "support/WindowScene.h"
#include "values/GetIndicatorState.h"
#include "values/GetSliderValue.h"
#include "values/LabelText.h"
#include "values/RadioCodes.h"

namespace dw::test {
namespace radiocodes {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks what labels, indicators and the signal slider show for the radio. Tests set the fields of
// the app's radio state and ask by code through GetLabelText, GetIndicatorState or GetSliderValue.
// InstallRadioValues has to run after the window scene is set up and before a code is asked for.
// Two tests go beyond stored fields: one has a peer on the bus play the tuner program, the other
// gives the radio a simulated tuner.
class RadioCodesTest : public WindowScene<SkinTest> {
 protected:
  void SetUp() override {
    WindowScene<SkinTest>::SetUp();
    InstallRadioValues();
  }
  static std::string Label(const std::string& code) { return GetLabelText(code, ""); }
  std::string State(const std::string& code) { return GetIndicatorState(code, handle); }
  RadioState& radio() { return app().radio; }
};

TEST_F(RadioCodesTest, TheFrequencyAndItsBand) {
  struct Case {
    int16_t frequency;
    bool decimalComma;
    const char *frequence, *band, *unit;
  };
  // 1710 is the last AM value and 1711 the first FM one. An FM value is in hundredths of a
  // megahertz, so 8750 shows as 87.50; an AM value is shown whole, and the decimal comma does not
  // affect it.
  const Case cases[] = {
      {8750, false, "87.50", "FM", "MHz"},  {8750, true, "87,50", "FM", "MHz"},
      {10110, false, "101.10", "FM", "MHz"}, {1710, false, "1710", "AM", "KHz"},
      {1711, false, "17.11", "FM", "MHz"},   {531, true, "531", "AM", "KHz"},
      {0, false, "0", "AM", "KHz"},
  };
  for (const Case& c : cases) {
    radio().RadioFreq = c.frequency;
    app().shell.DecimalComma = c.decimalComma;
    EXPECT_EQ(Label("frequence"), c.frequence) << c.frequency;
    EXPECT_EQ(Label("FMAM"), c.band) << c.frequency;
    EXPECT_EQ(Label("mhzkhz"), c.unit) << c.frequency;
  }
}

TEST_F(RadioCodesTest, ThePresetAndTheTexts) {
  // Presets count from 1, so entry 0 is a blank filler.
  app().player.PlaylistTitles = {"", "One", "Two", "Three"};
  struct Case {
    int16_t index;
    const char *name, *number;
  };
  // The name and the number have different limits: index 9 lies beyond the list and has no name,
  // yet its number is shown. Zero and negative indexes blank both.
  const Case cases[] = {{0, "", ""}, {3, "Three", "3"}, {1, "One", "1"}, {-2, "", ""}, {9, "", "9"}};
  for (const Case& c : cases) {
    radio().PresetIndex = c.index;
    EXPECT_EQ(Label("station"), c.name) << c.index;
    EXPECT_EQ(Label("radioname"), c.name) << c.index;
    EXPECT_EQ(Label("preset"), c.number) << c.index;
    EXPECT_EQ(Label("radionumber"), c.number) << c.index;
  }
  radio().RDSName = "ALPHA FM";
  radio().RDSText = "Hello road";
  radio().RadioPTYText = "Pop music";
  radio().SharkStatusText = "Recording";
  radio().SharkVolumeText = "50";
  EXPECT_EQ(Label("rdsname"), "ALPHA FM");
  EXPECT_EQ(Label("RDSText"), "Hello road");
  EXPECT_EQ(Label("pty"), "Pop music");
  EXPECT_EQ(Label("rdssignal"), "");
  EXPECT_EQ(Label("radiostatus"), "Recording");
  EXPECT_EQ(Label("radiovolume"), "50%");
  radio().RadioFreq = 8750;
  EXPECT_EQ(Label("frequence||mhzkhz"), "87.50MHz") << "parts join as a label builds them";
}

TEST_F(RadioCodesTest, TheTunerProgramIsAskedForItsTextsOnlyWhenItIsTheTuner) {
  Bus();
  auto peer = std::make_unique<AnsweringPeer>(dir / "bus", "Blaupunkt");
  // Waits until the peer's window is seen on the bus; asked earlier, the labels would find no
  // tuner program to send to.
  Pump([&] { return !Bus().Windows().empty(); });
  radio().RDSName = "Old";
  radio().RDSText = "Old text";
  app().shell.radiomode = 2;
  EXPECT_EQ(Label("rdsname"), "Old");
  app().shell.radiomode = 5;
  EXPECT_EQ(Label("rdsname"), "Old") << "the value at once, without waiting for the answer";
  EXPECT_EQ(Label("rdstext"), "Old text");
  // The exact list also proves that the question in mode 2 sent nothing, as rdsname appears once
  // although it was asked for in both modes.
  EXPECT_THAT(peer->Texts(), ElementsAre("getrdsname", "getrdstext"));
  peer.reset();
  // The peer's departure must be seen on the bus before the last question, or the label might
  // still address it.
  Pump([&] { return Bus().Windows().empty(); });
  EXPECT_EQ(Label("rdsname"), "Old") << "no tuner program: nothing sent, the value shown";
}

TEST_F(RadioCodesTest, TheRadiosIndicatorsAndSignalSlider) {
  struct Flag {
    const char* code;
    std::function<void(bool)> set;
  };
  // The flags live partly in the radio state and partly in the startup state. The recording
  // indicator has no flag of its own: it is on while the radioSHARK's record text is not empty.
  const Flag flags[] = {
      {"tp", [](bool on) { app().radio.RDSTP = on; }},
      {"ta", [](bool on) { app().startup.RDSTA = on; }},
      {"af", [](bool on) { app().startup.RDSAF = on; }},
      {"scan", [](bool on) { app().startup.ScanOn = on; }},
      {"local", [](bool on) { app().radio.LocalMode = on; }},
      {"presetmode", [](bool on) { app().radio.PresetModeOn = on; }},
      {"pty", [](bool on) { app().radio.RDSPTY = on; }},
      {"stereo", [](bool on) { app().radio.RadioStereo = on; }},
      {"radiorecord", [](bool on) { app().radio.SharkRecText = on ? "REC" : ""; }},
  };
  for (const Flag& f : flags) {
    f.set(true);
    EXPECT_EQ(State(f.code), "True") << f.code;
    f.set(false);
    EXPECT_EQ(State(f.code), "False") << f.code;
  }
  // The radio card asks its tuner, whatever was kept; no tuner, no stereo.
  app().shell.radiomode = 1;
  app().radio.RadioStereo = true;
  EXPECT_EQ(State("stereo"), "False");
  // The file gives frequencies in hundredths of a megahertz, SetFrequency takes hertz: 9470 is
  // 94,700,000. The last field says whether the station is stereo.
  dir.Write("radiosim.ini", "10110|90|1\n9470|90|0\n");
  auto sim = std::make_shared<SimulatedRadioDevice>(dir / "radiosim.ini", nullptr);
  sim->Open();
  app().radio.Device = sim;
  sim->SetFrequency(94'700'000);
  EXPECT_EQ(State("stereo"), "False");
  // The kept flag is set against the expected answer, as it was for the station before, so both
  // results can come from nowhere but the tuner.
  app().radio.RadioStereo = false;
  sim->SetFrequency(101'100'000);
  EXPECT_EQ(State("stereo"), "True");

  struct Level {
    int32_t signal, slider;
  };
  // The slider runs against the signal: 15 is position 0 and 0 is the full 65536. For 8 the figure
  // fits 8 * 65536 / 15 = 34952 with the fraction dropped, and 65536 - 34952 = 30584.
  for (const Level l : {Level{15, 0}, Level{0, 65536}, Level{8, 30584}}) {
    app().radio.RadioSignal = l.signal;
    EXPECT_EQ(GetSliderValue("rsignal", false), l.slider) << l.signal;
  }
}

}  // namespace radiocodes
}  // namespace dw::test
