// The player, track and mixer label codes: what plays, by the source that
// plays it; the play list's paths by position; volumes by name. Bad or
// missing data gives nothing and never stops the label.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "playback/FakePlayer.h"
#include "playback/mixer/MixerLine.h"
#include "radio/ChannelInfo.h"
#include "screen/ScreenFixture.h"
#include "support/WindowScene.h"
#include "shell/App.h"
#include "touchlist/TouchList.h"
#include "values/LabelText.h"

namespace dw::test {
namespace {

// A fake whose list position, titles and counts of list reads a test sets.
class ScriptedPlayer : public FakePlayer {
 public:
  using FakePlayer::FakePlayer;
  // When set, it replaces the fake's own position, so a test can report places outside the list,
  // such as -7 or 1000000.
  std::optional<int32_t> position;
  // Off by default, so titles come from file names unless a test turns tags on.
  bool tags = false;
  // Counts GetPlaylistLength calls; the tests take one read as one rebuild of the kept play list,
  // and zero as none.
  int lengthReads = 0;
  int32_t GetPlaylistPos() override { return position ? *position : FakePlayer::GetPlaylistPos(); }
  bool TagSupport() override { return tags; }
  // The index and the format go into the title, so a test can tell which entry was asked for and
  // with which pattern: entry 1 with "%title%" gives "song title 1%title%".
  std::string Tag(int32_t index, const std::string& format) override {
    return "song title " + std::to_string(index) + format;
  }
  int32_t GetPlaylistLength() override {
    ++lengthReads;
    return FakePlayer::GetPlaylistLength();
  }
};

using namespace std::string_literals;
// Artist, album, track number, genre, year and title.
const std::string kTags = "Art\0Alb\0007\0Gen\0001999\0Tit"s;

// Volumes are raw, with 65535 as full: 32767 reads as 50 percent, 13100 as 20, 6550 as 10 and 655
// as 1.
MixerLine Line(const std::string& name, int32_t volume) {
  MixerLine line;
  line.Name = name;
  line.Volume = volume;
  return line;
}

class PlayerCodesTest : public ScreenTest {
 protected:
  // Tests outside the table get their state from this one Prepare call; CodesTable calls it again
  // for every case.
  void SetUp() override {
    ScreenTest::SetUp();
    Prepare();
  }
  // A fresh App: the audio player screen current, entry 1 of four selected,
  // a mixer table of master, two sources, treble and bass.
  void Prepare() {
    ResetApp();
    // ResetApp has just replaced the app's state, so the runtime is put back before the screen is
    // made.
    app().runtime = &platform.Runtime();
    handle = NewScreen();
    Size(800, 480, 800, 480);
    // The argument is the highest index, not the count: a list rebuilt from this player has four
    // entries.
    player = std::make_shared<ScriptedPlayer>(3);
    player->SetPlaylistPos(1);
    // The Tag and CurScreen below must be the same name, since that is how the screen becomes the
    // current one.
    screen().Tag = "audio_player.skin";
    app().screen.Screens = {handle};
    app().screen.CurScreen = "audio_player.skin";
    app().player.Player = player;
    // Paths and titles run in parallel, one index for both, so a test that changes the length of
    // one has to change the other too.
    app().player.PlaylistPaths = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"};
    app().player.PlaylistTitles = {"A", "B", "C", "D"};
    // Master, two sources, treble and bass.
    app().mixer.MixerLines = {Line("Master", 65535), Line("PCM", 32767), Line("Line", 13100), Line("", 6550),
                              Line("", 655)};
    app().mixer.MixerLineCount = 2;
    // Kept apart from the lines and already in percent, so "vol;Balance" gives 42 without scaling.
    app().mixer.Balance = 42;
  }

