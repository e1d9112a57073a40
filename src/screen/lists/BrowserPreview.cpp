/*
 * Finds and reads what goes with a browser row, a descriptive text file and a cover picture. Both
 * searches build the row's path with RowPath, probe folders with ListableFolder and take the first
 * pattern match. They differ on a miss: the text search ends at a sub-folder it could list, while
 * the cover search goes on to the folder and then its parent.
 */
#include "screen/lists/BrowserPreview.h"

#include <filesystem>
#include <system_error>

#include "platform/system/RegularFile.h"
#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "touchlist/DiskNames.h"
#include "values/CoverPicture.h"

namespace dw {

namespace {

bool UsablePattern(const std::string& pattern) {
  return !pattern.empty() && pattern.find('/') == std::string::npos && pattern.find('\\') == std::string::npos;
}

// The folder as it lies on disk when it exists and can be listed.
std::optional<std::string> ListableFolder(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  auto found = paths::Resolve(paths::MapDrive(folder, app().shell.drivemap));
  if (!found) return std::nullopt;
  std::error_code ec;
  // Opening the iterator is the probe: a missing path, a plain file or a denied folder sets ec
  // instead of throwing.
  std::filesystem::directory_iterator probe(*found, ec);
  if (ec) return std::nullopt;
  return found;
}

// The path of the first match in a folder that can be listed.
std::optional<std::string> MatchIn(const std::string& listable, const std::string& pattern) {
  auto name = FirstCoverFile(listable, pattern);
  if (!name) return std::nullopt;
  return paths::Join(listable, *name);
}

std::optional<std::string> MatchInFolder(const std::string& folder, const std::string& pattern) {
  auto listable = ListableFolder(folder);
  if (!listable) return std::nullopt;
  return MatchIn(*listable, pattern);
}

// The length of bytes without a UTF-8 sequence that the end cuts short.
size_t WholeCharacters(std::string_view bytes) {
  size_t lead = bytes.size();
  // Steps back at most four bytes, the longest UTF-8 sequence, to the last lead byte. Ten bytes
  // ending in E2 82 give lead 8 and need 3; 11 exceeds 10, so 8 bytes are kept.
  for (int back = 0; back < 4 && lead > 0; ++back) {
    --lead;
    const auto b = static_cast<unsigned char>(bytes[lead]);
    if ((b & 0xC0) != 0x80) {
      const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      return lead + need > bytes.size() ? lead : bytes.size();
    }
  }
  return bytes.size();
}

}  // namespace

std::string RowPath(const std::string& folder, std::string_view value) {
  if (auto found = FindOnDisk(folder, value)) return *found;
  return folder + std::string(value);
}

std::string FindPreviewText(const std::string& folder, std::string_view row, const std::string& pattern) {
  if (!UsablePattern(pattern)) return {};
  if (auto sub = ListableFolder(RowPath(folder, row))) return MatchIn(*sub, pattern).value_or("");
  return MatchInFolder(folder, pattern).value_or("");
}

std::optional<std::string> ReadPreviewText(const std::string& path, size_t maxBytes) {
  const platform::RegularFile file(path);
  if (!file.IsOpen()) return std::nullopt;
  std::string bytes = file.ReadAt(0, maxBytes);
  // Only a full read can have been cut by the limit; a shorter one keeps its last bytes.
  if (bytes.size() == maxBytes) bytes.resize(WholeCharacters(bytes));
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  return text::DecodeBytes(bytes);
}

std::string FindBrowserCover(const CoverQuery& q) {
  if (!q.listPath.empty()) {
    const std::string named = RowPath(q.listPath, q.text + ".jpg");
    // RowPath gives a path even when nothing matches, hence this check. It precedes the pattern
    // test, so an unusable pattern does not rule out this picture.
    if (paths::FileExists(named)) return named;
  }
  if (!UsablePattern(q.pattern)) return {};
  if (q.folderRow) {
    if (auto found = MatchInFolder(RowPath(q.folder, q.text), q.pattern)) return *found;
  }
  if (auto found = MatchInFolder(q.folder, q.pattern)) return *found;
  if (auto found = MatchInFolder(FolderOfPath(q.folder), q.pattern)) return *found;
  return {};
}

}  // namespace dw
