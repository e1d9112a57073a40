// The breadth-first folder list the file search walks.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "playback/folders/SubFolders.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The command fixture gives a folder of the test's own and the debug log.
class SubFoldersTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    for (const char* f : {"r/x/z", "r/y"}) std::filesystem::create_directories(dir / f);
    dir.Write("r/x/file.mp3", "x");  // files are not folders
  }
  // One SubFolders object serves several calls in a test, so PathLogInit has to come before
  // LogPath: it drops the earlier list and starts the keys at K0 again.
  std::vector<std::string> Listed(const std::string& root) {
    walk.PathLogInit();
    walk.LogPath(root);
    std::vector<std::string> out;
    for (const SubFolders::Entry& e : walk.pathNames()) out.push_back(e.key + " " + e.path);
    return out;
  }
  SubFolders walk;
};

TEST_F(SubFoldersTest, ListsBreadthFirstWithTheRootFirst) {
  const std::string r = dir / "r";
  // Both children of the root come before the grandchild x/z, which a depth-first walk would put
  // ahead of y. The keys go from K0 straight to K2.
  const auto expected = ElementsAre("K0 " + r + "/", "K2 " + r + "/x/", "K3 " + r + "/y/", "K4 " + r + "/x/z/");
  EXPECT_THAT(Listed(r), expected);
  EXPECT_THAT(Listed(r + "/"), expected) << "a trailing slash changes nothing";
}

TEST_F(SubFoldersTest, AFolderReachedAgainThroughALinkIsListedOnce) {
  // loop leads back to the root, so a walk that followed it blindly would never end; y2 is a
  // second way to y, and the folder keeps its real path y.
  std::filesystem::create_directory_symlink(dir / "r", dir / "r/x/loop");
  std::filesystem::create_directory_symlink(dir / "r/y", dir / "r/y2");
  const std::string r = dir / "r";
  EXPECT_THAT(Listed(r), ElementsAre("K0 " + r + "/", "K2 " + r + "/x/", "K3 " + r + "/y/", "K4 " + r + "/x/z/"));
}

TEST_F(SubFoldersTest, AMissingFolderOrAFileListsNothing) {
  EXPECT_THAT(Listed(dir / "nowhere"), IsEmpty());
  EXPECT_THAT(Listed(dir / "r/x/file.mp3"), IsEmpty());
  EXPECT_THAT(Listed(""), IsEmpty());
}

TEST_F(SubFoldersTest, StopsAtItsBoundWithOneWarning) {
  // With r, x, y and z this makes 24 folders, well over the bound of 10, which counts the root
  // too.
  for (int i = 0; i < 20; ++i) std::filesystem::create_directories(dir / ("r/y/" + std::to_string(i)));
  walk.maxFolders = 10;
  EXPECT_THAT(Listed(dir / "r"), SizeIs(10));
  EXPECT_THAT(LogStarting("WARNING! SubFolders"), SizeIs(1));
  walk.Terminate();
  EXPECT_THAT(walk.pathNames(), IsEmpty());
}

}  // namespace
}  // namespace dw::test