 public:
  // These helpers are public because the case table's lambdas call them through a PlayerCodesTest
  // reference, and a test body, being in a derived class, could not reach protected members that
  // way.
  static std::string Text(const std::string& code) { return GetLabelText(code, ""); }
  // Plays the selected entry, length ms long, at position ms.
  void PlayAt(int32_t length, int32_t position) {
    // The length is filed under the entry now selected, so a test that wants another entry has to
    // move the position before it calls PlayAt.
    player->lengths[player->list(player->GetPlaylistPos())] = length;
    player->Play();
    player->SetTrackPosition(position);
  }
  static void XMLineUp() {
    RadioState& r = app().radio;
    r.XMIsActive = true;
    // Entry 0 is the tuned copy and the line-up starts at entry 1. Both carry number 20 but hold
    // different texts, so the cases can tell which was read: "Rock Title" comes from the line-up,
    // "Tuned Title" from the copy. The list count leaves the copy out and gives 2.
    r.XMChannels = {{20, "Tuned", "Tuned Rock", "Tuned Artist", "Tuned Title"},
                    {8, "Eight", "Pop", "Pop Artist", "Pop Title"},
                    {20, "Twenty", "Rock", "Rock Artist", "Rock Title"}};
    r.XMCurrentTunedChannel = 20;  // the second entry of that number
  }

