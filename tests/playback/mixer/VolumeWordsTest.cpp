// The one-word volume commands "vol+", "vol-", "mute" and "mastermute"
// through the dispatcher: on the master line or every line, the video
// screen's idle counter set back while video is active, then a refresh.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/mixer/AudioWordsFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class VolumeWordsTest : public AudioWordsTest {
 protected:
  void SetUp() override {
    AudioWordsTest::SetUp();
    auto device = FakeMixerBackend::WithSources(2, false);
    for (auto& line : device->lines) line.volume = {32768, 32768};
    OpenCard(device);
    app().screen.Hooks.UpdateScreen = [this](SkinForm& screen) { events.push_back("UpdateScreen " + screen.Tag); };
  }
  std::vector<std::string> events;
};

TEST_F(VolumeWordsTest, StepTheMasterLineAndRefresh) {
  Run("\"Vol+\"");
  EXPECT_THAT(Volumes(), ElementsAre(36044, 32768, 32768, 0, 0));  // 50 to 55 percent
  Run("\"vol-\"");
  Run("\"vol-\"");
  EXPECT_THAT(Volumes(), ElementsAre(29491, 32768, 32768, 0, 0));
  EXPECT_THAT(events, ElementsAre("UpdateScreen menu.skin", "UpdateScreen menu.skin", "UpdateScreen menu.skin"));
  EXPECT_THAT(unmatched, IsEmpty());
}

TEST_F(VolumeWordsTest, WithMasterMapMinusOneEveryLineSteps) {
  app().shell.mastervolmap = -1;
  Run("\"vol+\"");
  EXPECT_EQ(Volumes()[0], 36044);
  EXPECT_EQ(Volumes()[1], 36044);
  EXPECT_EQ(Volumes()[2], 36044);
  Run("\"mute\"");
  EXPECT_EQ(card->lines[0].mute, 1);
  EXPECT_EQ(card->lines[1].mute, 1);
  EXPECT_EQ(card->lines[2].mute, 1);
}

// While video is the active source each word brings the video screen's
// controls up and keeps them up (idle counter back to 0), acts and refreshes.
TEST_F(VolumeWordsTest, WhileVideoIsActiveTheWordsKeepTheVideoControlsUp) {
  app().touchlist.VideoIsActive = true;
  app().screen.CurScreen = "video_player.skin";
  // The form reads the player again: with no outside player running that is "STOP".
  VideoForm& video = app().screen.frmMP;
  for (const char* word : {"\"vol+\"", "\"vol-\"", "\"mute\"", "\"mastermute\""}) {
    video.SC = 7;
    video.Status.clear();
    Run(word);
    EXPECT_EQ(video.SC, 0) << word;
    EXPECT_EQ(video.Status, "STOP") << word;
  }
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(card->lines[0].mute, 0);  // muted and unmuted
  EXPECT_EQ(card->lines[0].volume[0], 32768);  // up and down again
  // Without video the counter is left alone.
  app().touchlist.VideoIsActive = false;
  app().screen.frmMP.SC = 7;
  video.Status.clear();
  Run("\"vol+\"");
  EXPECT_EQ(app().screen.frmMP.SC, 7);
  EXPECT_EQ(video.Status, "");
}

TEST_F(VolumeWordsTest, MuteReadsTheCardFirstSoAnotherProgramsMuteIsToggledBack) {
  for (const char* word : {"\"mute\"", "\"MasterMute\""}) {
    SCOPED_TRACE(word);
    card->lines[0].mute = 1;  // muted behind the table's back
    Run(word);
    EXPECT_EQ(card->lines[0].mute, 0);
    Run(word);
    EXPECT_EQ(card->lines[0].mute, 1);
  }
}

TEST_F(VolumeWordsTest, WithoutAMixerTheWordsStillRefresh) {
  CloseMixer();
  app().mixer.MixerLines.clear();
  for (const char* word : {"\"vol+\"", "\"vol-\"", "\"mute\""}) Run(word);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_THAT(unmatched, IsEmpty());
}

}  // namespace
}  // namespace dw::test
