// From a row's shown name back to the entry on disk: a folder's names read
// once answer every row as the lookup of one row does (the exact name, then
// any ASCII letter case, then the re-cased name), and an unreadable folder
// still answers row by row.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "shell/App.h"
#include "support/TempDir.h"
#include "touchlist/DiskNames.h"

namespace dw::test {
namespace {

struct RowCase {
  const char* name;
  std::string shown;
  // The entry's path under the folder.
  std::string onDisk;
  friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }
};

class FolderNamesTest : public ::testing::TestWithParam<RowCase> {
 protected:
  void SetUp() override {
    ResetApp();
    for (const char* entry : {"exact.mp3", "EXACT.MP3", "rock song.mp3", "\xC3\x89T\xC3\x89.mp3", "Sub/Inner.mp3"})
      dir.Write(entry, "");
  }
  void TearDown() override { ResetApp(); }
  TempDir dir;
};

TEST_P(FolderNamesTest, AnswersAsTheLookupOfOneRow) {
  const std::string folder = dir.Path();
  const std::string expected = folder + GetParam().onDisk;
  EXPECT_EQ(RowOnDisk(folder, GetParam().shown), expected);
  EXPECT_EQ(FolderNames(folder).RowOnDisk(GetParam().shown), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderNamesTest,
    ::testing::Values(RowCase{"ExactNameFirst", "EXACT.MP3", "EXACT.MP3"},
                      RowCase{"AnyAsciiCase", "Rock Song.mp3", "rock song.mp3"},
                      // "ÉTÉ.mp3" shows as "Été.mp3": no ASCII case folding finds it.
                      RowCase{"ReCasedBeyondAscii", "\xC3\x89t\xC3\xA9.mp3", "\xC3\x89T\xC3\x89.mp3"},
                      RowCase{"FurtherComponents", "sub/inner.MP3", "Sub/Inner.mp3"},
                      RowCase{"NotOnDiskKeptAsShown", "Gone.mp3", "Gone.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

// One reading answers every row of a list: exact names, and after them the
// re-cased ones, whose lookup is prepared only when first needed.
TEST_F(FolderNamesTest, OneReadingAnswersExactAndReCasedRowsInAnyOrder) {
  const std::string folder = dir.Path();
  const FolderNames names(folder);
  for (const char* shown : {"exact.mp3", "Rock Song.mp3", "EXACT.MP3", "\xC3\x89t\xC3\xA9.mp3", "rock song.mp3",
                            "Gone.mp3", "sub/inner.MP3"})
    EXPECT_EQ(names.RowOnDisk(shown), RowOnDisk(folder, shown)) << shown;
  EXPECT_EQ(names.RowOnDisk("Rock Song.mp3"), folder + "rock song.mp3");
}

TEST(FolderNames, AFolderThatCannotBeReadIsLookedUpRowByRow) {
  ResetApp();
  TempDir dir;
  dir.Write("Shut/song.mp3", "");
  const std::string folder = dir / "Shut/";
  ::chmod(folder.c_str(), 0300);  // searchable, not readable
  if (::access(folder.c_str(), R_OK) == 0) GTEST_SKIP() << "root reads every folder";
  EXPECT_EQ(FolderNames(folder).RowOnDisk("song.mp3"), folder + "song.mp3");
  ::chmod(folder.c_str(), 0700);
}

}  // namespace
}  // namespace dw::test
