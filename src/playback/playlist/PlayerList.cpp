#include "playback/playlist/PlayerList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/system/RegularFile.h"
#include "playback/playlist/PlaylistFiles.h"
#include "shell/App.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Two searches for one byte each: a search for a set of two is several
// times slower, and every song of a folder passes here.
bool NameHoldsLineEnd(std::string_view s) {
  return s.find('\r') != std::string_view::npos || s.find('\n') != std::string_view::npos;
}
// No path holds a NUL byte: the system would read it cut short there.
bool HoldsNul(std::string_view s) { return s.find('\0') != std::string_view::npos; }

std::string Extension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

bool IsListFile(const std::string& path) { return text::IEquals(Extension(path), ".m3u"); }

bool InExtensionList(const std::string& ext, const std::string& list) {
  if (ext.empty()) return false;
  for (std::string_view item : text::SplitAt(list, ','))
    if (text::IEquals(text::TrimSpaces(item), ext)) return true;
  return false;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder part of a path, with its "/".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The lines of a list file: an ordinary file of at most kMaxListFileBytes
// (a FIFO would block the one thread, a huge file would hold it), UTF-8
// else Windows-1252, a leading byte-order mark dropped.
std::optional<std::vector<std::string>> ReadListFile(const std::string& file) {
  const platform::RegularFileRead read = platform::ReadRegularFile(file, kMaxListFileBytes);
  if (read.outcome != platform::RegularFileRead::Outcome::Read) return std::nullopt;
  std::string_view bytes = read.bytes;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return text::SplitLines(text::DecodeBytes(bytes));
}

// An existing path under any letter case, else the path as given.
std::string Existing(const std::string& path) { return paths::Resolve(path).value_or(path); }

// The regular files among the entries of the folders a list names, each
// folder read once: a list of 20,000 songs of one folder costs one reading
// of that folder instead of a status call or two per song. A folder named
// only a few times is not read (a list of three songs from a folder of
// 100,000 files asks about the three).
class FolderFiles {
 public:
  // True when the folder's listing shows path as a regular file under
  // exactly that name. False says nothing: the entry may be missing, a
  // link, a folder, under another letter case, or its folder not read.
  bool HoldsRegularFile(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || slash + 1 == path.size()) return false;
    Folder& folder = FolderOf(path.substr(0, slash + 1));
    if (!folder.read) {
      if (++folder.asked < kAskedBeforeReading) return false;
      Read(std::string(path.substr(0, slash + 1)), folder);
    }
    const auto found = folder.types.find(path.substr(slash + 1));
    return found != folder.types.end() && found->second == DT_REG;
  }

 private:
  static constexpr int kAskedBeforeReading = 16;
  // Looked up by a part of a path, without a copy of it.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using Names = std::unordered_map<std::string, unsigned char, Hash, std::equal_to<>>;
  struct Folder {
    int asked = 0;
    bool read = false;
    Names types;
  };

  // The songs of a list mostly share one folder: the last one asked for
  // answers without a look-up.
  Folder& FolderOf(std::string_view path) {
    if (last_ && lastPath_ == path) return *last_;
    auto found = folders_.find(path);
    if (found == folders_.end()) found = folders_.emplace(std::string(path), Folder()).first;
    lastPath_ = found->first;
    last_ = &found->second;
    return *last_;
  }

  // A folder that cannot be read shows no entry: each is then asked alone.
  static void Read(const std::string& path, Folder& folder) {
    folder.read = true;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) folder.types.emplace(e->d_name, e->d_type);
    ::closedir(dir);
  }

  // Node-based: the keys and folders stay where they are as others come.
  std::unordered_map<std::string, Folder, Hash, std::equal_to<>> folders_;
  std::string_view lastPath_;
  Folder* last_ = nullptr;
};

}  // namespace

struct PlayerList::Adding {
  std::vector<std::string> openLists;
  FolderFiles files;
};

bool PlayerList::Select(int64_t index) {
  if (!Has(index)) return false;
  cursor_ = static_cast<int32_t>(index);
  return true;
}

int32_t PlayerList::Nearest(int64_t index) const {
  if (entries_.empty() || index < 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(index, Length() - 1));
}

void PlayerList::Add(const std::string& path, const std::string& audioExtensions, const Warn& warn) {
  Adding adding;
  AddPath(path, audioExtensions, warn, adding);
}

void PlayerList::AddAll(const std::vector<std::string>& paths, const std::string& audioExtensions,
                        const Warn& warn) {
  Adding adding;
  entries_.reserve(entries_.size() + paths.size());
  for (const std::string& path : paths) AddPath(path, audioExtensions, warn, adding);
}

