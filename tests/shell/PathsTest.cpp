/*
 * Checks how paths written with drive letters, backslashes and free use of case are turned into
 * paths on this system's disk. A map text assigns folders to drive letters; the mapped path is
 * then matched against real folders component by component without regard to case. The tests for
 * the walk build small trees in a scratch folder, while mapping, joining and the inside check work
 * on text alone.
 */
#include "shell/Paths.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace dw::paths {
namespace {

TEST(MapDrive, DriveLettersGoThroughTheMap) {
  struct Case { const char* path; const char* map; const char* want; };
  // A drive missing from the map keeps its letter and only has its backslashes turned. A slash at
  // the end of the mapped folder is not doubled, and one at the end of the path is kept.
  const Case cases[] = {
      {"C:\\Music\\", "C=/srv/c", "/srv/c/Music/"},
      {"c:\\music", "C=/srv/c", "/srv/c/music"},
      {"C:/Music", "c=/srv/c/", "/srv/c/Music"},
      {"D:\\x", "C=/srv/c", "D:/x"},
      {"D:\\x", "", "D:/x"},
      {"E:\\a", "C=/srv/c; E=/media/usb", "/media/usb/a"},
      {"Skins\\Night\\", "C=/srv/c", "Skins/Night/"},
      {"/abs/path", "C=/srv/c", "/abs/path"},
      {"C:\\a", " C = /srv/c ; D=/d", "/srv/c/a"},  // blanks around "=" and ";"
      {"D:\\a", "C=/srv/c;; d =/d ;", "/d/a"},
      {"C:\\a", "CC=/x;C=;=/y;C=/srv/c", "/srv/c/a"},   // unreadable items are passed over
  };
  for (const auto& c : cases) EXPECT_EQ(MapDrive(c.path, c.map), c.want) << c.path;
}

TEST(MapDrive, UnreadableItemsAreNamedOnce) {
  EXPECT_EQ(UnreadableDriveMapItems(" C = /c ; ;D=/d;"), std::vector<std::string>{});
  // Reported items come trimmed and in the order written. Empty stretches between semicolons are
  // not errors, and a valid item for the same letter does not hide an earlier broken one.
  EXPECT_EQ(UnreadableDriveMapItems("C:/c; CC=/x ;C=;=/y;1=/z;C=/c"),
            (std::vector<std::string>{"C:/c", "CC=/x", "C=", "=/y", "1=/z"}));
}

TEST(ToDiskFolder, DriveMapThenTheCaseInsensitiveWalkFromTheRoot) {
  test::TempDir dir;
  dir.Write("Skins/bar/menu.skin", "x");
  const std::string map = "C=" + dir.Path();
  struct Case { std::string path; std::string want; };
  // The result ends in a slash even if the input did not, except that an empty path stays empty.
  const Case cases[] = {
      {"C:\\SKINS\\Bar\\", dir / "Skins/bar/"},
      {"c:/skins/bar", dir / "Skins/bar/"},
      {dir.Path() + "SKINS/Bar/", dir / "Skins/bar/"},
      {"C:\\Skins\\none\\", dir / "Skins/none/"},  // not on disk: mapped, as written
      {"D:\\x\\", "D:/x/"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToDiskFolder(c.path, map), c.want) << c.path;
}

TEST(Resolve, FallsBackToCaseInsensitiveComponents) {
  test::TempDir dir;
  dir.Write("img/menu_off.jpg", "x");
  auto found = Resolve("Img\\Menu_OFF.JPG", dir.Path());
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, dir / "img/menu_off.jpg");
  EXPECT_EQ(*Resolve(dir / "IMG/MENU_OFF.jpg"), dir / "img/menu_off.jpg");  // absolute
  EXPECT_FALSE(Resolve("img/missing.jpg", dir.Path()));
  // A folder counts as found too, not only a file.
  EXPECT_TRUE(Resolve("IMG/", dir.Path()));
}

TEST(Resolve, RefusesClimbingOutOfTheRootWhenAsked) {
  test::TempDir dir;
  dir.Write("root/a.txt", "x");
  dir.Write("outside.txt", "x");
  const std::string root = dir / "root";
  EXPECT_FALSE(Resolve("../outside.txt", root, /*refuseEscape=*/true));
  EXPECT_FALSE(Resolve("..\\outside.txt", root, true));
  // With the refusal on, an absolute path outside the root is turned down just like one that
  // climbs with "..".
  EXPECT_FALSE(Resolve("/etc/passwd", root, true));
  EXPECT_TRUE(Resolve("../outside.txt", root, false));
  dir.Write("root/sub/b.txt", "x");
  EXPECT_TRUE(Resolve("SUB/../a.txt", root, true));  // ".." that stays inside is fine
  EXPECT_TRUE(StaysInside("a/../b"));
  // The depth goes 1, 0, -1 before b is reached; dropping below zero at any step is what counts.
  EXPECT_FALSE(StaysInside("a/../../b"));
}

TEST(Join, OneSeparatorBetween) {
  EXPECT_EQ(Join("/a/", "b"), "/a/b");
  EXPECT_EQ(Join("/a", "/b"), "/a/b");
  EXPECT_EQ(Join("", "b"), "b");
}

}  // namespace
}  // namespace dw::paths
