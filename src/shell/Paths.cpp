/*
 * Turns paths written with "\" and drive letters into names that exist on disk. ToSlashes
 * normalises the text, MapDrive swaps a drive letter for its folder, and Resolve tries the result
 * exactly before walking it component by component without regard to case. ToDiskFolder runs that
 * whole chain for a folder. The textual checks, StaysInside and IsBareFileName, never touch the
 * disk. Nothing is cached between calls, so an answer holds only for the disk as it was at that
 * moment.
 */
#include "shell/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/system/FolderNames.h"
#include "shell/Text.h"

namespace dw::paths {
namespace {

// The pieces are views into p, so p must outlive them. Empty pieces are dropped: "/a//b/" gives
// "a" and "b", which also loses the leading and trailing "/".
std::vector<std::string_view> Components(std::string_view p) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // Runs one past the last character so that the end of the text closes the last component.
  for (size_t i = 0; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      if (i > start) out.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// Follows symbolic links, so a dangling link counts as absent, as does anything stat fails on.
bool Exists(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

// The entry of folder whose name equals want without regard to case.
std::optional<std::string> FindEntry(const std::string& folder, std::string_view want) {
  const int fd = platform::OpenFolderToList(folder.empty() ? "." : folder.c_str());
  if (fd < 0) return std::nullopt;
  std::optional<std::string> found;
  platform::ForEachFolderName(fd, [&](const char* name) {
    if (text::IEquals(name, want)) found = name;
    return !found;
  });
  ::close(fd);
  return found;
}

}  // namespace

std::string ToSlashes(std::string_view path) {
  std::string r(path);
  for (char& c : r)
    if (c == '\\') c = '/';
  return r;
}

std::optional<DriveMapItem> ReadDriveMapItem(std::string_view item) {
  // The first "=" splits the item, so a folder may itself contain one: "C=/a=b" maps C to "/a=b".
  const size_t eq = item.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view letter = text::TrimSpaces(item.substr(0, eq));
  const std::string_view folder = text::TrimSpaces(item.substr(eq + 1));
  const bool isLetter = letter.size() == 1 && ((letter[0] >= 'a' && letter[0] <= 'z') ||
                                               (letter[0] >= 'A' && letter[0] <= 'Z'));
  if (!isLetter || folder.empty()) return std::nullopt;
  return DriveMapItem{text::ToUpperAscii(letter[0]), ToSlashes(folder)};
}

std::vector<std::string> UnreadableDriveMapItems(std::string_view drivemap) {
  std::vector<std::string> bad;
  for (std::string_view item : text::SplitAt(drivemap, ';')) {
    item = text::TrimSpaces(item);
    if (!item.empty() && !ReadDriveMapItem(item)) bad.emplace_back(item);
  }
  return bad;
}

std::string MapDrive(std::string_view path, std::string_view drivemap) {
  std::string p = ToSlashes(path);
  bool hasDrive = p.size() >= 2 && p[1] == ':' &&
                  ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z'));
  if (!hasDrive) return p;
  const char letter = text::ToUpperAscii(p[0]);
  for (std::string_view text : text::SplitAt(drivemap, ';')) {
    const auto item = ReadDriveMapItem(text);
    // Unreadable items are passed over, and the first item for the letter wins over later ones.
    if (!item || item->letter != letter) continue;
    std::string folder = item->folder;
    // Drops the "C:". With "C=/srv/car/", "C:\Music" leaves "/Music" and the folder loses its "/",
    // giving "/srv/car/Music"; "C:Music" leaves "Music" and gets the same result.
    std::string rest = p.substr(2);
    while (!folder.empty() && folder.back() == '/' && !rest.empty() && rest.front() == '/') folder.pop_back();
    if (!rest.empty() && rest.front() != '/' && (folder.empty() || folder.back() != '/')) folder += '/';
    return folder + rest;
  }
  return p;
}

std::string ToDiskFolder(std::string_view path, std::string_view drivemap) {
  std::string mapped = MapDrive(path, drivemap);
  if (mapped.empty()) return mapped;
  auto found = Resolve(mapped);
  if (!found || !FolderExists(*found)) return mapped;
  // Resolve never answers an empty string, so back() is valid here.
  if (found->back() != '/') *found += '/';
  return *found;
}

bool StaysInside(std::string_view relative) {
  if (!relative.empty() && relative.front() == '/') return false;
  // Depth below the root after each component: "a/../b" runs 1, 0, 1 and passes; "a/../../b"
  // reaches -1 and is refused, even though a later component goes down again.
  int depth = 0;
  for (auto c : Components(relative)) {
    if (c == "..") {
      if (--depth < 0) return false;
    } else if (c != ".") {
      ++depth;
    }
  }
  return true;
}

bool IsBareFileName(std::string_view name) {
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos)
    return false;
  // The cast keeps bytes from 0x80 up, as in UTF-8 names, from turning negative where char is
  // signed and being refused as control characters.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

std::string Join(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string r(folder);
  if (r.back() != '/') r += '/';
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  r += name;
  return r;
}

std::optional<std::string> Resolve(std::string_view input, std::string_view root, bool refuseEscape) {
  std::string path = ToSlashes(input);
  const bool absolute = !path.empty() && path.front() == '/';
  // Decided on the text alone, before the disk is looked at.
  if (refuseEscape && (absolute || !StaysInside(path))) return std::nullopt;
  std::string base = absolute ? "/" : std::string(root);
  // An absolute path ignores root.
  std::string full = absolute ? path : (base.empty() ? path : Join(base, path));
  if (!full.empty() && Exists(full)) return full;
  // Case-insensitive walk from the base.
  std::string current = base;
  for (auto comp : Components(path)) {
    std::string next;
    if (comp == "." || comp == "..") {
      // Dots stay in the path for the file system to interpret, since cancelling "a/.." as text
      // would differ when "a" is a link.
      next = current.empty() ? std::string(comp) : Join(current, comp);
    } else {
      std::string candidate = current.empty() ? std::string(comp) : Join(current, comp);
      // An exact name beats one differing only in case, at each level.
      if (Exists(candidate)) {
        next = candidate;
      } else {
        auto entry = FindEntry(current, comp);
        if (!entry) return std::nullopt;
        next = current.empty() ? *entry : Join(current, *entry);
      }
    }
    current = next;
  }
  // Needed after the walk because "." and ".." are appended without a check; it also refuses an
  // empty path without a root.
  if (current.empty() || !Exists(current)) return std::nullopt;
  // Components dropped the trailing "/", so it is put back.
  if (!path.empty() && path.back() == '/' && current.back() != '/') current += '/';
  return current;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace dw::paths
