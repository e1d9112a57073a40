// Finding a library file as the dynamic loader would, without loading it:
// LD_LIBRARY_PATH's folders first, then the loader's cache, then the default
// folders; a damaged or foreign cache is no answer.
#include "platform/system/LibraryLookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace dw::platform {
namespace {

constexpr int32_t kX8664 = 0x0303;
constexpr int32_t kI386 = 0x0003;

void Put32(std::string& b, std::size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, sizeof v); }

// A loader cache in the "glibc-ld.so.cache1.1" layout: a 48-byte header,
// 24-byte entries (flags, key, value, ...), then the strings.
std::string Cache(const std::vector<std::pair<int32_t, std::pair<std::string, std::string>>>& entries) {
  std::string b(48 + 24 * entries.size(), '\0');
  std::memcpy(b.data(), "glibc-ld.so.cache1.1", 20);
  Put32(b, 20, static_cast<uint32_t>(entries.size()));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::size_t e = 48 + 24 * k;
    Put32(b, e, static_cast<uint32_t>(entries[k].first));
    Put32(b, e + 4, static_cast<uint32_t>(b.size()));
    b += entries[k].second.first + '\0';
    Put32(b, e + 8, static_cast<uint32_t>(b.size()));
    b += entries[k].second.second + '\0';
  }
  return b;
}

TEST(LoaderCache, AnswersThe64BitEntryOfTheName) {
  const std::string cache = Cache({{kX8664, {"libother.so.1", "/lib/libother.so.1"}},
                                   {kI386, {"libmpv.so.2", "/lib32/libmpv.so.2"}},
                                   {kX8664, {"libmpv.so.2", "/lib/x86_64-linux-gnu/libmpv.so.2"}}});
  EXPECT_EQ(LookUpLoaderCache(cache, "libmpv.so.2"), "/lib/x86_64-linux-gnu/libmpv.so.2");
  EXPECT_EQ(LookUpLoaderCache(cache, "libmpv.so"), std::nullopt);
}

TEST(LoaderCache, DamagedOrForeignBytesAnswerNothing) {
  const std::string good = Cache({{kX8664, {"libmpv.so.2", "/lib/libmpv.so.2"}}});
  std::string countTooLarge = good;
  Put32(countTooLarge, 20, 1000000);
  std::string keyOutside = good;
  Put32(keyOutside, 48 + 4, 1u << 30);
  std::string unterminated = good.substr(0, good.size() - 1);
  std::string foreign = good;
  foreign[0] = 'x';
  for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::string>>{
           {"count too large", countTooLarge},
           {"key outside", keyOutside},
           {"value unterminated", unterminated},
           {"foreign magic", foreign},
           {"cut in the header", good.substr(0, 30)}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LookUpLoaderCache(bytes, "libmpv.so.2"), std::nullopt);
  }
}

TEST(FindLibraryFile, SearchesThePathThenTheCacheThenTheDefaultFolders) {
  test::TempDir dir;
  const std::string inPath = dir.Write("path/libx.so.1", "x");
  const std::string inCache = dir.Write("cached/libx.so.1", "x");
  const std::string inDefault = dir.Write("default/libx.so.1", "x");
  const std::string cache = dir.Write("ld.so.cache", Cache({{kX8664, {"libx.so.1", inCache}}}));
  const auto find = [&](const std::string& path, const std::string& cacheFile) {
    return FindLibraryFile("libx.so.1", path, cacheFile, {"/nonexistent", (dir / "default").c_str()});
  };
  EXPECT_EQ(find(dir / "none:" + dir / "path", cache), inPath);
  EXPECT_EQ(find("", cache), inCache);
  EXPECT_EQ(find("", dir / "no-cache"), inDefault);
  // An entry whose file is gone falls through to the default folders.
  std::filesystem::remove(inCache);
  EXPECT_EQ(find("", cache), inDefault);
  std::filesystem::remove(inDefault);
  EXPECT_EQ(find("", cache), std::nullopt);
  // A name with a folder is not searched for.
  EXPECT_EQ(FindLibraryFile("path/libx.so.1", dir.Path(), cache, {}), std::nullopt);
}

}  // namespace
}  // namespace dw::platform
