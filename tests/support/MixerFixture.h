#pragma once
// Tests of the mixer: a fresh App with the settings collection's defaults,
// the debug log on in a scratch folder, and a way to open a made-up mixer
// device in place of the sound card.
#include <memory>
#include <string>
#include <vector>

#include "playback/mixer/FakeMixerBackend.h"
#include "playback/mixer/Mixer.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/SettingsReader.h"
#include "shell/Text.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"

namespace dw::test {

class MixerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    AddCollectionDefaults();
  }
  void TearDown() override {
    CloseDebugLog();
    AppTest::TearDown();
  }

  // Opens the fake as the mixer device (and keeps it for the test to look at).
  std::shared_ptr<FakeMixerBackend> Open(std::shared_ptr<FakeMixerBackend> device) {
    app().mixer.OpenBackend = [device](const std::string&, std::string*) { return device; };
    EXPECT_TRUE(OpenMixer());
    return device;
  }
  std::shared_ptr<FakeMixerBackend> OpenAndRead(std::shared_ptr<FakeMixerBackend> device) {
    Open(device);
    ReadMixer();
    return device;
  }

  // The debug log's texts without their time stamps.
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    for (const std::string& line : text::SplitLines(dir.Read("debug.txt"))) {
      const size_t colon = line.find(": ");
      if (colon != std::string::npos) texts.push_back(line.substr(colon + 2));
    }
    return texts;
  }

  TempDir dir;
};

}  // namespace dw::test
