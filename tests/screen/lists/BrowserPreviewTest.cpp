// A tap on a browser list row previews it: the text file that describes the
// row in the screen's first scrolling label, the row's cover picture, and
// on the picture viewer the chosen picture.
#include <gmock/gmock.h>

#include <filesystem>

#include "draw/ScrollLabel.h"
#include "screen/lists/BrowserPreview.h"
#include "screen/ListEventFixture.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

// The text a scrolling label has from its creation until one is set.
constexpr const char* kUntouched = "N/A";

class BrowserPreview : public ListEventTest {
 protected:
  void SetUp() override {
    ListEventTest::SetUp();
    app().shell.albumart = "*.txt";
    s().Tag = "audio_browser.skin";
    s().CoverImage = "cover.jpg";
    // The first scrolling label; a skin's scrolling label line makes it.
    label = &s().Window().Add<dw::ScrollLabel>("lblScroll", 0);
    label->SetVisible(true);
    s().ScrollLabels[0] = label;
    music = files.Path() + "music/";
    std::filesystem::create_directories(music);
    DL().ShowDirs = true;
  }
  // The list shows the music folder with these rows; row `selected` is tapped.
  void Tap(const std::vector<std::string>& rows, int32_t selected) {
    DL().SetPath(music);
    Fill(DL(), rows);
    DL().SetValue(selected);
    Tag(DL(), "CLCK" + std::to_string(selected));
  }
  std::string Caption() const { return label->Caption(); }

  TempDir files;
  std::string music;
  dw::ScrollLabel* label = nullptr;
};

TEST_F(BrowserPreview, TheRowsTextFileIsFoundInItsFolderElseInTheListFolder) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // under the music folder
    std::string row;                                         // type & value
    std::string caption;
    std::string tag;  // relative to the music folder, "" for none
  };
  const Case cases[] = {
      {"the folder's own file", {{"b/notes.txt", "inside b"}, {"list.txt", "list"}}, "DIRb", "inside b", "b/notes.txt"},
      {"no such folder: the list folder's", {{"notes.txt", "list folder"}}, "DIRb", "list folder", "notes.txt"},
      {"a folder without one shows nothing", {{"b/x.mp3", "x"}, {"notes.txt", "list"}}, "DIRb", "", ""},
      {"a file row: the list folder's", {{"a.mp3", "x"}, {"notes.txt", "list folder"}}, "SNGa.mp3", "list folder",
       "notes.txt"},
      {"none anywhere", {{"a.mp3", "x"}}, "SNGa.mp3", "", ""},
      {"hidden files count, first by name in any case",
       {{"b/Zed.txt", "z"}, {"b/.hidden.TXT", "hidden"}, {"b/alpha.txt", "a"}}, "DIRb", "hidden", "b/.hidden.TXT"},
      {"a re-cased row finds its folder on disk", {{"rock/notes.txt", "rock"}}, "DIRRock", "rock", "rock/notes.txt"},
      {"Windows-1252 text", {{"b/notes.txt", "caf\xE9"}}, "DIRb", "caf\xC3\xA9", "b/notes.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(music);
    std::filesystem::create_directories(music);
    for (const auto& [name, bytes] : c.files) files.Write("music/" + name, bytes);
    label->SetCaption("old");
    label->Tag = "old";
    Tap({"DIR..", c.row}, 1);
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(label->Tag, c.tag.empty() ? "" : music + c.tag);
  }
}

TEST_F(BrowserPreview, ASecondTapOnTheSameRowReadsNothingAgain) {
  files.Write("music/b/notes.txt", "first");
  Tap({"DIR..", "DIRb"}, 1);
  EXPECT_EQ(Caption(), "first");
  files.Write("music/b/notes.txt", "second");
  Tag(DL(), "CLCK1");
  EXPECT_EQ(Caption(), "first");
  // Another file shown in between makes the next tap read it again.
  files.Write("music/c/notes.txt", "c");
  Tap({"DIR..", "DIRb", "DIRc"}, 2);
  EXPECT_EQ(Caption(), "c");
  DL().SetValue(1);
  Tag(DL(), "CLCK1");
  EXPECT_EQ(Caption(), "second");
}

TEST_F(BrowserPreview, AHugeFileShowsItsStartOnly) {
  std::string big(10 * 1024 * 1024, 'a');
  // A two-byte character across the limit is dropped, not turned into two.
  big[kPreviewBytes - 1] = '\xC3';
  big[kPreviewBytes] = '\xA9';
  files.Write("music/b/notes.txt", big);
  Tap({"DIR..", "DIRb"}, 1);
  // The reader stops at its limit; the label keeps the first 5000 characters.
  EXPECT_EQ(Caption(), std::string(ScrollLabel::kMostCaptionCharacters, 'a'));
}

