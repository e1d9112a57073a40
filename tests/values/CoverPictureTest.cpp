// Finding a track's cover picture: the pattern match and where the folder
// of a playing path is looked for.
#include "values/CoverPicture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/AppFixture.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

// The last cases are the hard ones for a matcher. In "abcabd" the star must let go of the first
// "ab" and stretch over "abc", so that "?" takes the final "d". "a*a*a*a" needs four letters even
// with empty stars, so "aaa" fails.
TEST(MatchesWildcard, StarAndQuestionMarkMatchWholeNamesInAnyCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"cover.jpg", "*.jpg", true},   {"COVER.JPG", "*.jpg", true},    {"cover.jpeg", "*.jpg", false},
      {"a.jpg.txt", "*.jpg", false},  {".jpg", "*.jpg", true},         {"folder.jpg", "folder.jpg", true},
      {"folder.jpg", "f?lder.*", true}, {"flder.jpg", "f?lder.*", false}, {"abcabd", "*ab?", true},
      {"anything", "*", true},        {"", "*", true},                 {"", "?", false},
      {"x", "", false},               {"aaa", "a*a*a*a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

class FindCoverPictureTest : public AppTest {
 protected:
  TempDir files;
};

TEST_F(FindCoverPictureTest, SeveralMatchesGiveTheFirstInNameOrderWhateverTheCase) {
  files.Write("m/b.jpg", "x");
  files.Write("m/C.jpg", "x");
  files.Write("m/A.JPG", "x");
  files.Write("m/sub.jpg/x", "x");  // a folder never counts
  EXPECT_EQ(FirstCoverFile(files / "m", "*.jpg"), "A.JPG");
  EXPECT_EQ(FirstCoverFile(files / "m", "c*"), "C.jpg");
  EXPECT_EQ(FirstCoverFile(files / "m", "sub.*"), std::nullopt);
  // An empty pattern and a missing folder both give nullopt, so a caller needs no check of its own
  // beforehand.
  EXPECT_EQ(FirstCoverFile(files / "m", ""), std::nullopt);
  EXPECT_EQ(FirstCoverFile(files / "missing", "*"), std::nullopt);
}

// The listing's own word on an entry's kind is taken; a link counts as
// what it leads to, and one that leads nowhere is passed over.
TEST_F(FindCoverPictureTest, ALinkCountsAsWhatItLeadsTo) {
  files.Write("m/real/cover.png", "x");
  files.Write("m/z.png", "x");
  // Link targets are relative to the folder that holds the link. By name a.png and b.png come
  // first, but one leads nowhere and the other to a folder, so c.png wins, under the link's own
  // name and not its target's.
  ASSERT_EQ(::symlink("nowhere.png", (files / "m/a.png").c_str()), 0);
  ASSERT_EQ(::symlink("real", (files / "m/b.png").c_str()), 0);
  ASSERT_EQ(::symlink("real/cover.png", (files / "m/c.png").c_str()), 0);
  EXPECT_EQ(FirstCoverFile(files / "m", "*.png"), "c.png");
  ASSERT_EQ(::unlink((files / "m/c.png").c_str()), 0);
  EXPECT_EQ(FirstCoverFile(files / "m", "*.png"), "z.png");
}

TEST_F(FindCoverPictureTest, AnAbsolutePathIsUsedAsItStands) {
  files.Write("m/a/b/t.mp3", "x");
  files.Write("m/a/cover.jpg", "x");
  // The track's own folder m/a/b holds no picture, so the answer comes from the folder above it.
  EXPECT_EQ(FindCoverPicture(files.Path() + "m/a/b/t.mp3", "*.jpg", "C:/Player/"), files / "m/a/cover.jpg");
  // Separators as the player writes them.
  EXPECT_EQ(FindCoverPicture(files.Path() + "m\\a\\b\\t.mp3", "*.jpg", ""), files / "m/a/cover.jpg");
}

TEST_F(FindCoverPictureTest, ADriveLetterMapsThroughTheDriveMap) {
  files.Write("a/b/t.mp3", "x");
  files.Write("a/b/front.jpg", "x");
  // The map turns "M:" into the temporary folder, so the track's folder becomes a/b inside it.
  app().shell.drivemap = "M=" + files.Path();
  EXPECT_EQ(FindCoverPicture("M:\\a\\b\\t.mp3", "*.jpg", ""), files / "a/b/front.jpg");
}

TEST_F(FindCoverPictureTest, APatternWithAFolderOrNoPatternFindsNothing) {
  files.Write("m/cover.jpg", "x");
  files.Write("m/x/t.mp3", "x");
  // m/cover.jpg lies one folder above the track, where the search does look, so an empty answer
  // here is due to the pattern alone.
  for (const char* pattern : {"../cover.jpg", "x/../cover.jpg", "..\\cover.jpg", ""})
    EXPECT_EQ(FindCoverPicture(files.Path() + "m/x/t.mp3", pattern, ""), "") << pattern;
}

TEST_F(FindCoverPictureTest, FoldersThatMatchThePatternAreNoPictures) {
  files.Write("m/a/b/t.mp3", "x");
  files.Write("m/a/b/art.jpg/inside.txt", "x");
  EXPECT_EQ(FindCoverPicture(files.Path() + "m/a/b/t.mp3", "*.jpg", ""), "");
}

}  // namespace
}  // namespace dw::test
