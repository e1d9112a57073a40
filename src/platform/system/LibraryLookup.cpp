/*
 * Searches for a library file in the loader's order and stops at the first hit. The short
 * FindLibraryFile supplies the system's places to the long one, which tries the path list, then
 * the cache, then the default folders. The cache is read whole into memory and parsed by offsets,
 * each checked against the size before use, so a damaged file yields no answer instead of a read
 * out of bounds.
 */
#include "platform/system/LibraryLookup.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/system/RegularFile.h"

namespace dw::platform {
namespace {

// The cache is a few hundred KiB; anything far larger is not one.
constexpr std::size_t kMostCacheBytes = 64u << 20;
constexpr const char kMagic[] = "glibc-ld.so.cache1.1";
constexpr std::size_t kHeaderBytes = 48;  // magic, counts, flags, extension offset, unused
constexpr std::size_t kEntryBytes = 24;   // flags, key, value, os version, hardware caps
// An ELF shared object of the C library's kind for x86-64 (FLAG_ELF_LIBC6 | FLAG_X8664_LIB64).
constexpr int32_t kX8664Libc6 = 0x0303;

// Copies the bytes because the offset may be unaligned. The caller makes sure that four bytes are
// there.
uint32_t U32(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

// The NUL-terminated text at offset at, nullopt when it runs off the end.
std::optional<std::string> TextAt(const std::string& b, std::size_t at) {
  if (at >= b.size()) return std::nullopt;
  const std::size_t end = b.find('\0', at);
  if (end == std::string::npos) return std::nullopt;
  return b.substr(at, end - at);
}

bool IsFile(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

// Either separator splits the list: "/a::/b" tries /a, the current folder and /b. A trailing
// separator also adds the current folder, which is why the loop still runs when start equals the
// size.
std::optional<std::string> InFolders(const std::string& soname, const std::string& list) {
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find_first_of(":;", start);
    if (end == std::string::npos) end = list.size();
    // An empty element names the current folder, as the loader reads it.
    std::string path = end == start ? std::string(".") : list.substr(start, end - start);
    path += '/';
    path += soname;
    if (IsFile(path)) return path;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LookUpLoaderCache(const std::string& bytes, const std::string& soname) {
  if (bytes.size() < kHeaderBytes || bytes.compare(0, sizeof kMagic - 1, kMagic) != 0) return std::nullopt;
  // The entry count follows the 20 characters of the magic.
  const uint64_t count = U32(bytes, 20);
  // Dividing keeps a huge count from overflowing a product. A file of 100 bytes has room for (100
  // - 48) / 24 = 2 entries, so a count of 3 is refused.
  if (count > (bytes.size() - kHeaderBytes) / kEntryBytes) return std::nullopt;
  for (uint64_t k = 0; k < count; ++k) {
    const std::size_t entry = kHeaderBytes + static_cast<std::size_t>(k) * kEntryBytes;
    int32_t flags = 0;
    std::memcpy(&flags, bytes.data() + entry, sizeof flags);
    if (flags != kX8664Libc6) continue;
    // Key and value are stored as offsets from the start of the file, not from the entry.
    const auto key = TextAt(bytes, U32(bytes, entry + 4));
    if (!key || *key != soname) continue;
    if (auto value = TextAt(bytes, U32(bytes, entry + 8)); value && !value->empty()) return value;
  }
  return std::nullopt;
}

std::optional<std::string> FindLibraryFile(const std::string& soname, const std::string& libraryPath,
                                           const std::string& cacheFile,
                                           const std::initializer_list<const char*>& defaults) {
  // A name with a slash is already a path, which the loader does not search for.
  if (soname.empty() || soname.find('/') != std::string::npos) return std::nullopt;
  if (!libraryPath.empty())
    if (auto found = InFolders(soname, libraryPath)) return found;
  const RegularFileRead cache = ReadRegularFile(cacheFile, kMostCacheBytes);
  // The cache may be out of date, so a path it names counts only if it can be read now; otherwise
  // the default folders are tried.
  if (cache.outcome == RegularFileRead::Outcome::Read)
    if (auto found = LookUpLoaderCache(cache.bytes, soname); found && IsFile(*found)) return found;
  for (const char* folder : defaults)
    if (const std::string path = std::string(folder) + "/" + soname; IsFile(path)) return path;
  return std::nullopt;
}

std::optional<std::string> FindLibraryFile(const std::string& soname) {
  const char* path = std::getenv("LD_LIBRARY_PATH");
  // An unset variable gives null, which must not reach the std::string parameter.
  return FindLibraryFile(soname, path ? path : "", "/etc/ld.so.cache",
                         {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib",
                          "/usr/lib"});
}

}  // namespace dw::platform
