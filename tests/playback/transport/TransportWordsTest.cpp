// "play", "pause", "resume" and "stop" through the dispatcher, on each
// source in turn: the music player by its state and the play list's
// highlight, the radio's mixer line, the satellite receivers, the built-in
// video and the outside video player.
#include "playback/transport/TransportWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/FileManager.h"
#include "playback/transport/TransportFixture.h"
#include "support/VideoFormMovie.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct PlayCase {
  const char* name;
  const char* state;  // the player's state before "play"
  int32_t highlight;  // the play list's selection; -1 no play list
  const char* call;   // what "play" asks of the player
  const char* after;  // the player's state after it
  int32_t playing;    // the entry selected after it
};

class PlayWordTest : public TransportTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayWordTest, PlayActsByTheStateAndThePlayListsHighlight) {
  const PlayCase& c = GetParam();
  PlayerAt(c.state, 1);
  if (c.highlight >= 0) ShowPlayList(menu, 3, c.highlight);
  Run("\"play\"");
  EXPECT_THAT(songs->calls, ElementsAre(c.call));
  EXPECT_EQ(songs->Status(), c.after);
  EXPECT_EQ(songs->GetPlaylistPos(), c.playing);
  EXPECT_THAT(refreshed, ElementsAre("menu.skin"));
  EXPECT_THAT(unmatched, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayWordTest,
    ::testing::Values(PlayCase{"PausedGoesOnWhateverIsHighlighted", "PAUSED", 2, "Play", "PLAYING", 1},
                      PlayCase{"NoPlayListPlayingPauses", "PLAYING", -1, "Pause", "PAUSED", 1},
                      PlayCase{"NoPlayListStoppedPlays", "STOPPED", -1, "Play", "PLAYING", 1},
                      PlayCase{"HighlightOnTheSongStoppedPlays", "STOPPED", 1, "Play", "PLAYING", 1},
                      PlayCase{"HighlightOnTheSongPlayingPauses", "PLAYING", 1, "Pause", "PAUSED", 1},
                      PlayCase{"AnotherEntryHighlightedPlaysIt", "PLAYING", 2, "PlayItem 2", "PLAYING", 2},
                      PlayCase{"AnotherEntryHighlightedWhileStopped", "STOPPED", 0, "PlayItem 0", "PLAYING", 0}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

TEST_F(TransportTest, PauseAndResumeOfTheMusicActOnlyInTheRightState) {
  PlayerAt("PLAYING", 0);
  Run("\"pause\"");
  Run("\"pause\"");
  EXPECT_THAT(songs->calls, ElementsAre("Pause"));
  EXPECT_EQ(songs->Status(), "PAUSED");
  songs->calls.clear();

  // A held button's repeat ends before the music goes on.
  std::string word = "ffwd", how = "buttondown";
  menu->MovieFlashCommand(0, word, how);
  ASSERT_TRUE(menu->Press().TouchActive);
  Run("\"resume\"");
  EXPECT_FALSE(menu->Press().TouchActive);
  EXPECT_TRUE(menu->Press().PressedCommand.empty());
  Run("\"resume\"");
  EXPECT_THAT(songs->calls, ElementsAre("Play"));
  EXPECT_EQ(songs->Status(), "PLAYING");
  EXPECT_EQ(refreshed.size(), 4u);
}

// The radio's sound comes through its mixer line: "pause" mutes it unless
// it is muted already (the line's mute is a toggle), "resume" unmutes it.
TEST_F(TransportTest, WithTheRadioThePauseWordsMuteItsMixerLineWithoutToggling) {
  OpenCard(FakeMixerBackend::WithSources(2, false));
  app().shell.radioline = 2;
  app().radio.RadioIsActive = true;
  PlayerAt("PLAYING", 0);
  Run("\"pause\"");
  EXPECT_EQ(card->lines[2].mute, 1);
  Run("\"pause\"");
  EXPECT_EQ(card->lines[2].mute, 1) << "already muted: no toggle";
  Run("\"resume\"");
  EXPECT_EQ(card->lines[2].mute, 0);
  Run("\"resume\"");
  EXPECT_EQ(card->lines[2].mute, 0);
  EXPECT_EQ(card->lines[1].mute, 0);
  EXPECT_THAT(songs->calls, IsEmpty()) << "the player carries no radio here";

  // When the radio comes in through the player, the player follows.
  app().shell.uselineinplugin = true;
  Run("\"pause\"");
  Run("\"resume\"");
  EXPECT_THAT(songs->calls, ElementsAre("StopTrack", "Play"));
}

TEST_F(TransportTest, WithASatelliteReceiverThePauseWordsMuteItAndThePlayerFollows) {
  struct Source {
    bool RadioState::*active;
    bool SettingsValues::*lineIn;
    std::function<void(bool)> SourceHooks::*mute;
  };
  for (const Source& s : {Source{&RadioState::XMIsActive, &SettingsValues::xmlineinplugin, &SourceHooks::XMMute},
                          Source{&RadioState::SRIsActive, &SettingsValues::srlineinplugin, &SourceHooks::SRMute}}) {
    app().radio = RadioState{};
    app().radio.*s.active = true;
    app().shell.*s.lineIn = true;
    songs->calls.clear();
    app().player.Sources.*s.mute = [this](bool on) { songs->calls.push_back(on ? "Mute on" : "Mute off"); };
    Run("\"pause\"");
    Run("\"resume\"");
    EXPECT_THAT(songs->calls, ElementsAre("Mute on", "StopTrack", "Mute off", "Play"));
  }
}

TEST_F(TransportTest, StopEndsTheMusicAndForgetsItsResumeExceptOnTheTvScreen) {
  const std::string resume = CachePath("resume.ini");
  std::filesystem::create_directories(std::filesystem::path(resume).parent_path());
  const ScreenHandle tv = AddScreen("tv.skin");
  PlayerAt("PLAYING", 1);
  std::ofstream(resume) << "1\r\n5000\r\n";
  Run("\"stop\"", tv);
  EXPECT_EQ(songs->Status(), "STOPPED");
  EXPECT_TRUE(std::filesystem::exists(resume));
  Run("\"stop\"");
  EXPECT_FALSE(std::filesystem::exists(resume));
  EXPECT_THAT(songs->calls, ElementsAre("StopTrack", "StopTrack"));
  EXPECT_THAT(refreshed, ElementsAre("tv.skin", "menu.skin"));
}

TEST_F(TransportTest, TheBuiltInVideoTakesTheWordsWhileItIsTheSource) {
  app().shell.builtinvideo = true;
  app().touchlist.VideoIsActive = true;
  app().screen.CurScreen = "video_player.skin";
  VideoForm& video = app().screen.frmMP;
  FakeMovie& movie = OpenVideoFormMovie(platform.Clock(), 600);
  movie.playMovie();
  movie.ClearCalls();
  // Each word acts, then the form reads the player again.
  const std::pair<const char*, const char*> words[] = {
      {"\"play\"", "PAUSE"}, {"\"pause\"", "PAUSE"}, {"\"resume\"", "PLAY"}, {"\"stop\"", "STOP"}, {"\"play\"", "PLAY"}};
  for (const auto& [word, status] : words) {
    video.SC = 9;
    Run(word);
    EXPECT_EQ(video.SC, 0) << word;
    EXPECT_EQ(video.Status, status) << word;
  }
  // A stop is a pause the player reads as "Stopped".
  EXPECT_THAT(movie.Calls(), ElementsAre("pause", "pause", "play", "pause", "play"));
  EXPECT_THAT(songs->calls, IsEmpty());
  EXPECT_EQ(refreshed.size(), 5u);
}

// The outside video player takes the space key for play and pause and the
// full stop for stop; the form keeps which state it is in.
TEST_F(TransportTest, TheOutsideVideoPlayerGetsItsKeys) {
  x->Add(40, "Media Player", {"MediaPlayerClassicW"});
  const platform::WindowHandle player = X(40);
  app().touchlist.VideoIsActive = true;
  Hooks().VideoWindow = [player] { return player; };
  VideoForm& video = app().screen.frmMP;
  video.Status = "PLAY";
  Run("\"resume\"");  // playing already: nothing
  Run("\"pause\"");
  EXPECT_EQ(video.Status, "PAUSE");
  Run("\"play\"");
  EXPECT_EQ(video.Status, "PLAY");
  Run("\"stop\"");
  EXPECT_THAT(x->calls, ElementsAre("PostKey 40 32", "Foreground 40", "PostKey 40 32", "Foreground 40",
                                    "PostKey 40 190"));
  EXPECT_THAT(songs->calls, IsEmpty());
}

TEST_F(TransportTest, WithoutAPlayerEveryWordOnlyRefreshes) {
  app().player.Player.reset();
  ShowPlayList(menu, 3, 1);
  for (const char* word : {"\"play\"", "\"pause\"", "\"resume\"", "\"stop\"", "\"next\"", "\"prev\"", "\"!next\"",
                           "\"ffwd\"", "\"frwd\"", "\"shuffle/repeat\"", "\"shuffle\"", "\"repeat\""})
    Run(word);
  EXPECT_EQ(refreshed.size(), 12u);
  for (const char* word : {"\"recall\"", "\"setnext\"", "\"saveresume\"", "\"closewinamp\"", "\"startwinamp\"",
                           "\"cuenext\"", "\"cueprev\"", "\"startffwd\"", "\"stopffwd\"", "\"zoom\"",
                           "\"seekto;1:00\"", "\"seek;5\"", "\"player;play\""})
    Run(word);
  EXPECT_EQ(refreshed.size(), 12u) << "these words end without a refresh";
  EXPECT_THAT(unmatched, IsEmpty());
}

}  // namespace
}  // namespace dw::test
