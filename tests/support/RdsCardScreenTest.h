#pragma once
// The dispatcher's screen fixture with the card family with RDS (radio mode
// 2) on the simulated tuner, the radio installed as the program installs it
// and a radio screen that lists the presets. Each test writes its own
// radiosim.ini and rcache.ini before it shows the radio.
#include "command/ScreenWordsFixture.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "support/RadioScreenPresetList.h"

namespace dw::test {

class RdsCardScreenTest : public ScreenWordsTest {
 protected:
  void SetUp() override {
    ScreenWordsTest::SetUp();
    InstallRadio();
    InitRadioTables();
    app().shell.radiomode = 2;
    app().shell.radiodevice = "sim";
    GiveTheRadioScreenAPresetList(Hooks());
  }
  void TearDown() override {
    app().radio.Device.reset();
    ScreenWordsTest::TearDown();
  }
  RadioState& radio() { return app().radio; }
  SimulatedRadioDevice& Sim() { return *dynamic_cast<SimulatedRadioDevice*>(radio().Device.get()); }
};

}  // namespace dw::test
