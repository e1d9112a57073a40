/*
 * Finds mpv's version text in a library's raw bytes, and keeps a known version in a small text
 * file tied to the library file's identity. Store identifies the file behind the loader name and
 * writes both; Lookup reads them back through Read, identifies the file again and answers only
 * when the two identities are equal. A damaged entry or a mismatch gives nullopt, not a partial
 * answer.
 */
#include "playback/player/MpvVersionCache.h"

#include <string.h>

#include <charconv>
#include <map>

#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Far more than the few lines written: anything larger is not ours.
constexpr size_t kMostBytes = 16 * 1024;

template <typename T>
bool ParseWhole(const std::string& text, T& out) {
  // from_chars stops quietly at the first character it cannot use, so "12x" would pass as 12
  // without the test on at; a number too large for T comes back as an error.
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && at == end && !text.empty();
}

// A line end inside a value would break the layout of one key per line that Read splits on.
bool HoldsLineEnd(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The version text of a build is short: "mpv " and a release such as
// "0.35.1" or "v0.36.0-git-1234abc".
constexpr size_t kLongestVersion = 64;

bool VersionCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
         c == '+' || c == '~' || c == '_';
}

}  // namespace

std::optional<std::string> MpvVersionInLibraryBytes(std::string_view bytes) {
  // The text stands alone between two NULs in the read-only data.
  // memmem: a library is megabytes of mostly NULs, which the plain find
  // stops at one by one.
  static constexpr char kStart[] = {'\0', 'm', 'p', 'v', ' '};
  const auto next = [&](size_t from) -> size_t {
    if (from >= bytes.size()) return std::string_view::npos;
    const void* hit = ::memmem(bytes.data() + from, bytes.size() - from, kStart, sizeof kStart);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - bytes.data()) : std::string_view::npos;
  };
  // With "mpv 0.35.1" between its NULs, text is at + 1, release is text + 4 and end - text is 10.
  // A refused hit only moves the search on by one byte, since a later one may still be the
  // version.
  for (size_t at = next(0); at != std::string_view::npos; at = next(at + 1)) {
    const size_t text = at + 1;
    size_t release = text + 4;
    if (release < bytes.size() && bytes[release] == 'v') ++release;
    if (release >= bytes.size() || bytes[release] < '0' || bytes[release] > '9') continue;
    const size_t end = bytes.find('\0', release);
    if (end == std::string_view::npos || end - text > kLongestVersion) continue;
    // Without a dot find gives npos, which is never below end, so such a text is refused too.
    bool plain = bytes.find('.', release) < end;
    for (size_t k = release; plain && k < end; ++k) plain = VersionCharacter(bytes[k]);
    if (plain) return std::string(bytes.substr(text, end - text));
  }
  return std::nullopt;
}

std::optional<MpvVersionCache::Entry> MpvVersionCache::Read() const {
  const platform::RegularFileRead read = platform::ReadRegularFile(file_, kMostBytes);
  if (read.outcome != platform::RegularFileRead::Outcome::Read) return std::nullopt;
  std::map<std::string, std::string> values;
  for (const std::string& line : text::SplitLines(read.bytes)) {
    const size_t eq = line.find('=');
    // The split is at the first '=', so a path may hold others; a repeated key spoils the whole
    // file.
    if (eq == std::string::npos || !values.emplace(line.substr(0, eq), line.substr(eq + 1)).second) return std::nullopt;
  }
  Entry e;
  e.link = values["link"];
  e.identity.path = values["path"];
  e.version = values["version"];
  // A key the file lacks reads as "" here and fails its test like a damaged one.
  if (e.link.empty() || e.identity.path.empty() || e.version.empty() ||
      !ParseWhole(values["size"], e.identity.size) || !ParseWhole(values["mtime"], e.identity.mtimeNs) ||
      !ParseWhole(values["inode"], e.identity.inode) || !ParseWhole(values["device"], e.identity.device))
    return std::nullopt;
  return e;
}

std::optional<std::string> MpvVersionCache::Lookup() const {
  const auto entry = Read();
  if (!entry) return std::nullopt;
  // Identifies the link, not the kept path, so a loader name that now leads to another file is
  // noticed.
  const auto now = platform::IdentifyFile(entry->link);
  if (!now || *now != entry->identity) return std::nullopt;
  return entry->version;
}

bool MpvVersionCache::Store(const std::string& link, const std::string& version, std::string* error) const {
  if (link.empty() || version.empty() || HoldsLineEnd(link) || HoldsLineEnd(version)) {
    if (error) *error = "no library name or version to keep";
    return false;
  }
  const auto identity = platform::IdentifyFile(link);
  // The resolved path can differ from link, so it needs its own line-end test.
  if (!identity || HoldsLineEnd(identity->path)) {
    if (error) *error = "cannot identify " + link;
    return false;
  }
  if (const auto kept = Read(); kept && kept->link == link && kept->identity == *identity && kept->version == version)
    return true;
  const std::string text = "link=" + link + "\nversion=" + version + "\npath=" + identity->path +
                           "\nsize=" + std::to_string(identity->size) + "\nmtime=" + std::to_string(identity->mtimeNs) +
                           "\ninode=" + std::to_string(identity->inode) + "\ndevice=" + std::to_string(identity->device) +
                           "\n";
  return platform::WriteFileAtomic(file_, text, error);
}

}  // namespace dw
