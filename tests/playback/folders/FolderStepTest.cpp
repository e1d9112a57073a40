// "nextdir" and "prevdir" through the dispatcher: the sibling folder with
// music becomes the player's list, dw.ini remembers it, and the radio and
// the video are stepped instead while they play.
#include <filesystem>
#include <string>
#include <vector>

#include "playback/PlaylistWordsFixture.h"
#include "playback/folders/FolderStep.h"
#include "radio/RadioState.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class FolderStepTest : public PlaylistWordsTest {
 protected:
  void SetUp() override {
    PlaylistWordsTest::SetUp();
    InstallFolderServices();
    m = dir / "m";
    app().shell.musicpath = m + "/";
    app().shell.audiofiles = ".MP3,.OGG";
    dir.Write("m/A/a1.mp3", "x");
    dir.Write("m/A/cover.jpg", "x");
    dir.Write("m/B/notes.txt", "x");
    dir.Write("m/C/c2.MP3", "x");
    dir.Write("m/C/c1.mp3", "x");
    dir.Write("m/D/d1.ogg", "x");
    dir.Write("dw.ini", kIni);
    dir.Write(winamp.substr(dir.Path().size()), "old list\r\n");
  }
  void PlayingFrom(const std::string& file) { Playlist({m + "/" + file}, {file}); }
  std::string PlayingFolderAfter(const std::string& word) {
    Word(word);
    const auto& paths = app().player.PlaylistPaths;
    return paths.empty() ? "" : std::filesystem::path(paths[0]).parent_path().filename().string();
  }
  std::vector<std::string> Warnings() const { return LogStarting("WARNING! nextdir"); }

  static constexpr const char* kIni = "skinpath=x\r\nmusicbrowse=/old/;3\r\nvolume=20\r\n";
  std::string m;
};

TEST_F(FolderStepTest, NextFolderPassesOverOneWithoutMusicAndPlaysTheNextFromTheTop) {
  PlayingFrom("A/a1.mp3");
  Word("nextdir");

  // Emptied first: the real player writes its list file when emptied.
  EXPECT_THAT(player->calls,
              ElementsAre("StopTrack", "ClearPlaylist", "AddItem " + winamp, "PlayItem 0", "SavePlaylist " + winamp));
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre(m + "/C/c1.mp3", m + "/C/c2.MP3"));
  EXPECT_THAT(app().player.PlaylistTitles, ElementsAre("c1.mp3", "c2.MP3"));
  EXPECT_EQ(dir.Read(winamp.substr(dir.Path().size())), m + "/C/c1.mp3\r\n" + m + "/C/c2.MP3\r\n");
  EXPECT_EQ(dir.Read("dw.ini"), "skinpath=x\r\nmusicbrowse=" + m + "/C/;0\r\nvolume=20\r\n");
  EXPECT_EQ(app().shell.Variables.Get("musicbrowse"), m + "/C/;0");
  // The browser list now shows the new folder.
  EXPECT_EQ(DL().path(), m + "/C/");
  EXPECT_EQ(DL().FileTypes, ".MP3,.OGG");
  EXPECT_THAT(Calls(), Contains("-AUDIO-, False"));
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(FolderStepTest, StepsRoundTheSiblingsBothWays) {
  struct Case {
    const char* playing;
    const char* word;
    const char* folder;
  };
  const Case cases[] = {
      {"D/d1.ogg", "nextdir", "A"},  // the last steps round to the first
      {"A/a1.mp3", "prevdir", "D"},  // and the first back to the last
      {"C/c1.mp3", "prevdir", "A"},  // B is passed over going back too
      {"C/c2.MP3", "nextdir", "D"},
  };
  for (const Case& c : cases) {
    PlayingFrom(c.playing);
    EXPECT_EQ(PlayingFolderAfter(c.word), c.folder) << c.playing << " " << c.word;
  }
}

TEST_F(FolderStepTest, FolderNamesAreOrderedWithoutRegardToCase) {
  dir.Write("m/b2/x.mp3", "x");  // between B and C whatever the file system's order
  PlayingFrom("A/a1.mp3");
  EXPECT_EQ(PlayingFolderAfter("nextdir"), "b2");
}