  std::shared_ptr<ScriptedPlayer> player;
};

TEST_F(PlayerCodesTest, CodesTable) {
  struct Case {
    const char* code;
    // Puts the fixture into the state the case needs, after Prepare and before the code is read.
    std::function<void(PlayerCodesTest&)> set;
    const char* expected;
  };
  // Worked times: 7510000 ms are 7510 s, so 125:10; 125000 less 65000 ms leaves 60 s, shown as
  // -01:00; a video position of 01:02:03 is 3600 + 120 + 3 = 3723 s. The active source decides
  // where a value comes from, and a source without such a value gives "", "00:00" or "0",
  // depending on the code. Codes with a number or name inside are matched in either case, and
  // "vol" takes ";", ":" or "f" before the name.
  const Case cases[] = {
      {"activesource", [](auto&) { app().player.ActiveSourceName = "Sirius Radio"; }, "Sirius Radio"},
      // Times of the music, in minutes and seconds that never carry into hours.
      {"tracktime", [](auto& t) { t.PlayAt(125000, 0); }, "02:05"},
      {"tracktime", [](auto& t) { t.PlayAt(7510000, 0); }, "125:10"},
      {"tracktime", [](auto& t) { t.PlayAt(1500, 0); }, "00:02"},  // 1.5 s goes to the even 2
      {"tracktime", [](auto& t) { t.PlayAt(2500, 0); }, "00:02"},
      {"currenttracktime", [](auto& t) { t.PlayAt(125000, 65000); }, "01:05"},
      {"remainingtracktime", [](auto& t) { t.PlayAt(125000, 65000); }, "-01:00"},
      {"car2pctime", [](auto& t) { t.PlayAt(125000, 83456); }, "83.456"},
      {"car2pctime", [](auto& t) { t.PlayAt(125000, 83456), app().shell.DecimalComma = true; }, "83,456"},
      // Times by source.
      {"tracktime", [](auto&) { app().touchlist.VideoIsActive = true, app().screen.frmMP.TotalTime = "01:30:00"; },
       "01:30:00"},
      {"currenttracktime", [](auto&) { app().touchlist.VideoIsActive = true, app().screen.frmMP.Position = "12:34"; },
       "12:34"},
      {"car2pctime", [](auto&) { app().touchlist.VideoIsActive = true, app().screen.frmMP.Position = "01:02:03"; },
       "3723"},
      {"car2pctime", [](auto&) { app().touchlist.VideoIsActive = true, app().screen.frmMP.Position = "02:03"; },
       "123"},
      {"remainingtracktime", [](auto&) { app().touchlist.VideoIsActive = true; }, ""},
      {"tracktime", [](auto&) { app().radio.XMIsActive = true; }, "00:00"},
      {"currenttracktime", [](auto&) { app().radio.SRIsActive = true; }, "00:00"},
      {"tracktime", [](auto&) { app().radio.SRIsActive = true; }, ""},
      {"tracktime", [](auto&) { app().radio.RadioIsActive = true; }, ""},
      {"currenttracktime", [](auto&) { app().radio.RadioIsActive = true; }, ""},
      {"remainingtracktime", [](auto&) { app().radio.XMIsActive = true; }, "00:00"},
      {"car2pctime", [](auto&) { app().radio.XMIsActive = true; }, "0"},
      {"car2pctime", [](auto&) { app().radio.SRIsActive = true; }, "0"},
      {"car2pctime", [](auto&) { app().radio.RadioIsActive = true; }, "0"},
      // The player's state, also after a literal part.
      {"status", [](auto& t) { t.PlayAt(1000, 0), t.player->Pause(); }, "PAUSE"},
      {"status", [](auto& t) { t.PlayAt(1000, 0); }, "PLAY"},
      {"=State: ||status", [](auto& t) { t.PlayAt(1000, 0), t.player->Pause(); }, "State: PAUSE"},
      {"status", [](auto&) {}, "STOP"},
      {"status", [](auto&) { app().touchlist.VideoIsActive = true, app().screen.frmMP.Status = "Playing"; },
       "Playing"},
      {"status", [](auto&) { app().radio.RadioIsActive = true; }, ""},
      {"shufflerepeat", [](auto&) {}, "Off"},
      {"shufflerepeat", [](auto&) { app().shell.audioshuffle = true; }, "Shuffle"},
      {"shufflerepeat", [](auto&) { app().shell.audiorepeat = true; }, "Repeat"},
      {"shufflerepeat", [](auto&) { app().shell.audioshuffle = app().shell.audiorepeat = true; },
       "Shuffle and Repeat"},
      // Rates only from a running player that has something loaded.
      {"khz", [](auto&) {}, ""},
      {"kbps",
       [](auto& t) {
         // The player runs but has nothing loaded, so the rate must still be empty; the "khz" case
         // above covers a player that was not started.
         bool hide = true;
         t.player->start(hide);
       },
       ""},
      // The play list.
      {"playlist", [](auto&) { app().player.PlaylistName = "Road Trip"; }, "Road Trip"},
      {"playlist", [](auto&) { XMLineUp(); }, "Rock"},
      {"playlistcount", [](auto&) {}, "4"},
      {"playlistcount",
       [](auto&) { app().player.PlaylistPaths = {""}, app().player.PlaylistTitles = {""}; }, "1"},
      {"playlistcount", [](auto&) { XMLineUp(); }, "2"},
      {"dlcount", [](auto&) {}, ""},
      {"tracknumber", [](auto&) {}, "2"},
      {"tracknumber", [](auto&) { app().radio.RadioIsActive = true; }, ""},
      {"tracknumber", [](auto&) { app().radio.RadioIsActive = true, app().radio.PresetIndex = 3; }, "3"},
      {"tracknumber", [](auto&) { XMLineUp(); }, "20"},
      {"tracknumber", [](auto&) { app().touchlist.VideoIsActive = true; }, ""},
      // The mixer.
      {"volume", [](auto&) {}, "100%"},
      {"volume", [](auto&) { app().shell.mastervolmap = -1; }, "50%"},
      {"volume", [](auto&) { app().shell.mastervolmap = 9; }, ""},
      {"mixernames", [](auto&) { app().mixer.MixerNames = "Master\rPCM\r"; }, "Master\rPCM\r"},
      {"mixervols", [](auto&) { app().mixer.MixerVols = "100\r50\r"; }, "100\r50\r"},
      // The playing entry's tags, or the tuned channel's.
      {"tagartist", [](auto&) { app().values.CurrentTrackTags = kTags; },
       "Art"},
      {"tagyear", [](auto&) { app().values.CurrentTrackTags = kTags; },
       "1999"},
      {"tagtitle", [](auto&) { app().values.CurrentTrackTags = kTags; },
       "Tit"},
      {"tagtitle", [](auto&) { app().values.CurrentTrackTags = "Art\0Alb"s; }, ""},
      {"tagalbum", [](auto&) { app().values.CurrentTrackTags = ""; }, ""},
      {"tagartist", [](auto&) { XMLineUp(); }, "Rock Artist"},
      {"tagalbum", [](auto&) { XMLineUp(); }, "Twenty"},
      {"tagtracknumber", [](auto&) { XMLineUp(); }, "20"},
      {"taggenre", [](auto&) { XMLineUp(); }, "Rock"},
      {"tagtitle", [](auto&) { XMLineUp(); }, "Rock Title"},
      // A channel the line-up lacks reads the tuned copy.
      {"tagartist", [](auto&) { XMLineUp(), app().radio.XMCurrentTunedChannel = 5; }, "Tuned Artist"},
      {"=by ||tagartist",
       [](auto&) {
         // With the radio active in this mode, the station's RDS name stands in for the artist.
         app().radio.RadioIsActive = true, app().shell.radiomode = 8;
         app().radio.RDSName = "KXYZ";
       },
       "by KXYZ"},
      {"tagalbum",
       [](auto&) {
         // The subchannel is used directly as the index into HDTitles, so 2 reads HDTitles[2].
         RadioState& r = app().radio;
         r.RadioIsActive = true, app().shell.radiomode = 8, r.HDActiveState = true, r.HDSubChannel = 2;
         r.HDTitles[2] = "HD Two";
       },
       "HD Two"},
      {"tagalbum",
       [](auto&) {
         // No title was set for subchannel 7, so the album stays empty.
         RadioState& r = app().radio;
         r.RadioIsActive = true, app().shell.radiomode = 8, r.HDActiveState = true, r.HDSubChannel = 7;
       },
       ""},
      // Pictures.
      {"albumart", [](auto&) { app().values.AlbumArtPath = "/m/folder.jpg"; }, "/m/folder.jpg"},
      {"albumart", [](auto&) { app().values.AlbumArtPath = "/m/folder.jpg", app().touchlist.VideoIsActive = true; },
       ""},
      {"coverart", [](auto&) { app().values.CoverArtPath = "/m/cover.jpg"; }, "/m/cover.jpg"},
      {"coverart", [](auto&) { app().values.CoverArtPath = "/m/cover.jpg", app().radio.RadioIsActive = true; }, ""},
      {"picture", [](auto&) { app().values.PicturePath = "/p/one.jpg"; }, "/p/one.jpg"},
      // Play list paths by position (entry 1 plays).
      {"trackpath", [](auto&) {}, "/m/b.mp3"},
      {"TrackPath3", [](auto&) {}, "/m/d.mp3"},
      {"trackpath0", [](auto&) {}, "/m/a.mp3"},
      {"listpos2trackpath", [](auto&) {}, "/m/c.mp3"},
      {"listpos3trackpath", [](auto&) {}, "/m/d.mp3"},
      {"listpos4trackpath", [](auto&) {}, ""},
      {"listpos0trackpath", [](auto&) {}, "/m/a.mp3"},
      {"trackpath", [](auto&) { app().radio.RadioIsActive = true; }, ""},
      {"trackpath", [](auto&) { app().touchlist.VideoIsActive = true; }, ""},
      // Volumes by name, in percent without "%".
      {"vol;Balance", [](auto&) {}, "42"},
      {"vol:treble", [](auto&) {}, "10"},
      {"volfbass", [](auto&) {}, "1"},
      {"vol;PCM", [](auto&) {}, "50"},
      {"VOL;line", [](auto&) {}, "20"},
      {"vol;winamp", [](auto& t) { t.player->SetVolume(200); }, "200"},
      {"vol;player", [](auto& t) { t.player->SetVolume(200); }, "200"},
      {"vol;preamp", [](auto& t) { t.player->SetPreAmp(12); }, "12"},
      {"vol;freq1", [](auto& t) { t.player->SetEQ(0, 17); }, "17"},
      {"vol:FREQ10", [](auto& t) { t.player->SetEQ(9, 5); }, "5"},
      {"vol;nosuchline", [](auto&) {}, ""},
  };
  // Prepare runs before each case, so a source switched on by one case can't change the next. The
  // trace names the code, which a failure would not show otherwise.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Prepare();
    c.set(*this);
    EXPECT_EQ(Text(c.code), c.expected);
  }
}

TEST_F(PlayerCodesTest, TheBrowserCountIsTheListsHighestIndex) {
  // The list has to be shown for the count to appear; the table's "dlcount" case leaves it off and
  // gets nothing.
  screen().ShowDL = true;
  for (const char* row : {"a", "b", "c"}) screen().DL->AddItem(row);
  EXPECT_EQ(Text("dlcount"), std::to_string(screen().DL->Max()));
  // Three rows have the indexes 0 to 2, so the code shows 2, not 3.
  EXPECT_EQ(Text("dlcount"), "2");
}

// ---- The track title ----

TEST_F(PlayerCodesTest, TheRadioShowsItsFrequencyAndPresetName) {
  RadioState& r = app().radio;
  r.RadioIsActive = true;
  // An FM frequency is kept in hundredths: 8750 shows as 87.5 and 9000 as 90, without trailing
  // zeros. 1080 further down shows as it is, undivided.
  r.RadioFreq = 8750;
  r.PresetIndex = 3;
  // While the radio plays, the titles hold the preset names. Presets count from 1, so entry 0
  // stays empty and PresetIndex 3 picks "Station".
  app().player.PlaylistTitles = {"", "One", "Two", "Station"};
  EXPECT_EQ(Text("trackname"), "87.5 - Station");
  app().shell.DecimalComma = true;
  EXPECT_EQ(Text("AUDIOTRACK"), "87,5 - Station");
  r.RadioFreq = 9000;
  // Index 0 means no preset, so the frequency stands alone, without " - ".
  r.PresetIndex = 0;
  EXPECT_EQ(Text("trackname"), "90");
  r.RadioFreq = 1080;
  EXPECT_EQ(Text("trackname"), "1080");
  r.PresetIndex = 9;  // no such preset name
  EXPECT_EQ(Text("trackname"), "1080");
}

TEST_F(PlayerCodesTest, TheBuiltInVideoShowsItsFileName) {
  app().touchlist.VideoIsActive = true;
  app().shell.builtinvideo = true;
  // The folder is cut at a slash or a backslash and a closing quote is dropped. Without extensions
  // only the last one goes, so "My.Film.avi" gives "My.Film". A name that is just "." stays, as
  // cutting it would leave nothing.
  struct Case {
    const char* file;
    bool extensions;
    const char* expected;
  } cases[] = {
      {"C:\\films\\My.Film.avi\"", false, "My.Film"},
      {"C:\\films\\My.Film.avi\"", true, "My.Film.avi"},
      {"/films/clip.mkv", false, "clip"},
      {"/films/noextension", false, "noextension"},
      {"/films/x.", false, "x"},
      {"/films/.", false, "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    app().screen.frmMP.MovieFilename = c.file;
    app().shell.showextensions = c.extensions;
    EXPECT_EQ(Text("trackname"), c.expected);
  }
}

TEST_F(PlayerCodesTest, TheMusicShowsTheKeptTitleOfThePlayingEntry) {
  EXPECT_EQ(Text("trackname"), "B");
  // Only the player's position moves; the title is looked up in the kept copy at that index, so
  // entry 3 gives "D".
  player->position = 3;
  EXPECT_EQ(Text("trackname"), "D");
}

TEST_F(PlayerCodesTest, AnEmptyPlayListIsRebuiltOnceACallAndMarkedStale) {
  // One empty string, not an empty vector, is how the copy looks when it holds no entries.
  app().player.PlaylistPaths = {""};
  app().player.PlaylistTitles = {""};
  // The player's list is emptied too, so a rebuild finds nothing and the copy is still empty at
  // the next call.
  player->ClearPlaylist();
  for (int call = 1; call <= 3; ++call) {
    player->lengthReads = 0;
    EXPECT_EQ(Text("trackname"), "");
    // Each call tries the rebuild again, but just once; more reads would mean that one label call
    // repeats the work.
    EXPECT_EQ(player->lengthReads, 1) << call;
    EXPECT_TRUE(app().player.PlaylistStale);
  }
}

// With nothing to play the play list's row stays as it is: no bare "1.".
TEST_F(PlayerCodesTest, AnEmptyPlayListGetsNoNumberedRow) {
  app().player.PlaylistPaths = {""};
  app().player.PlaylistTitles = {""};
  player->ClearPlaylist();
  // Numbering is on and the selected row is row 0, the very state in which an empty title could be
  // written as "1.".
  app().shell.listnumbers = true;
  screen().ShowPL = true;
  TouchList& pl = *screen().PL;
  pl.AddItem("");
  pl.SetValue(0);
  EXPECT_EQ(Text("trackname"), "");
  EXPECT_EQ(pl.GetItem(0), "");
}

TEST_F(PlayerCodesTest, AnEmptyCopyOfAFullPlayListIsRebuiltAndShowsTheTitle) {
  app().player.PlaylistPaths = {""};
  app().player.PlaylistTitles = {""};
  // Only the copy is empty here: the player still has its four entries, so the rebuild fills the
  // copy, and the title then comes from the tags of entry 1.
  player->tags = true;
  app().shell.id3listformat = "%title%";
  EXPECT_EQ(Text("trackname"), "song title 1%title%");
  EXPECT_EQ(app().player.PlaylistPaths.size(), 4u);
  EXPECT_TRUE(app().player.PlaylistStale);
  player->lengthReads = 0;
  Text("trackname");
  // The count was set back to zero above, so any read here would come from the second call.
  EXPECT_EQ(player->lengthReads, 0);  // a full copy is not rebuilt
}

TEST_F(PlayerCodesTest, APositionOutsideTheCopyGivesNothing) {
  app().player.PlaylistTitles = {"A", "B", "C"};
  app().player.PlaylistPaths = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"};
  // The player has four entries but the copy three, so index 3 is valid for the player and one
  // past the end of the copy. The copy is not empty, so it isn't rebuilt to make up for it.
  player->position = 3;
  EXPECT_EQ(Text("trackname"), "");
  player->position = -1;
  EXPECT_EQ(Text("trackname"), "");
}

// The playing entry's empty title is fetched once, kept, and shown in the
// play list's selected row only when that row is the playing one.
TEST_F(PlayerCodesTest, AnEmptyTitleIsFetchedKeptAndShownInThePlayingRow) {
  player->tags = true;
  player->position = 2;
  app().shell.listnumbers = true;
  // Only the title of entry 2, the playing one, is missing, and the matching row below is a bare
  // "3.".
  app().player.PlaylistTitles = {"A", "B", "", "D"};
  screen().ShowPL = true;
  TouchList& pl = *screen().PL;
  for (const char* row : {"1.A", "2.B", "3.", "4.D"}) pl.AddItem(row);

  // The title is still fetched and kept, but row 3 is not the playing entry, so neither row may
  // change.
  pl.SetValue(3);  // another row is selected
  EXPECT_EQ(Text("trackname"), "song title 2");
  EXPECT_EQ(app().player.PlaylistTitles[2], "song title 2");
  EXPECT_EQ(pl.GetItem(3), "4.D");
  EXPECT_EQ(pl.GetItem(2), "3.");

  // The title has to be cleared again, because the row is written only when a missing title is
  // fetched.
  app().player.PlaylistTitles[2].clear();
  pl.SetValue(2);
  EXPECT_EQ(Text("trackname"), "song title 2");
  // The row number is the index plus one, and the row's words are capitalised, while the label and
  // the kept title stay as fetched.
  EXPECT_EQ(pl.GetItem(2), "3.Song Title 2");

  app().shell.listnumbers = false;
  app().player.PlaylistTitles[2].clear();
  EXPECT_EQ(Text("trackname"), "song title 2");
  EXPECT_EQ(pl.GetItem(2), "Song Title 2");
}

TEST_F(PlayerCodesTest, WithoutTagsTheFileNameTitleIsFetched) {
  // Tags are off, so the title for /m/c.mp3 is made from the file name, and with extensions hidden
  // that leaves "c". It is kept like a tag title.
  player->position = 2;
  app().player.PlaylistTitles = {"A", "B", "", "D"};
  app().shell.showextensions = false;
  EXPECT_EQ(Text("trackname"), "c");
  EXPECT_EQ(app().player.PlaylistTitles[2], "c");
}

// The outside video player's window caption: its file name, up to the
// blank before " - ".
class OutsideVideoTitleTest : public WindowScene<> {};

TEST_F(OutsideVideoTitleTest, TheOutsidePlayersCaptionGivesTheFileName) {
  app().touchlist.VideoIsActive = true;
  x->Add(7, "a.avi - mpv", {"mpv"});
  // The video state refers to the player's window by its number, so it must name the window added
  // above.
  app().screen.frmMP.MPH = static_cast<int64_t>(X(7));
  // The cut falls at the dash, so the blank before it stays in the title. With two dashes in the
  // caption the first one counts, and with none there is no title at all.
  EXPECT_EQ(GetLabelText("trackname", ""), "a.avi ");
  x->windows[7].caption = "a - b - mpv";
  EXPECT_EQ(GetLabelText("trackname", ""), "a ");
  x->windows[7].caption = "a.avi";
  EXPECT_EQ(GetLabelText("trackname", ""), "");
  // The window is still there with its handle set, so this shows that the source decides, not the
  // window.
  app().touchlist.VideoIsActive = false;  // the window counts only while video plays
  app().player.Player = std::make_shared<FakePlayer>(0);
  app().player.PlaylistTitles = {"Song"};
  app().player.PlaylistPaths = {"/m/song.mp3"};
  EXPECT_EQ(GetLabelText("trackname", ""), "Song");
}

// ---- Bad input ----

TEST_F(PlayerCodesTest, BadPositionsNamesAndNumbersGiveNothing) {
  const std::string longName = "vol;" + std::string(10000, 'x');
  // Besides the bad list position, these hold numbers too big for 32 bits, a negative one, one in
  // exponent form, an empty volume name and equaliser bands outside 1 to 10. "vol;freq1" is band
  // index 0, so "vol;freq0" has to be refused rather than become -1.
  const std::vector<std::string> codes = {"trackname", "trackpath", "listpos2trackpath", "listposxxtrackpath",
                                          "trackpath-1", "trackpath99999999999", "trackpath1e999", "vol;freq99",
                                          "vol;freq0", "vol;freq", "vol;", "vol:", longName};
  // One position lies before the list and one far behind it, so both ends are checked for every
  // code.
  for (std::optional<int32_t> position : {std::optional<int32_t>(-7), std::optional<int32_t>(1000000)}) {
    player->position = position;
    for (const std::string& code : codes) EXPECT_EQ(Text(code), "") << code.substr(0, 30) << " at " << *position;
  }
  // From here there is no player at all, so each code below has to check for one before it asks
  // anything; even "status" gives nothing instead of "STOP".
  app().player.Player.reset();
  for (const char* code :
       {"trackname", "trackpath", "listpos2trackpath", "tracknumber", "tracktime", "currenttracktime",
        "remainingtracktime", "car2pctime", "status", "khz", "kbps", "vol;player", "vol;preamp", "vol;freq1"})
    EXPECT_EQ(Text(code), "") << code;
}

}  // namespace
}  // namespace dw::test
