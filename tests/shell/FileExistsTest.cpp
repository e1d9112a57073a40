/*
 * Checks which failures FileExists answers with a quiet false and which it also logs. The fixture
 * settles a Legacy-mode folder with debugmode on, so log lines land in debug.txt beside the test
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/App.h"
#include "shell/Helpers.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "shell/FileManager.h"
#include "shell/Text.h"

namespace dw {
namespace {

class FileExistsTest : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
  }
  // Returns the entries without their stamps. The first ": " ends the stamp, because the colons
  // within a time such as 14:05:09 have no space after them. No log file gives an empty list.
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    if (!std::filesystem::exists(dir / "debug.txt")) return out;
    for (const std::string& line : text::SplitLines(dir.Read("debug.txt"))) {
      const size_t sep = line.find(": ");
      out.push_back(sep == std::string::npos ? line : line.substr(sep + 2));
    }
    return out;
  }
  test::TempDir dir;
};

TEST_F(FileExistsTest, FilesAndFoldersExistMissingOnesQuietlyDoNot) {
  const std::string file = dir.Write("a.txt", "x");
  std::filesystem::create_directory(dir / "folder");
  struct Case { std::string path; bool want; };
  const Case cases[] = {
      {file, true},
      {dir / "folder", true},
      {dir / "missing.txt", false},
      {dir / "missing/a.txt", false},  // a missing folder
      {file + "/below", false},            // a file used as a folder
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.want) << c.path;
  EXPECT_TRUE(Log().empty());
}

TEST_F(FileExistsTest, OtherFailuresAreFalseWithTheirLogLine) {
  // Longer than the 255 bytes that common Linux file systems allow for one name, so the lookup
  // fails with ENAMETOOLONG.
  const std::string tooLong = dir / std::string(300, 'n');
  // A link to itself never resolves, which gives ELOOP.
  std::filesystem::create_symlink(dir / "loop", dir / "loop");
  EXPECT_FALSE(FileExists(tooLong));
  EXPECT_FALSE(FileExists(dir / "loop"));
  const auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "File Exists Error Number: " + std::to_string(ENAMETOOLONG) + " File name too long");
  EXPECT_EQ(log[1], "File Exists Error Number: " + std::to_string(ELOOP) + " Too many levels of symbolic links");
}

}  // namespace
}  // namespace dw
