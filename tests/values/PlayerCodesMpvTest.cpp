// The player codes on the libmpv adapter (null output): the sample rate of
// what plays, and the exec table's player-state context, which compares
// with the "status" label.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "command/EventNames.h"
#include "command/Exec.h"
#include "command/ExecTable.h"
#include "playback/MpvFixture.h"
#include "playback/player/MpvPlayer.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "values/LabelText.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

class PlayerCodesWithMpv : public MpvFixture {
 protected:
  void SetUp() override {
    MpvFixture::SetUp();
    InstallLabelServices();
    mpv = std::make_shared<MpvPlayer>(loop);
    bool hide = true;
    mpv->start(hide);
    app().player.Player = mpv;
  }
  void TearDown() override {
    app().player.Player.reset();
    mpv.reset();
    MpvFixture::TearDown();
  }
  // Plays a WAV of that sample rate until mpv reports its length.
  void PlayWav(int32_t rate) {
    mpv->AddItem(dir.Write("tone.wav", WavBytes(30000, rate)));
    int32_t first = 0;
    mpv->PlayItem(first);
    ASSERT_TRUE(Until([&] { return mpv->GetTrackLength() > 29000; }));
  }

  std::shared_ptr<MpvPlayer> mpv;
};

TEST_F(PlayerCodesWithMpv, TheSampleRateShowsOnlyWhileSomethingIsLoaded) {
  EXPECT_EQ(GetLabelText("khz", ""), "");
  EXPECT_EQ(GetLabelText("=[||khz||=]", ""), "[]");
  PlayWav(44100);
  ASSERT_TRUE(Until([&] { return !GetLabelText("khz", "").empty(); }));
  EXPECT_EQ(GetLabelText("khz", ""), "44Khz");
  mpv->StopTrack();
  EXPECT_EQ(GetLabelText("khz", ""), "");
}

TEST_F(PlayerCodesWithMpv, AnExecTableRowWithThePlayContextRunsOnlyWhilePlaying) {
  BuildEventNames();
  ScreenHandle menu = NewScreen();
  menu->Tag = "menu.skin";
  app().screen.Screens.push_back(menu);
  app().screen.CurScreen = "menu.skin";
  dir.Write("ExecTBL.INI", "\"probe\",\"load;second.skin\",play\r\n");
  LoadExecTable("");

  PlayWav(8000);
  ASSERT_EQ(GetLabelText("status", ""), "PLAY");
  Exec("\"probe\"", menu);
  EXPECT_EQ(LogCount("Executing: load;second.skin"), 1u) << Log();

  mpv->Pause();
  ASSERT_TRUE(Until([&] { return mpv->Status() == "PAUSED"; }));
  Exec("\"probe\"", menu);
  EXPECT_EQ(LogCount("Executing: load;second.skin"), 1u);
}

}  // namespace
}  // namespace dw::test
