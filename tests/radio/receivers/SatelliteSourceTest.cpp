// A satellite receiver as the active source, on the simulated receivers and
// the loop's fake clock: the hand-over in each state of the radio (the tune
// that waits for the power-up, the radio that is not there), the player
// handed to the line input and back with the user's list file unchanged
// (also when no radio takes the source), the receiver's mixer line, the
// channel change with its record, picture and list row, and the channel
// pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "playback/mixer/FakeMixerBackend.h"
#include "playback/mixer/Mixer.h"
#include "playback/source/LineInHandOver.h"
#include "radio/Radio.h"
#include "radio/receivers/SatelliteRadio.h"
#include "shell/FileManager.h"
#include "support/AppFixture.h"
#include "support/SatelliteChannelFixture.h"
#include "support/TempDir.h"
#include "support/WatchedPlayer.h"

namespace dw::test {
namespace satellitesource {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace std::chrono_literals;

constexpr const char* kLineItem = "line://title=Radio,srate=44100,bps=16,nch=2";

class SatelliteSourceTest : public SatelliteChannelTest {
 protected:
  void SetUp() override {
    SatelliteChannelTest::SetUp();
    app().shell.winamppath = dir.Path();
    app().screen.CurScreen = "menu.skin";
  }
  void TearDown() override {
    CloseMixer();
    SatelliteChannelTest::TearDown();
  }

