// The radio's line input played by the libmpv adapter from the ALSA capture
// device "radioaudio" names.
#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

#include "playback/MpvFixture.h"
#include "support/AlsaTestDevice.h"
#include "support/Patience.h"

namespace dw::test {
namespace lineinmpv {

class LineInMpvTest : public MpvFixture {
 protected:
  void SetUp() override {
    MpvFixture::SetUp();
    // ALSA's null device only: it captures silence and reaches no card.
    UseAlsaConfig(dir.Write("null.conf", "pcm.null { type null }\n"));
  }
  void TearDown() override {
    MpvFixture::TearDown();
    UseAlsaConfig(kNoSoundCardConfig);
  }
  static void UseAlsaConfig(const std::string& config) {
    ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    snd_config_update_free_global();
  }
  std::string PlayLineIn(const std::string& device) {
    app().shell.radioaudio = device;
    MpvPlayer& p = Start();
    p.AddItem("line://title=Radio,srate=44100,bps=16,nch=2");
    p.Play();
    RunFor(std::chrono::milliseconds(1500));
    return p.Status();
  }
};

TEST_F(LineInMpvTest, TheLineInputPlaysFromTheCaptureDeviceTheSettingNames) {
  EXPECT_EQ(PlayLineIn("null"), "PLAYING");
  EXPECT_EQ(player->list(0), "line://title=Radio,srate=44100,bps=16,nch=2") << "the list keeps the item";
}

TEST_F(LineInMpvTest, ACaptureDeviceThatIsNotThereEndsThePlaying) {
  PlayLineIn("nosuchdevice");
  // The device's failure reaches the player when mpv gets to it: later on
  // a busy machine.
  Until([&] { return player->Status() == "STOPPED"; }, Patience());
  EXPECT_EQ(player->Status(), "STOPPED");
}

}  // namespace lineinmpv
}  // namespace dw::test
