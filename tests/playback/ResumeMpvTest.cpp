// The resume with the libmpv adapter end to end: what one run saves, the
// next run's new adapter resumes, on a loop with the real clock (mpv plays
// to its null output).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/Runtime.h"
#include "platform/loop/SystemClock.h"
#include "playback/MpvFixture.h"
#include "playback/player/MpvPlayer.h"
#include "playback/Resume.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Text.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

class ResumeWithMpv : public MpvFixture {
 protected:
  void SetUp() override {
    MpvFixture::SetUp();
    // CheckResume waits on the program's loop: the player's events must be
    // drained by that same loop, on the real clock.
    runtime = std::make_unique<platform::Runtime>(std::make_unique<platform::SystemClock>(),
                                                  std::make_unique<platform::HeadlessDisplay>(320, 240),
                                                  std::make_unique<platform::FakeDisplayModes>(
                                                      platform::DisplayMode{320, 240, 32, 60}));
    app().runtime = runtime.get();
  }
  void TearDown() override {
    app().player.Player.reset();
    mpv.reset();
    app().runtime = nullptr;
    MpvFixture::TearDown();
    runtime.reset();
  }

  std::shared_ptr<MpvPlayer> NewAdapter() {
    auto p = std::make_shared<MpvPlayer>(runtime->Loop());
    bool hide = true;
    p->start(hide);
    app().player.Player = p;
    return p;
  }
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    return runtime->Loop().RunUntil(done, limit);
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<MpvPlayer> mpv;
};

TEST_F(ResumeWithMpv, APausedEntryComesBackPausedAtItsPlaceInTheNextRun) {
  // Lengths tell the entries apart.
  const std::string files[] = {Wav("a.wav", 10000), Wav("b.wav", 11000), Wav("c.wav", 12000)};
  mpv = NewAdapter();
  for (const std::string& f : files) mpv->AddItem(f);
  int32_t one = 1;
  mpv->PlayItem(one);
  ASSERT_TRUE(RunUntil([&] { return std::abs(mpv->GetTrackLength() - 11000) <= 50; }));
  mpv->Pause();
  mpv->SetTrackPosition(2000);
  runtime->Loop().RunFor(400ms);
  ASSERT_EQ(mpv->Status(), "PAUSED");
  SaveResume(false, false);
  const auto lines = text::SplitLines(dir.Read(CachePath("resume.ini")));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], "-2000");

  // The next run: a new adapter reads its list back, stopped at the top.
  mpv->Shutdown();
  mpv.reset();
  app().player.Player.reset();
  mpv = NewAdapter();
  ASSERT_EQ(mpv->GetPlaylistLength(), 3);
  ASSERT_EQ(mpv->Status(), "STOPPED");
  mpv->SetVolume(180);
  app().shell.resumemusic = 1;
  CheckResume();
  EXPECT_EQ(mpv->Status(), "PAUSED");
  EXPECT_EQ(mpv->GetPlaylistPos(), 1);
  EXPECT_NEAR(mpv->GetTrackLength(), 11000, 50);
  EXPECT_NEAR(mpv->GetTrackPosition(), 2000, 50);
  EXPECT_EQ(mpv->GetVolume(), 180);
  EXPECT_FALSE(std::filesystem::exists(CachePath("resume.ini")));
  // mpv itself stands there: playing on goes on from 2 s, not from the start.
  mpv->Play();
  runtime->Loop().RunFor(300ms);
  EXPECT_GE(mpv->GetTrackPosition(), 1950);
  EXPECT_LE(mpv->GetTrackPosition(), 4000);
}

}  // namespace
}  // namespace dw::test