TEST_F(BrowserPreview, TheLabelIsLeftAloneWhenHiddenOrMissingAndAPatternWithAFolderMatchesNothing) {
  files.Write("music/b/notes.txt", "b");
  label->SetVisible(false);
  label->SetCaption("kept");
  Tap({"DIR..", "DIRb"}, 1);
  EXPECT_EQ(Caption(), "kept");

  label->SetVisible(true);
  for (const char* pattern : {"b/*.txt", "..\\*.txt"}) {
    app().shell.albumart = pattern;
    Tap({"DIR..", "DIRb"}, 1);
    EXPECT_EQ(Caption(), "") << pattern;
  }

  s().ScrollLabels[0] = nullptr;
  app().shell.albumart = "*.txt";
  Tap({"DIR..", "DIRb"}, 1);
  EXPECT_EQ(Caption(), "");
}

TEST_F(BrowserPreview, TheCoverFollowsTheFirstRuleThatFindsAFile) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // under the scratch folder
    std::string row;
    std::string cover;  // relative to the scratch folder, "" for none
  };
  const Case cases[] = {
      {"the row's own picture first", {"music/b.jpg", "music/b/cover.jpg", "music/cover.jpg"}, "DIRb", "music/b.jpg"},
      {"a folder row's cover inside it", {"music/b/cover.jpg", "music/cover.jpg"}, "DIRb", "music/b/cover.jpg"},
      {"only folder rows look inside", {"music/a.mp3/cover.jpg", "music/cover.jpg"}, "SNGa.mp3", "music/cover.jpg"},
      {"the list folder's cover", {"music/b/x.mp3", "music/COVER.JPG", "cover.jpg"}, "DIRb", "music/COVER.JPG"},
      {"the parent folder's cover", {"music/b/x.mp3", "cover.jpg"}, "DIRb", "cover.jpg"},
      {"none", {"music/b/x.mp3"}, "DIRb", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(files.Path());
    std::filesystem::create_directories(music);
    for (const std::string& f : c.files) files.Write(f, "x");
    app().values.CoverArtPath = "old";
    Tap({"DIR..", c.row}, 1);
    EXPECT_EQ(app().values.CoverArtPath, c.cover.empty() ? "" : files.Path() + c.cover);
  }
}

TEST_F(BrowserPreview, LibraryRowsClearTheCoverOrLookInTheSongsFolder) {
  files.Write("lib/x/cover.jpg", "x");
  files.Write("lib/x/song.mp3", "x");
  files.Write("music/cover.jpg", "x");
  files.Write("music/notes.txt", "list");
  files.Write("lib/x/notes.txt", "song folder");
  app().values.CoverArtPath = "old";
  Tap({"DBGRock", "DBAAlbum"}, 0);
  EXPECT_EQ(app().values.CoverArtPath, "");
  EXPECT_EQ(Caption(), kUntouched);

  Tap({"DBGRock", "DBL" + files.Path() + "lib/x/song.mp3\nSong"}, 1);
  EXPECT_EQ(app().values.CoverArtPath, files.Path() + "lib/x/cover.jpg");
  EXPECT_EQ(Caption(), "song folder");
}

TEST_F(BrowserPreview, WithoutFoldersOnlyTheWheelAndThePictureViewerFollowTheTap) {
  files.Write("music/pic.jpg", "x");
  files.Write("music/cover.jpg", "x");
  files.Write("music/notes.txt", "list");
  DL().ShowDirs = false;
  s().Tag = "picviewer.skin";
  app().values.CoverArtPath = "old";
  Forget();
  Tap({"SNGPic.jpg"}, 0);
  EXPECT_EQ(app().values.PicturePath, music + "pic.jpg");
  EXPECT_EQ(app().values.CoverArtPath, "old");
  EXPECT_EQ(Caption(), kUntouched);
  EXPECT_EQ(s().CurrControl, &DL());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"idle DL_Click"}));

  // The map browser previews without folders.
  s().Tag = "mappoint_map_browser.skin";
  Tap({"SNGPic.jpg"}, 0);
  EXPECT_EQ(app().values.CoverArtPath, music + "cover.jpg");
  EXPECT_EQ(Caption(), "list");
}

}  // namespace
}  // namespace dw::test