TEST_F(FolderStepTest, TheOnlyFolderWithMusicComesRoundToItself) {
  for (const char* f : {"m/C/c1.mp3", "m/C/c2.MP3", "m/D/d1.ogg"}) std::filesystem::remove(dir / f);
  PlayingFrom("A/a1.mp3");
  EXPECT_EQ(PlayingFolderAfter("nextdir"), "A");
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre(m + "/A/a1.mp3"));
  EXPECT_EQ(dir.Read("dw.ini"), "skinpath=x\r\nmusicbrowse=" + m + "/A/;0\r\nvolume=20\r\n");
}

TEST_F(FolderStepTest, WithoutMusicAnywhereNothingChangesAndOneWarningSaysSo) {
  PlayingFrom("A/a1.mp3");
  for (const char* f : {"m/A/a1.mp3", "m/C/c1.mp3", "m/C/c2.MP3", "m/D/d1.ogg"}) std::filesystem::remove(dir / f);
  Word("nextdir");
  EXPECT_THAT(player->calls, IsEmpty());
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre(m + "/A/a1.mp3"));
  EXPECT_EQ(dir.Read("dw.ini"), kIni);
  EXPECT_EQ(dir.Read(winamp.substr(dir.Path().size())), "old list\r\n");
  EXPECT_THAT(Warnings(), SizeIs(1));
}

TEST_F(FolderStepTest, WithNothingPlayingTheFirstFolderOfTheMusicRootPlays) {
  app().player.PlaylistPaths.clear();
  // On a screen without lists nothing is shown again, so the browser folder
  // waits for the next browser shown (showing one takes it).
  for (bool* shown : {&screen().ShowPL, &screen().ShowDL, &screen().ShowCL}) *shown = false;
  EXPECT_EQ(PlayingFolderAfter("nextdir"), "A");
  EXPECT_EQ(app().player.BrowsePath, m + "/A");
}

TEST_F(FolderStepTest, ManySiblingsAndLineBreaksInNamesStayOutOfTheListAndDwIni) {
  for (int i = 0; i < 10000; ++i) std::filesystem::create_directory(dir / ("m/E" + std::to_string(i)));
  std::filesystem::create_directory(dir / "m/Bz\nbroken");
  dir.Write("m/Bz\nbroken/bad.mp3", "x");
  dir.Write("m/C/line\nbreak.mp3", "x");
  PlayingFrom("A/a1.mp3");
  EXPECT_EQ(PlayingFolderAfter("nextdir"), "C");
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre(m + "/C/c1.mp3", m + "/C/c2.MP3"));
  EXPECT_EQ(dir.Read("dw.ini"), "skinpath=x\r\nmusicbrowse=" + m + "/C/;0\r\nvolume=20\r\n");
  EXPECT_THAT(Warnings(), SizeIs(1));
}

TEST_F(FolderStepTest, RadioAndVideoAreSteppedInsteadOfTheFolders) {
  PlayingFrom("A/a1.mp3");
  app().radio.RadioIsActive = true;
  Word("nextdir");
  EXPECT_THAT(Calls(), Contains("-DOWN-, False"));
  app().radio.RadioIsActive = false;

  // The video's movie list moves on even though the built-in video setting
  // is off; the request is used up by that one step.
  app().shell.builtinvideo = false;
  app().touchlist.VideoIsActive = true;
  app().screen.frmMP.MovieNumber = 3;
  Word("nextdir");
  EXPECT_EQ(app().screen.frmMP.MovieNumber, 4);
  Word("prevdir");
  EXPECT_EQ(app().screen.frmMP.MovieNumber, 3);
  EXPECT_FALSE(app().player.VideoFolderStep);

  EXPECT_THAT(player->calls, IsEmpty());
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre(m + "/A/a1.mp3"));
  EXPECT_EQ(dir.Read("dw.ini"), kIni);
}

}  // namespace
}  // namespace dw::test
