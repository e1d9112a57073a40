// Reading a library's dependency tree from the files, and opening it one
// library at a time, as the player's library is opened beside the start-up.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/LibraryTree.h"
#include "platform/MpvLibrary.h"
#include "support/TempDir.h"

namespace dw::platform {
namespace {

// The tests read the needs of installed libraries from their files, check the order derived from
// them, and at the end load libraries in that order. FindLibrary tries the system folders in turn
// and returns the first path that can be opened, or an empty string; the libmpv tests skip on that
// empty result. Loaded asks the running process instead of the disk, so the last test gives a
// meaningful answer only while nothing in the process has opened libmpv yet.
std::string FindLibrary(const std::string& name) {
  for (const std::string& folder : SystemLibraryFolders()) {
    std::ifstream in(folder + "/" + name);
    if (in) return folder + "/" + name;
  }
  return std::string();
}

// Binary mode keeps the bytes unchanged, and a file that can't be opened reads as an empty string,
// which the size check in the caller catches.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// RTLD_NOLOAD makes dlopen return a handle only for a library that is already in the process, so
// asking does not load it.
bool Loaded(const std::string& name) { return ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD) != nullptr; }

TEST(LibraryTree, NeedsOfARealLibraryComeFromItsDynamicSection) {
  const std::string zlib = FindLibrary("libz.so.1");
  ASSERT_FALSE(zlib.empty()) << "the C library's folder holds zlib";
  EXPECT_EQ(NeededLibraries(zlib), std::vector<std::string>{"libc.so.6"});
  // zlib, after the C library, after what the C library needs (the loader).
  const std::vector<std::string> order = DependencyOrder("libz.so.1", SystemLibraryFolders());
  // Guards the index size() - 2 and the range end() - 2 below, which need at least two names.
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.back(), "libz.so.1");
  EXPECT_EQ(order[order.size() - 2], "libc.so.6");
  // With the last two names taken off, what remains must be exactly what the C library itself
  // needs, in the same order.
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.end() - 2), NeededLibraries(FindLibrary("libc.so.6")));
}

// The damaged files are made from a real zlib, so each one differs from a readable library in one
// respect. All of them must give an empty list.
TEST(LibraryTree, BrokenOrForeignFilesNeedNothing) {
  test::TempDir dir;
  const std::string zlib = ReadBytes(FindLibrary("libz.so.1"));
  // The cases below cut at 4096 bytes and overwrite bytes up to offset 57, so the source must be
  // longer than that.
  ASSERT_GT(zlib.size(), 4096u);
  std::string wrongClass = zlib;
  wrongClass[4] = 1;  // ELFCLASS32
  std::string hugeTable = zlib;
  // In a 64-bit ELF header the count takes the two bytes at offsets 56 and 57. A table of that
  // many entries would run far beyond this file.
  hugeTable[56] = hugeTable[57] = '\xFF';  // e_phnum 65535
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "not a library at all\n"},
      {"header-only", zlib.substr(0, 64)},
      {"cut-short", zlib.substr(0, 4096)},
      {"wrong-class", wrongClass},
      {"huge-header-count", hugeTable},
  };
  for (const auto& c : cases) EXPECT_TRUE(NeededLibraries(dir.Write(c.name, c.bytes)).empty()) << c.name;
  EXPECT_TRUE(NeededLibraries(dir / "missing.so").empty());
  EXPECT_TRUE(DependencyOrder("libno-such-library.so.9", SystemLibraryFolders()).empty());
  // A path is not a name looked up in the folders.
  EXPECT_TRUE(DependencyOrder(FindLibrary("libz.so.1"), SystemLibraryFolders()).empty());
}

TEST(LibraryTree, EachLibraryComesAfterEverythingItNeeds) {
  const std::string mpv = FindLibrary("libmpv.so.2");
  if (mpv.empty()) GTEST_SKIP() << "no libmpv.so.2 here";
  const std::vector<std::string> folders = SystemLibraryFolders();
  const std::vector<std::string> order = DependencyOrder("libmpv.so.2", folders);
  ASSERT_GT(order.size(), 20u);
  EXPECT_EQ(order.back(), "libmpv.so.2");
  // A set drops duplicates, so equal sizes mean that no library is listed twice although several
  // others may need it.
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), order.size()) << "each name once";
  for (size_t i = 0; i < order.size(); ++i)
    for (const std::string& needed : NeededLibraries(FindLibrary(order[i]))) {
      const auto at = std::find(order.begin(), order.end(), needed);
      // A needed name that is missing from the order is passed over; only the names present are
      // checked for their place.
      if (at != order.end()) {
        EXPECT_LT(at - order.begin(), static_cast<long>(i)) << needed << " before " << order[i];
      }
    }
}

// The order is worked out before anything is opened, then used to check that each entry but the
// last is loaded. Mpv() comes after that check, since it brings in the library itself.
TEST(LibraryTree, DependenciesOpenFirstAndThePlayerLibraryStillOpensWhole) {
  if (FindLibrary("libmpv.so.2").empty()) GTEST_SKIP() << "no libmpv.so.2 here";
  if (Loaded("libmpv.so.2")) GTEST_SKIP() << "another test of this process opened libmpv already";
  const std::vector<std::string> order = DependencyOrder("libmpv.so.2", SystemLibraryFolders());
  OpenDependenciesOneByOne({"libmpv.so.2"});
  EXPECT_FALSE(Loaded("libmpv.so.2")) << "the library itself is left to its caller";
  size_t loaded = 0;
  // Writing i + 1 < size() leaves out the last entry, libmpv itself, and avoids the unsigned wrap
  // that size() - 1 would have on an empty list.
  for (size_t i = 0; i + 1 < order.size(); ++i) loaded += Loaded(order[i]) ? 1 : 0;
  EXPECT_EQ(loaded, order.size() - 1);
  const MpvLibrary* api = Mpv();
  ASSERT_NE(api, nullptr) << MpvLibraryError();
  EXPECT_TRUE(Loaded("libmpv.so.2"));
  EXPECT_NE(api->create, nullptr);
}

}  // namespace
}  // namespace dw::platform
