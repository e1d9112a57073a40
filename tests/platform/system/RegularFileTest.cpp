// Every reader opens its file through RegularFile: anything but an
// ordinary file is refused at once, before a byte is read.
#include "platform/system/RegularFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "support/StuckFifo.h"
#include "support/TempDir.h"

namespace dw::platform {
namespace {

std::string_view Held(const RegularFileBytes& read) { return std::string_view(read.bytes.get(), read.size); }

TEST(RegularFileTest, OnlyAnOrdinaryFileOpensAndNothingWaits) {
  test::TempDir dir;
  dir.Write("song.mp3", "0123456789");
  dir.Write("empty.txt", "");
  std::filesystem::create_directory(dir / "folder");
  test::StuckFifo fifo(dir / "fifo.mp3");
  std::filesystem::create_symlink(dir / "fifo.mp3", dir / "link-to-fifo.bmp");
  std::filesystem::create_symlink(dir / "song.mp3", dir / "link-to-song.mp3");
  std::filesystem::create_symlink(dir / "gone", dir / "dangling.mp3");
  using S = RegularFile::Status;
  using O = RegularFileRead::Outcome;
  struct Case {
    const char* name;
    S status;
    int error;
    O read;
    const char* bytes;
  };
  const Case cases[] = {
      {"song.mp3", S::Open, 0, O::Read, "0123456789"},
      {"link-to-song.mp3", S::Open, 0, O::Read, "0123456789"},
      {"empty.txt", S::Open, 0, O::Read, ""},
      {"missing.mp3", S::Missing, ENOENT, O::Missing, ""},
      {"dangling.mp3", S::Missing, ENOENT, O::Missing, ""},
      {"folder", S::NotRegular, EISDIR, O::Refused, ""},
      {"fifo.mp3", S::NotRegular, EINVAL, O::Refused, ""},
      {"link-to-fifo.bmp", S::NotRegular, EINVAL, O::Refused, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegularFile file(dir / c.name);
    EXPECT_EQ(file.GetStatus(), c.status);
    EXPECT_EQ(file.IsOpen(), c.status == S::Open);
    EXPECT_EQ(file.OpenErrno(), c.error);
    const RegularFileRead read = ReadRegularFile(dir / c.name, 100);
    EXPECT_EQ(read.outcome, c.read);
    EXPECT_EQ(read.bytes, c.bytes);
    // Read into memory of its own, not zero-filled first: the same answers.
    const RegularFileBytes held = ReadRegularFileBytes(dir / c.name, 100);
    EXPECT_EQ(held.outcome, c.read);
    EXPECT_EQ(Held(held), c.bytes);
  }
  // Opened for writing, a FIFO is refused as well; a missing file is made.
  EXPECT_EQ(RegularFile(fifo.Path(), RegularFile::Access::ReadWriteCreate).GetStatus(), S::NotRegular);
  EXPECT_EQ(RegularFile(dir / "new.mp3", RegularFile::Access::ReadWriteCreate).GetStatus(), S::Open);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "new.mp3"));
  // For appending too; a FIFO that has a reader as well.
  EXPECT_EQ(RegularFile(fifo.Path(), RegularFile::Access::AppendCreate).GetStatus(), S::NotRegular);
  {
    const int reader = ::open(fifo.Path().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(RegularFile(fifo.Path(), RegularFile::Access::AppendCreate).GetStatus(), S::NotRegular);
    ::close(reader);
  }
  EXPECT_FALSE(fifo.ReaderWasStuck());
}

TEST(RegularFileTest, AnAppendGoesToTheEndAndAReleasedDescriptorStaysOpen) {
  test::TempDir dir;
  const std::string path = dir.Write("marks", "one\n");
  RegularFile file(path, RegularFile::Access::AppendCreate);
  ASSERT_TRUE(file.IsOpen());
  const int fd = file.Release();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Release(), -1);
  ASSERT_EQ(::write(fd, "two\n", 4), 4);
  ::close(fd);
  EXPECT_EQ(ReadRegularFile(path, 100).bytes, "one\ntwo\n");
  RegularFile made(dir / "new", RegularFile::Access::AppendCreate);
  EXPECT_TRUE(made.IsOpen());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "new"));
}

TEST(RegularFileTest, ReadsAreCutAtTheEndAndTheBound) {
  test::TempDir dir;
  const RegularFile file(dir.Write("ten", "0123456789"));
  EXPECT_EQ(file.Size(), 10u);
  EXPECT_EQ(file.ReadAt(2, 3), "234");
  EXPECT_EQ(file.ReadAt(8, 100), "89");
  EXPECT_EQ(file.ReadAt(10, 1), "");
  EXPECT_EQ(ReadRegularFile(dir / "ten", 10).outcome, RegularFileRead::Outcome::Read);
  EXPECT_EQ(ReadRegularFile(dir / "ten", 9).outcome, RegularFileRead::Outcome::Refused);
  EXPECT_EQ(ReadRegularFileBytes(dir / "ten", 10).outcome, RegularFileRead::Outcome::Read);
  EXPECT_EQ(ReadRegularFileBytes(dir / "ten", 9).outcome, RegularFileRead::Outcome::Refused);
  // A file of /proc says it is empty and is read whole all the same, its
  // room grown as it is read; past the bound it is refused.
  const RegularFileRead status = ReadRegularFile("/proc/self/status", 1 << 20);
  ASSERT_EQ(status.outcome, RegularFileRead::Outcome::Read);
  EXPECT_NE(status.bytes.find("Pid:"), std::string::npos);
  const RegularFileBytes held = ReadRegularFileBytes("/proc/self/status", 1 << 20);
  ASSERT_EQ(held.outcome, RegularFileRead::Outcome::Read);
  EXPECT_TRUE(Held(held).starts_with("Name:"));
  EXPECT_NE(Held(held).find("Pid:"), std::string::npos);
  EXPECT_EQ(ReadRegularFileBytes("/proc/self/status", 64).outcome, RegularFileRead::Outcome::Refused);
}

}  // namespace
}  // namespace dw::platform