  std::vector<std::string> CallsOf(SimulatedSatelliteReceiver& sim) { return {sim.Calls().begin(), sim.Calls().end()}; }
  void XMPoweredUp() {
    XMPowerON();
    RunFor(150ms);
    ASSERT_TRUE(XMRadio() && XMRadio()->IsPowered());
  }
  // A player holding two songs, its list file not yet written; line 1 of
  // resume.ini names the second.
  std::shared_ptr<WatchedPlayer> PlayerWithSongs() {
    auto p = std::make_shared<WatchedPlayer>();
    app().player.Player = p;
    p->AddItem(dir.Write("a.mp3", "x"));
    p->AddItem(dir.Write("b.mp3", "x"));
    dir.Write("resume.ini", "1\r\n0\r\n");
    p->calls.clear();
    return p;
  }
  std::shared_ptr<FakeMixerBackend> CardWithLine2Muted() {
    auto card = FakeMixerBackend::WithSources(3, false);
    card->lines[2].mute = 1;
    app().mixer.OpenBackend = [card](const std::string&, std::string*) { return card; };
    EXPECT_TRUE(OpenMixer());
    ReadMixer();
    return card;
  }
};

// ---- The hand-over in each state of the radio ----

enum class RadioAt { Powered, OpenNotPowered, PortOpening, Closed, NoControl };
struct HandOverCase {
  const char* name;
  RadioAt radio;
  int32_t reported;  // the channel the radio already reports
  std::vector<std::string> log;
  bool active;
  int32_t tuneTo;
  // The radio's tune calls right away, and once it is up.
  std::vector<std::string> tunesNow, tunesLater;
};

class SatelliteHandOverTest : public SatelliteSourceTest, public ::testing::WithParamInterface<HandOverCase> {
 protected:
  std::vector<std::string> Tunes() {
    std::vector<std::string> tunes;
    for (const std::string& call : CallsOf(XM()))
      if (call.starts_with("Tune")) tunes.push_back(call);
    return tunes;
  }
};

TEST_P(SatelliteHandOverTest, TunesNowOrWhenTheRadioIsReady) {
  const HandOverCase& c = GetParam();
  if (c.radio != RadioAt::NoControl) {
    XMPowerON();
    if (c.radio == RadioAt::OpenNotPowered) RunFor(60ms);
    if (c.radio == RadioAt::Powered || c.radio == RadioAt::Closed) RunFor(150ms);
    if (c.radio == RadioAt::Closed) XMPowerOFF();
    XM().ClearCalls();
  }
  radio().XMLastChannel = 12;
  radio().XMCurrentTunedChannel = c.reported;
  ClearLog();
  XMActive();
  EXPECT_THAT(LogStarting("XM---> XMActive"), ElementsAreArray(c.log));
  EXPECT_EQ(radio().XMIsActive, c.active);
  EXPECT_EQ(radio().XMTuneTo, c.tuneTo);
  if (!XMRadio()) return;
  EXPECT_THAT(Tunes(), ElementsAreArray(c.tunesNow));
  XM().ClearCalls();
  RunFor(200ms);
  EXPECT_THAT(Tunes(), ElementsAreArray(c.tunesLater));
  if (!c.tunesLater.empty()) {
    EXPECT_EQ(radio().XMTuneTo, 0) << "the waiting hand-over is complete";
    EXPECT_EQ(radio().XMCurrentTunedChannel, 12);
    EXPECT_TRUE(radio().XMIsActive);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RadioStates, SatelliteHandOverTest,
    ::testing::Values(
        HandOverCase{"PoweredWithoutAChannel", RadioAt::Powered, 0,
                     {"XM---> XMActive:", "XM---> XMActive: Tune to...12"}, true, 0, {"Tune 12"}, {}},
        HandOverCase{"PoweredOnChannel25", RadioAt::Powered, 25, {"XM---> XMActive:"}, true, 0, {}, {}},
        HandOverCase{"OpenNotPowered", RadioAt::OpenNotPowered, 0,
                     {"XM---> XMActive:", "XM---> XMActive: Not powered on (yet)..."}, true, 12, {}, {"Tune 12"}},
        HandOverCase{"PortOpening", RadioAt::PortOpening, 0,
                     {"XM---> XMActive:", "XM---> XMActive: PORT not OPEN, waiting...",
                      "XM---> XMActive: XMON=True, XMTuneTo=12"},
                     true, 12, {}, {"Tune 12"}},
        HandOverCase{"PortClosed", RadioAt::Closed, 0, {"XM---> XMActive:", "XM---> XMActive: XMON=False"}, false, 0,
                     {}, {}},
        HandOverCase{"NoControl", RadioAt::NoControl, 0, {}, false, 0, {}, {}}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

TEST_F(SatelliteSourceTest, SiriusHandsOverTheSameWayWithItsOwnNamesAndPreviewChannel) {
  SRPowerON();
  ClearLog();
  radio().SRLastChannel = 20;
  SRActive();
  EXPECT_THAT(LogStarting("SR---> SRActive"),
              ElementsAre("SR---> SRActive:", "SR---> SRActive: PORT not OPEN, waiting...",
                          "SR---> SRActive: SRON=True, SRTuneTo=20"));
  SR().SetNotActivated(true);
  SR().ClearCalls();
  RunFor(200ms);
  EXPECT_THAT(CallsOf(SR()), Contains("Tune 184")) << "a radio not activated plays its preview channel";
  EXPECT_TRUE(radio().SRIsActive);

  ClearLog();
  SRInActive();
  EXPECT_THAT(LogStarting("SR---> SRInActive"), ElementsAre("SR---> SRInActive:", "SR---> SRInActive: SRON=False"));
  EXPECT_EQ(app().startup.WasRadio, 3);
}

// ---- The player and the line input ----

TEST_F(SatelliteSourceTest, TheLineInputTakesThePlayerOnceAndLeavingGivesTheUsersListBack) {
  app().shell.xmlineinplugin = true;
  XMPoweredUp();
  auto player = PlayerWithSongs();
  radio().XMLastChannel = 3;
  Run("\"setsource;xm\"");
  ASSERT_TRUE(radio().XMIsActive);
  // The music is set aside by the switch itself, then the line input takes
  // the player.
  EXPECT_THAT(player->calls, ElementsAre("StopTrack", "SavePlaylist", "StopTrack", "ClearPlaylist",
                                         std::string("AddItem ") + kLineItem, "Play"));
  const std::string list = dir.Read("winamp.m3u");
  ASSERT_NE(list.find("b.mp3"), std::string::npos);
  player->calls.clear();
  XMActive();
  EXPECT_THAT(player->calls, IsEmpty());

  // The switch wrote resume.ini as it set the music aside; it names the
  // second entry again.
  dir.Write("resume.ini", "1\r\n0\r\n");
  // Meanwhile the player rewrites its list file with the line input in it.
  dir.Write("winamp.m3u", "#EXTM3U\r\nline://title=Radio\r\n");
  app().player.PlaylistStale = false;
  app().startup.WasRadio = 0;
  XM().ClearCalls();
  XMInActive();
  EXPECT_THAT(player->calls,
              ElementsAre("StopTrack", "ClearPlaylist", "AddItem " + dir.Path() + "winamp.m3u", "SetPlaylistPos 1"));
  EXPECT_EQ(dir.Read("winamp.m3u"), list);
  EXPECT_FALSE(std::filesystem::exists(LineInSavedListPath()));
  EXPECT_EQ(player->GetPlaylistLength(), 2);
  EXPECT_TRUE(app().player.PlaylistStale);
  EXPECT_EQ(app().startup.WasRadio, 2);
  EXPECT_THAT(CallsOf(XM()), ElementsAre("MuteOn"));
  EXPECT_FALSE(radio().XMIsActive);
  EXPECT_THAT(LogStarting("XM---> XMInActive"), ElementsAre("XM---> XMInActive:", "XM---> XMInActive: XMON=False"));

  // Leaving again while inactive touches nothing.
  player->calls.clear();
  XM().ClearCalls();
  app().startup.WasRadio = 0;
  XMInActive();
  EXPECT_THAT(player->calls, IsEmpty());
  EXPECT_THAT(CallsOf(XM()), IsEmpty());
  EXPECT_EQ(app().startup.WasRadio, 0);
}

// Without a radio the source ends at once; the player it took is given
// straight back, as leaving the source would have done.
TEST_F(SatelliteSourceTest, AHandOverThatFindsNoRadioGivesThePlayerStraightBack) {
  app().shell.xmlineinplugin = true;
  XMPoweredUp();
  XMPowerOFF();
  auto player = PlayerWithSongs();
  XMActive();
  const std::string list = dir.Read("winamp.m3u");
  ASSERT_NE(list.find("a.mp3"), std::string::npos) << "the list was saved before the hand-over";
  EXPECT_FALSE(radio().XMIsActive);
  EXPECT_THAT(player->calls, Contains("AddItem " + dir.Path() + "winamp.m3u"));
  EXPECT_EQ(player->calls.back(), "SetPlaylistPos 1");
  EXPECT_EQ(player->GetPlaylistLength(), 2);
  EXPECT_EQ(dir.Read("winamp.m3u"), list);
  EXPECT_FALSE(std::filesystem::exists(LineInSavedListPath()));
  EXPECT_TRUE(app().player.PlaylistStale);

  // Without the line input the player is not touched at all.
  app().shell.xmlineinplugin = false;
  player->calls.clear();
  XMActive();
  EXPECT_THAT(player->calls, IsEmpty());
}

TEST_F(SatelliteSourceTest, TheReceiversMixerLineSoundsOnlyWhileItIsTheSource) {
  auto card = CardWithLine2Muted();
  app().shell.xmline = 2;
  XMPoweredUp();
  XM().MuteOn();
  XMActive();
  EXPECT_EQ(card->lines[2].mute, 0);
  EXPECT_FALSE(XM().IsMuted());
  XMActive();
  EXPECT_EQ(card->lines[2].mute, 0) << "already sounding: the toggle is left alone";
  XMInActive();
  EXPECT_EQ(card->lines[2].mute, 1);
  EXPECT_TRUE(XM().IsMuted());
  XMInActive();
  EXPECT_EQ(card->lines[2].mute, 1);
  EXPECT_EQ(card->lines[1].mute, 0);

  // A line beyond the mixer's table is skipped, the rest goes on.
  app().shell.xmline = 40;
  XMActive();
  EXPECT_TRUE(radio().XMIsActive);
  EXPECT_FALSE(XM().IsMuted());
}

// ---- The channel change ----

class SatelliteChannelChangeTest : public SatelliteSourceTest {
 protected:
  void SetUp() override {
    SatelliteSourceTest::SetUp();
    XMPoweredUp();
    radio().XMChannels = {
        {5, "Five", "Rock", "", ""}, {5, "Five", "Rock", "", ""}, {7, "Seven", "Jazz", "", ""}, {9, "Nine", "Pop", "", ""}};
    app().values.AlbumArtPath = "before";
  }
  void ChannelActive(int32_t channel) { Say(XM(), Event(SatelliteEvent::ChannelActive, {}, channel)); }
};

TEST_F(SatelliteChannelChangeTest, TheTunedRecordFollowsAndTheOneBeforeIsKept) {
  TouchList& list = ShowScreenWithList("xm.skin");
  for (const char* item : {"005. Five", "007. Seven", "009. Nine"}) list.AddItem(item);
  list.SetValue(0);
  ChannelActive(7);
  EXPECT_EQ(radio().XMPreviousChannel, 5);
  EXPECT_EQ(radio().XMCurrentTunedChannel, 7);
  EXPECT_EQ(radio().XMChannels[0].Number, 7);
  EXPECT_EQ(radio().XMChannels[0].Name, "Seven");
  EXPECT_EQ(list.Value(), 1) << "the list's row follows the channel";

  // A channel the line-up lacks keeps the old texts under its number.
  ChannelActive(11);
  EXPECT_EQ(radio().XMPreviousChannel, 7);
  EXPECT_EQ(radio().XMChannels[0].Number, 11);
  EXPECT_EQ(radio().XMChannels[0].Name, "Seven");
  EXPECT_EQ(list.Value(), 0);

  // "recall" goes back.
  radio().XMIsActive = true;
  XM().ClearCalls();
  Run("\"recall\"");
  EXPECT_THAT(CallsOf(XM()), ElementsAre("Tune 7"));
}

TEST_F(SatelliteChannelChangeTest, TheCurrentScreenShowsTheChannelsPictureUnlessItKeepsItsOwn) {
  std::filesystem::create_directories(dir / "XMArt");
  dir.Write("XMArt/7.gif", "gif");
  ShowScreenWithList("xm.skin");
  ChannelActive(7);
  EXPECT_EQ(app().values.AlbumArtPath, dir.Path() + "XMArt/7.gif");

  for (const char* keeping :
       {"audio_browser.skin", "video_browser.skin", "skin_browser.skin", "launch.skin", "mappoint_map_browser.skin"}) {
    SCOPED_TRACE(keeping);
    ShowScreenWithList(keeping);
    app().values.AlbumArtPath = "before";
    ChannelActive(9);
    EXPECT_EQ(app().values.AlbumArtPath, "before");
    EXPECT_EQ(radio().XMCurrentTunedChannel, 9) << "the channel changes all the same";
  }
  // A name that only begins like one of them is an ordinary screen.
  ShowScreenWithList("audio_browser.skin.old");
  ChannelActive(7);
  EXPECT_EQ(app().values.AlbumArtPath, dir.Path() + "XMArt/7.gif");

  // No current screen: nothing is drawn, the channel still changes.
  app().screen.CurScreen = "nowhere.skin";
  app().values.AlbumArtPath = "before";
  ChannelActive(9);
  EXPECT_EQ(app().values.AlbumArtPath, "before");
  EXPECT_EQ(radio().XMPreviousChannel, 7);
}

// ---- The channel pictures ----

using SatelliteArtPathTest = AppTest;


TEST_F(SatelliteArtPathTest, PicturesAreFoundByNumberWithoutRegardToCase) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // under the program folder
    int16_t fastmode;
    std::string expected;  // "" none
  };
  const Case cases[] = {
      {"png with alpha first", {"XMArt/7a.png", "XMArt/7.png", "XMArt/7.gif"}, -1, "XMArt/7a.png"},
      {"then plain png", {"XMArt/7.png", "XMArt/7.gif"}, -1, "XMArt/7.png"},
      {"then gif", {"XMArt/7.gif"}, -1, "XMArt/7.gif"},
      {"png needs the smooth pictures", {"XMArt/7a.png", "XMArt/7.gif"}, 0, "XMArt/7.gif"},
      {"only png without them", {"XMArt/7a.png"}, 0, ""},
      {"any case", {"xmart/7A.PNG"}, -1, "xmart/7A.PNG"},
      {"another channel's picture", {"XMArt/17.gif", "XMArt/70.gif"}, -1, ""},
      {"no folder", {}, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetApp();
    app().runtime = &platform.Runtime();
    TempDir dir;
    InitFileManager(dir.Path(), dir.Path());
    for (const std::string& f : c.files) dir.Write(f, "x");
    app().shell.fastmode = c.fastmode;
    EXPECT_EQ(XMArtPath(7), c.expected.empty() ? "" : dir.Path() + c.expected);
    EXPECT_EQ(SRArtPath(7), "") << "Sirius looks in its own folder";
  }
}

}  // namespace satellitesource
}  // namespace dw::test
