// The shipped skin and the weather pictures are what their generators write:
// each generator, run into a scratch folder, passes its own layout checks
// (touch rectangles of at least 64 x 64 that never overlap, every line read
// back as the program reads it) and writes the committed files: the text
// files byte for byte, the pictures with the same names and sizes (their
// bytes follow the ImageMagick release that drew them).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/pictures/Picture.h"
#include "support/Processes.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

// Every file below folder, by its path relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsPicture(const std::string& name) {
  const std::string ext = fs::path(name).extension().string();
  return ext == ".png" || ext == ".bmp" || ext == ".jpg" || ext == ".JPG";
}

// Runs a generator into out; its exit status (-1 when it did not end). The shipped
// skin takes half a minute alone and several times that beside a full parallel test run.
int Generate(const std::string& script, const std::string& out, const std::string& log) {
  const pid_t pid = Spawn({"/usr/bin/python3", std::string(DW_SOURCE_DIR) + "/tools/skin/" + script, out},
                          {"PATH=/usr/bin:/bin", "HOME=" + out, "LANG=C.UTF-8"}, log, log);
  return pid > 0 ? WaitExit(pid, std::chrono::seconds(840)) : -1;
}

// The generated folder against the committed one; `handWritten` are
// committed files no generator writes.
void ExpectSameAsCommitted(const fs::path& generated, const fs::path& committed,
                           const std::set<std::string>& handWritten) {
  std::set<std::string> expected = FilesBelow(committed);
  for (const std::string& name : handWritten) expected.erase(name);
  ASSERT_EQ(FilesBelow(generated), expected);
  for (const std::string& name : expected) {
    SCOPED_TRACE(name);
    if (!IsPicture(name)) {
      EXPECT_EQ(Bytes(generated / name), Bytes(committed / name));
      continue;
    }
    const auto made = platform::LoadPicture((generated / name).string(), platform::PictureMode::Alpha);
    const auto kept = platform::LoadPicture((committed / name).string(), platform::PictureMode::Alpha);
    ASSERT_TRUE(made.Ok() && kept.Ok());
    EXPECT_EQ(made.picture.Width(), kept.picture.Width());
    EXPECT_EQ(made.picture.Height(), kept.picture.Height());
  }
}

TEST(ShippedSkinGenerator, TheSkinPassesItsChecksAndIsWhatTheGeneratorWrites) {
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
  TempDir out;
  ASSERT_EQ(Generate("make_default_skin.py", out / "skin", out / "log.txt"), 0) << out.Read("log.txt");
  ExpectSameAsCommitted(out / "skin", fs::path(DW_SOURCE_DIR) / "skins/default", {"README.md", ".gitattributes"});
}

TEST(ShippedSkinGenerator, TheWeatherPicturesAreWhatTheirGeneratorWrites) {
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
  TempDir out;
  ASSERT_EQ(Generate("make_weather_icons.py", out / "weather", out / "log.txt"), 0) << out.Read("log.txt");
  ExpectSameAsCommitted(out / "weather", fs::path(DW_SOURCE_DIR) / "weather", {});
}

}  // namespace
}  // namespace dw::test
