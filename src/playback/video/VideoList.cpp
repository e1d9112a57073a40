#include "playback/video/VideoList.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/Runtime.h"
#include "platform/system/AtomicFile.h"
#include "playback/folders/FileSearch.h"
#include "playback/folders/SubFolders.h"
#include "playback/video/VideoForm.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/ItemText.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kVideoListStep = "PlayVideos";
// An old list larger than this is not added to: the list would grow with
// every addition and never be read whole again.
constexpr uintmax_t kMaxVideoListBytes = uintmax_t{64} << 20;

bool VideoListNameIsList(std::string_view name) {
  return name.size() >= 4 && text::IEquals(name.substr(name.size() - 4), ".m3u");
}

std::string VideoListFolderText(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The entries of one folder by name, read once, so that a list of
// thousands of rows is spelt as on disk without a search per row.
class VideoListFolderIndex {
 public:
  struct Entry {
    std::string name;
    bool folder = false;
  };

  explicit VideoListFolderIndex(const std::string& folder) {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    ListFolderEntries(folder, &folders, &files);
    entries_.reserve(folders.size() + files.size());
    exact_.reserve(folders.size() + files.size());
    for (std::string& name : folders) Add(std::move(name), true);
    for (std::string& name : files) Add(std::move(name), false);
  }

  // The entry spelt exactly so, else the first in another case; nullptr
  // when the folder holds none.
  const Entry* Find(const std::string& name) {
    if (auto it = exact_.find(name); it != exact_.end()) return &entries_[it->second];
    // Rows are mostly spelt as on disk: the folded names are made only for
    // the first row that is not.
    if (folded_.empty())
      for (size_t at = 0; at < entries_.size(); ++at) folded_.emplace(text::ToLower(entries_[at].name), at);
    if (auto it = folded_.find(text::ToLower(name)); it != folded_.end()) return &entries_[it->second];
    return nullptr;
  }

 private:
  void Add(std::string name, bool folder) {
    const size_t at = entries_.size();
    exact_.emplace(name, at);
    entries_.push_back(Entry{std::move(name), folder});
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> exact_;
  std::unordered_map<std::string, size_t> folded_;
};

// The rows in play order: the selected one to the end, then the file rows
// before it (folders come first, up to DirCount).
std::vector<int32_t> VideoListRowOrder(const TouchList& dl) {
  const int32_t value = std::max(dl.Value(), 0);
  const int32_t last = dl.Max();
  std::vector<int32_t> rows;
  if (last >= value) rows.reserve(static_cast<size_t>(last) + 1);
  for (int32_t i = value; i <= last; ++i) rows.push_back(i);
  if (value > dl.DirCount)
    for (int32_t i = std::max(dl.DirCount, 0); i < value; ++i) rows.push_back(i);
  return rows;
}

// Leaves out the paths holding a line break (each would split into two
// lines of the list), with one warning for them all.
void VideoListDropBrokenNames(std::vector<std::string>& paths) {
  const size_t dropped =
      std::erase_if(paths, [](const std::string& p) { return p.find_first_of("\r\n") != std::string::npos; });
  if (dropped > 0)
    WriteDebugLog("WARNING! Video list: " + std::to_string(dropped) +
                  (dropped == 1 ? " name holds" : " names hold") + " a line break and is left out");
}

// Adds the lines after the old list's last line; a last line without its
// line end gets one first. False, with why, when the list could not be
// written, which then stays as it was.
bool VideoListAppend(const std::string& file, const std::string& lines, bool& hadLines, std::string& why) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxVideoListBytes) {
    why = "the list is larger than " + std::to_string(kMaxVideoListBytes) + " bytes";
    return false;
  }
  const std::optional<std::string> old = ec ? std::nullopt : text::ReadBytes(file);
  hadLines = old && !text::SplitLines(*old).empty();
  std::string added = lines;
  if (old && !old->empty() && old->back() != '\n' && old->back() != '\r') added.insert(0, "\r\n");
  if (added.empty()) return true;
  return platform::AppendFileAtomic(file, added, static_cast<size_t>(kMaxVideoListBytes), &why);
}

