// The playlist copy from start-up on: the real start-up with the mpv player
// (null audio output) loads the player's play list file of three WAVs; the
// screen refresh's watch on that file rebuilds the copy and the main menu's
// play list shows the titles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "playback/playlist/Playlist.h"
#include "playback/playlist/PlaylistFileWatch.h"
#include "playback/player/RegisterPlayer.h"
#include "screen/SkinForm.h"
#include "startup/StartupFixture.h"
#include "support/AudioFiles.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

using Lines = std::vector<std::string>;

class PlaylistStartup : public test::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // The user's own application-data folder could hold a play list file.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfigHome_ = old;
    std::filesystem::create_directories(prog / "appdata");
    ::setenv("XDG_CONFIG_HOME", (prog / "appdata").c_str(), 1);
    RegisterPlayer(platform.Runtime().Objects(), platform.Runtime().Loop());
    prog.Write("mpv.conf", "ao=null\n");
    WriteIni("useid3=0\r\n");
    WriteSkin("menu.skin", "S_PL,0,0,80,48,230,234,240,255,210,122,255,210,122,240,160,32,17,20,25,1,12,\"Arial\"\r\n");
    for (const char* name : {"one.wav", "two.wav", "three.wav"}) songs.push_back(prog.Write(name, test::WavBytes(200)));
    prog.Write("winamp.m3u", "#EXTM3U\r\n" + songs[0] + "\r\n" + songs[1] + "\r\n" + songs[2] + "\r\n");
  }
  void TearDown() override {
    app().player.Player.reset();
    StartupTest::TearDown();
    if (oldConfigHome_) ::setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }

  static Lines Shown(const TouchList& list) {
    Lines rows;
    for (int32_t i = 0; i <= list.Max(); ++i) rows.push_back(list.GetItem(i));
    return rows;
  }

  Lines songs;
  std::optional<std::string> oldConfigHome_;
};

TEST_F(PlaylistStartup, StartUpAndOneRefreshBuildTheCopyTheListShows) {
  Run();
  auto player = app().player.Player;
  ASSERT_TRUE(player);
  ASSERT_TRUE(player->Running());
  ASSERT_FALSE(app().screen.Screens.empty());
  SkinForm& menu = *app().screen.Screens[0];
  ASSERT_NE(menu.PL, nullptr);

  ASSERT_TRUE(FollowPlaylistFile());
  EXPECT_EQ(app().player.PlaylistPaths, songs);
  // The player lists and gives no titles, and "useid3" 0 reads no tags: the
  // titles stay empty and the list shows each entry's file-name title.
  EXPECT_EQ(app().player.PlaylistTitles, (Lines{"", "", ""}));
  EXPECT_FALSE(FollowPlaylistFile());
  // The list numbers its rows ("listnumbers" is on by default).
  menu.ShowForm(nullptr, true);
  EXPECT_EQ(Shown(*menu.PL), (Lines{"1.One.wav", "2.Two.wav", "3.Three.wav"}));

  // A play list file loaded into the player asks for the file's reading.
  app().player.ForceFilePlaylist = true;
  app().player.PlaylistStale = true;
  menu.ShowForm(nullptr, true);
  EXPECT_EQ(app().player.PlaylistTitles, (Lines{"one.wav", "two.wav", "three.wav"}));
  EXPECT_EQ(Shown(*menu.PL), (Lines{"1.One.wav", "2.Two.wav", "3.Three.wav"}));

  // The player changes its list: the file's new time brings a rebuild.
  player->DelItem(1);
  ASSERT_TRUE(FollowPlaylistFile());
  EXPECT_EQ(app().player.PlaylistPaths, (Lines{songs[0], songs[2]}));
}

}  // namespace
}  // namespace dw
