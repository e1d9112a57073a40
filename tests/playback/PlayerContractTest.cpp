// What every player adapter promises its callers, run against the
// in-memory fake and against the libmpv adapter playing real WAV files.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "playback/FakePlayer.h"
#include "playback/MpvFixture.h"

namespace dw {
namespace {

using namespace std::chrono_literals;

class PlayerContract : public test::MpvFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    MpvFixture::SetUp();
    // Lengths tell the entries apart once one plays.
    files = {Wav("a.wav", 10000), Wav("b.wav", 11000), Wav("c.wav", 12000)};
    if (IsFake()) {
      auto fake = std::make_unique<test::FakePlayer>();
      for (size_t i = 0; i < files.size(); ++i) fake->lengths[files[i]] = 10000 + 1000 * static_cast<int32_t>(i);
      fakePlayer = std::move(fake);
      p = fakePlayer.get();
    } else {
      p = &Start();
    }
    for (const auto& f : files) p->AddItem(f);
    ASSERT_EQ(p->GetPlaylistLength(), 3);
  }
  void TearDown() override {
    fakePlayer.reset();
    MpvFixture::TearDown();
  }

  bool IsFake() const { return std::string(GetParam()) == "fake"; }
  // Lets the player catch up (the fake is always there).
  bool Settle(const std::function<bool()>& done) { return IsFake() ? done() : Until(done); }
  // The entry that plays, told by its length; -1 while none is known.
  int PlayingEntry() {
    const int32_t length = p->GetTrackLength();
    for (int i = 0; i < 3; ++i)
      if (std::abs(length - (10000 + 1000 * i)) <= 50) return i;
    return -1;
  }
  bool Plays(int entry) {
    return Settle([&] { return PlayingEntry() == entry; });
  }
  // Waits until a position asked for has been reached in the file.
  void SettleAt(int32_t ms) {
    if (IsFake()) return;
    RunFor(400ms);
    EXPECT_NEAR(p->GetTrackPosition(), ms, 50);
  }

  std::array<std::string, 3> files;
  std::unique_ptr<test::FakePlayer> fakePlayer;
  PlayerAdapter* p = nullptr;
};

TEST_P(PlayerContract, PlayPauseResumeStopKeepsTheList) {
  EXPECT_EQ(p->Status(), "STOPPED");
  p->Play();
  EXPECT_EQ(p->Status(), "PLAYING");
  EXPECT_TRUE(Plays(0));
  p->Pause();
  EXPECT_EQ(p->Status(), "PAUSED");
  p->Play();
  EXPECT_EQ(p->Status(), "PLAYING");
  EXPECT_TRUE(Plays(0));
  p->StopTrack();
  EXPECT_EQ(p->Status(), "STOPPED");
  EXPECT_EQ(p->GetPlaylistLength(), 3);
  EXPECT_EQ(p->list(2), files[2]);
  EXPECT_EQ(p->GetTrackLength(), 0);
}

TEST_P(PlayerContract, SelectingDoesNotPlayPlayPlaysTheSelection) {
  p->SetPlaylistPos(2);
  EXPECT_EQ(p->Status(), "STOPPED");
  EXPECT_EQ(p->GetPlaylistPos(), 2);
  p->Play();
  EXPECT_EQ(p->Status(), "PLAYING");
  EXPECT_TRUE(Plays(2));
  // Selecting while one plays changes nothing until Play.
  p->SetPlaylistPos(0);
  EXPECT_TRUE(Plays(2));
  p->Play();
  EXPECT_TRUE(Plays(0));
}

TEST_P(PlayerContract, AnEmptyListHasNothingToPlay) {
  p->ClearPlaylist();
  EXPECT_EQ(p->GetPlaylistLength(), 0);
  EXPECT_EQ(p->GetPlaylistPos(), -1);  // no entry: the first one played later is a new song
  EXPECT_EQ(p->list(0), "");
  p->Play();
  int32_t index = 4;
  p->PlayItem(index);
  EXPECT_EQ(index, 0);
  p->NextTrack();
  EXPECT_EQ(p->Status(), "STOPPED");
  EXPECT_EQ(p->GetTrackLength(), 0);
  EXPECT_EQ(p->GetTrackPosition(), 0);
  EXPECT_THROW(p->Khz(), std::exception);
  EXPECT_THROW(p->Kbps(), std::exception);
}

TEST_P(PlayerContract, VolumeStaysInItsRangeAndReadsBackAsSet) {
  struct Case {
    int32_t set, want;
  };
  for (const Case& c : {Case{300, 255}, Case{-5, 0}, Case{128, 128}, Case{1, 1}, Case{254, 254}}) {
    p->SetVolume(c.set);
    EXPECT_EQ(p->GetVolume(), c.want) << c.set;
  }
}

TEST_P(PlayerContract, SeekStepsMoveFiveSecondsInsideTheFile) {
  p->FastForward();  // stopped: nothing
  EXPECT_EQ(p->GetTrackPosition(), 0);
  EXPECT_EQ(p->Status(), "STOPPED");
  int32_t index = 0;
  p->PlayItem(index);
  ASSERT_TRUE(Plays(0));
  p->Pause();
  p->SetTrackPosition(1000);
  SettleAt(1000);
  p->FastForward();
  EXPECT_NEAR(p->GetTrackPosition(), 6000, 50);
  SettleAt(6000);
  p->FastForward();
  EXPECT_NEAR(p->GetTrackPosition(), 10000, 50);  // clamped to the length
  p->StopTrack();  // before the end of the file is reached
  p->PlayItem(index);
  ASSERT_TRUE(Plays(0));
  p->Pause();
  p->SetTrackPosition(3000);
  SettleAt(3000);
  p->FastRewind();
  EXPECT_NEAR(p->GetTrackPosition(), 0, 50);  // clamped to the start
  SettleAt(0);
}