// Plays the list from its first line: in the video form with the built-in
// player, only while the form is loaded (the video screen plays the list
// when it is next entered); else through the outside player.
void VideoListStart(const std::string& file, bool hasLines) {
  VideoForm& video = app().screen.frmMP;
  if (!app().shell.builtinvideo) {
    if (video.Outside.PlayList) Step(kVideoListStep, [&] { video.Outside.PlayList(file); });
    return;
  }
  if (!video.Loaded() || !hasLines) return;
  video.MovieNumber = 1;
  Step(kVideoListStep, [&] { video.LoadMovie(); });
  video.PlayMovie();
}

}  // namespace

std::string VideoListPath() {
  const std::string path = CachePath("videos.m3u");
  if (std::optional<std::string> found = paths::Resolve(path)) return *found;
  return path;
}

std::vector<std::string> VideoFolderList(const std::string& folder, const std::string& types) {
  const std::string given = VideoListFolderText(folder);
  if (given.empty()) return {};
  const std::string opened = VideoListFolderText(paths::Resolve(given).value_or(given));
  std::vector<std::string> names;
  ListFolderEntries(opened, nullptr, &names);
  const std::string upperTypes = text::ToUpper(types);
  std::erase_if(names, [&](const std::string& name) {
    return VideoListNameIsList(name) || !SearchMatches(name, std::string(), upperTypes);
  });
  std::sort(names.begin(), names.end(), NameLessNoCase);
  for (std::string& name : names) name.insert(0, opened);
  return names;
}

std::vector<std::string> VideoBrowserList(TouchList& dl) {
  if (dl.Value() == 0 && dl.GetItem(0) == "..") dl.SetValue(1);
  const std::string folder = dl.path();
  const std::string opened = folder.empty() ? folder : VideoListFolderText(paths::Resolve(folder).value_or(folder));
  std::optional<VideoListFolderIndex> index;
  if (!opened.empty()) index.emplace(opened);
  std::vector<std::string> out;
  for (const int32_t i : VideoListRowOrder(dl)) {
    if (IsFolderType(dl.GetType(i))) continue;
    const std::string item = dl.GetItem(i);
    if (item.empty() || VideoListNameIsList(item)) continue;
    if (index && item.find('/') == std::string::npos) {
      const VideoListFolderIndex::Entry* entry = index->Find(item);
      if (entry && entry->folder) continue;
      out.push_back(opened + (entry ? entry->name : item));
      continue;
    }
    // A row that is a path of its own (a list that shows a playlist).
    const std::string path = folder + item;
    const std::optional<std::string> found = paths::Resolve(path);
    if (found && paths::FolderExists(*found)) continue;
    out.push_back(found.value_or(path));
  }
  return out;
}

ScreenHandle PlayVideos(ScreenHandle screen, bool append) {
  const SkinForm* form = screen.Get();
  TouchList* dl = form && form->ShowDL ? form->DL : nullptr;
  std::vector<std::string> paths =
      dl ? VideoBrowserList(*dl) : VideoFolderList(app().shell.videopath, app().shell.videofiles);
  VideoListDropBrokenNames(paths);
  std::string lines;
  size_t total = 0;
  for (const std::string& p : paths) total += p.size() + 2;
  lines.reserve(total);
  for (const std::string& p : paths) {
    lines += p;
    lines += "\r\n";
  }
  const std::string file = VideoListPath();
  std::string why;
  bool hadLines = false;
  const bool written = append ? VideoListAppend(file, lines, hadLines, why) : platform::WriteFileAtomic(file, lines, &why);
  if (!written) {
    WriteDebugLog("ERROR: Video list: cannot write " + file + ": " + why);
    return screen;
  }
  if (app().runtime) Step(kVideoListStep, [] { app().runtime->Loop().DoEvents(); });
  VideoListStart(file, hadLines || !paths.empty());
  return screen;
}

}  // namespace dw