bool PlayerList::AddPath(const std::string& rawPath, const std::string& audioExtensions, const Warn& warn,
                         Adding& adding) {
  if (NameHoldsLineEnd(rawPath)) {
    // A line end would split the entry into two lines of the play list file.
    warn("WARNING! PLAYER: a path holding a line end is not added");
    return false;
  }
  if (HoldsNul(rawPath)) {
    warn("WARNING! PLAYER: a path holding a NUL byte is not added");
    return false;
  }
  if (rawPath.empty()) return false;
  const std::string mapped = paths::MapDrive(rawPath, app().shell.drivemap);
  // A song its folder's listing shows under this very name is what the
  // lookups below would find.
  if (!mapped.empty() && mapped.front() == '/' && !IsListFile(mapped) &&
      adding.files.HoldsRegularFile(mapped)) {
    entries_.push_back({mapped, ""});
    return true;
  }
  const std::string path = Existing(mapped);
  if (IsFolder(path)) {
    AddFolder(path, audioExtensions);
    return false;
  }
  // Any list file there is read as one; one that is no ordinary file is
  // refused there with a warning.
  if (IsListFile(path) && Exists(path)) {
    AddList(path, audioExtensions, warn, adding);
    return false;
  }
  entries_.push_back({path, ""});
  return true;
}

void PlayerList::AddList(const std::string& file, const std::string& audioExtensions, const Warn& warn,
                         Adding& adding) {
  std::vector<std::string>& openLists = adding.openLists;
  std::error_code ec;
  const std::string key = std::filesystem::weakly_canonical(file, ec).string();
  if (std::find(openLists.begin(), openLists.end(), key) != openLists.end()) {
    warn("WARNING! PLAYER: play list names itself, not followed again: " + file);
    return;
  }
  if (static_cast<int>(openLists.size()) >= kMaxListDepth) {
    warn("WARNING! PLAYER: play lists nested too deep, not followed: " + file);
    return;
  }
  const auto lines = ReadListFile(file);
  if (!lines) {
    warn("WARNING! PLAYER: cannot read the play list file " + file + " (not an ordinary readable file of at most " +
         std::to_string(kMaxListFileBytes) + " bytes)");
    return;
  }
  openLists.push_back(key);
  const std::string folder = FolderOf(file);
  std::string title;
  // Lines that can name no file are counted and reported once.
  size_t noPath = 0;
  for (const std::string& raw : *lines) {
    const std::string line(text::TrimSpaces(raw));
    if (line.empty()) continue;
    if (HoldsNul(line)) {
      ++noPath;
      title.clear();
      continue;
    }
    if (line.rfind("#EXTINF:", 0) == 0) {
      const size_t comma = line.find(',');
      title = comma == std::string::npos ? std::string() : line.substr(comma + 1);
      continue;
    }
    if (line[0] == '#') continue;
    std::string entry = paths::MapDrive(line, app().shell.drivemap);
    if (entry[0] != '/') entry = folder + entry;
    // The title belongs to the one file its line names.
    if (AddPath(entry, audioExtensions, warn, adding)) entries_.back().title = title;
    title.clear();
  }
  openLists.pop_back();
  if (noPath > 0)
    warn("WARNING! PLAYER: " + std::to_string(noPath) + " lines of " + file +
         " hold a NUL byte, which no path holds: left out");
}

bool PlayerList::IsAudioFileName(const std::string& name, const std::string& audioExtensions) {
  // Lists lying in a folder name the same files again: they are left out.
  return !IsListFile(name) && InExtensionList(Extension(name), audioExtensions);
}

namespace {
// Calls take(name) for each ordinary file of the folder the player takes,
// until it answers false.
template <class Take>
void ForEachAudioFile(const std::string& folder, const std::string& audioExtensions, Take take) {
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code typeError;
    if (!item.is_regular_file(typeError)) continue;
    const std::string name = item.path().filename().string();
    if (PlayerList::IsAudioFileName(name, audioExtensions) && !take(name)) return;
  }
}
}  // namespace

bool PlayerList::FolderHoldsAudio(const std::string& folder, const std::string& audioExtensions) {
  bool found = false;
  ForEachAudioFile(folder, audioExtensions, [&](const std::string&) { return !(found = true); });
  return found;
}

void PlayerList::AddFolder(const std::string& folder, const std::string& audioExtensions) {
  std::vector<std::string> names;
  ForEachAudioFile(folder, audioExtensions, [&](const std::string& name) {
    names.push_back(name);
    return true;
  });
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int c = text::ICompare(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  const std::string base = folder.back() == '/' ? folder : folder + "/";
  for (const std::string& name : names) entries_.push_back({base + name, ""});
}

bool PlayerList::Remove(int64_t index) {
  if (!Has(index)) return false;
  entries_.erase(entries_.begin() + index);
  if (index < cursor_) --cursor_;
  cursor_ = Nearest(cursor_);
  return true;
}

void PlayerList::Clear() {
  entries_.clear();
  cursor_ = 0;
}

std::string PlayerList::M3UText() const {
  size_t size = sizeof "#EXTM3U\r\n";
  for (const PlayerListEntry& e : entries_)
    size += e.path.size() + 2 + (e.title.empty() ? 0 : e.title.size() + sizeof "#EXTINF:0,\r\n");
  std::string out;
  out.reserve(size);
  out += "#EXTM3U\r\n";
  for (const PlayerListEntry& e : entries_) {
    if (!e.title.empty()) out.append("#EXTINF:0,").append(e.title).append("\r\n");
    out.append(e.path).append("\r\n");
  }
  return out;
}

}  // namespace dw