TEST_P(PlayerContract, APositionAskedForReadsBackAtOnceAndAfterwards) {
  int32_t index = 0;
  p->PlayItem(index);
  ASSERT_TRUE(Plays(0));
  p->Pause();
  p->SetTrackPosition(2000);
  EXPECT_EQ(p->GetTrackPosition(), 2000);
  SettleAt(2000);
  // The next file is still opening: the position waits for it.
  p->NextTrack();  // plays the next entry
  const auto asked = std::chrono::steady_clock::now();
  p->SetTrackPosition(2000);
  EXPECT_EQ(p->GetTrackPosition(), 2000);
  EXPECT_TRUE(Plays(1));
  if (!IsFake()) RunFor(400ms);
  // It plays on from 2000: no further than the time since it was asked.
  int32_t entry = -1, position = -1;
  p->GetResumeData(entry, position);
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
  EXPECT_EQ(entry, 1);
  EXPECT_GE(position, 2000 - 50);
  EXPECT_LE(position, 2000 + since.count() + 50);
}

TEST_P(PlayerContract, RemovingAnEarlierEntryMovesTheCursorDown) {
  int32_t index = 2;
  p->PlayItem(index);
  ASSERT_TRUE(Plays(2));
  p->DelItem(0);
  EXPECT_EQ(p->GetPlaylistPos(), 1);
  EXPECT_EQ(p->list(1), files[2]);
  EXPECT_EQ(p->Status(), "PLAYING");
  p->DelItem(1);  // the playing one
  EXPECT_EQ(p->Status(), "STOPPED");
  EXPECT_EQ(p->GetPlaylistLength(), 1);
  p->DelItem(5);
  EXPECT_EQ(p->GetPlaylistLength(), 1);
}

TEST_P(PlayerContract, PlayItemMovesAnOutsideIndexToTheNearestEntry) {
  struct Case {
    int32_t asked, played;
  };
  for (const Case& c : {Case{7, 2}, Case{-3, 0}, Case{1, 1}}) {
    int32_t index = c.asked;
    p->PlayItem(index);
    EXPECT_EQ(index, c.played);
    EXPECT_EQ(p->GetPlaylistPos(), c.played);
    EXPECT_EQ(p->Status(), "PLAYING");
    EXPECT_TRUE(Plays(c.played)) << c.asked;
  }
}

TEST_P(PlayerContract, NextAndPreviousWrapOnlyWithRepeat) {
  p->PrevTrack();  // stopped at the first entry
  EXPECT_EQ(p->GetPlaylistPos(), 0);
  p->NextTrack();  // stopped: selects only
  EXPECT_EQ(p->GetPlaylistPos(), 1);
  EXPECT_EQ(p->Status(), "STOPPED");
  int32_t index = 2;
  p->PlayItem(index);
  p->NextTrack();
  EXPECT_EQ(p->GetPlaylistPos(), 2);
  p->Repeat(true);
  p->NextTrack();
  EXPECT_EQ(p->GetPlaylistPos(), 0);
  EXPECT_TRUE(Plays(0));
  p->PrevTrack();
  EXPECT_EQ(p->GetPlaylistPos(), 2);
  p->Repeat(false);
  p->PrevTrack();
  EXPECT_EQ(p->GetPlaylistPos(), 1);
  EXPECT_TRUE(Plays(1));
}

TEST_P(PlayerContract, AFilesSavedBandsComeBackWhenItStarts) {
  p->SetAutoEQ(true);
  p->SetEQEnabled(true);
  int32_t index = 0;
  p->PlayItem(index);
  for (int b = 0; b < 10; ++b) p->SetEQ(b, b * 6);
  p->SetPreAmp(20);
  p->SaveEQ(p->list(0));
  for (int b = 0; b < 10; ++b) p->SetEQ(b, 31);
  p->SetPreAmp(31);
  index = 1;
  p->PlayItem(index);
  EXPECT_EQ(p->GetEQ(3), 31);
  index = 0;
  p->PlayItem(index);
  for (int b = 0; b < 10; ++b) EXPECT_EQ(p->GetEQ(b), b * 6) << b;
  EXPECT_EQ(p->GetPreAmp(), 20);
  EXPECT_TRUE(Plays(0));
}

TEST_P(PlayerContract, OutsideBandsLevelsAndIndexesAreIgnored) {
  p->SetEQ(4, 10);
  p->SetEQ(12, 0);
  p->SetEQ(-1, 0);
  p->SetEQ(5, 99);
  p->SetPreAmp(-20);
  EXPECT_EQ(p->GetEQ(4), 10);
  EXPECT_EQ(p->GetEQ(5), 63);
  EXPECT_EQ(p->GetPreAmp(), 0);
  EXPECT_THROW(p->GetEQ(12), std::out_of_range);
  EXPECT_THROW(p->GetEQ(-1), std::out_of_range);
  p->SetPlaylistPos(1);
  p->SetPlaylistPos(-7);
  p->SetPlaylistPos(1000000);
  EXPECT_EQ(p->GetPlaylistPos(), 1);
  EXPECT_EQ(p->list(-1), "");
  EXPECT_EQ(p->list(3), "");
}

INSTANTIATE_TEST_SUITE_P(Adapters, PlayerContract, ::testing::Values("fake", "mpv"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace dw
