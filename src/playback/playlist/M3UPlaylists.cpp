#include "playback/playlist/M3UPlaylists.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/system/AtomicFile.h"
#include "playback/playlist/M3UFile.h"
#include "playback/playlist/PlayerList.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "touchlist/DiskNames.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

bool EndsWithM3U(const std::string& name) {
  return name.size() >= 4 && text::IEquals(std::string_view(name).substr(name.size() - 4), ".m3u");
}

void WriteList(const std::string& procedure, const std::string& file, const std::string& bytes) {
  std::string error;
  if (!platform::WriteFileAtomic(file, bytes, &error))
    WriteDebugLog("ERROR: " + procedure + ": cannot write " + file + ": " + error);
}

// Both arrays close the gap at index; a single entry stays.
void RemoveEntry(std::vector<std::string>& a, size_t index) {
  if (a.size() > 1 && index < a.size()) a.erase(a.begin() + static_cast<std::ptrdiff_t>(index));
}

bool IsShortcutOrLibraryRow(std::string_view type) {
  return text::IEquals(type, "BRW") || text::IEquals(type, "DBE");
}

}  // namespace

std::string NamedFileOnDisk(const std::string& name) {
  const std::string mapped = paths::MapDrive(name, app().shell.drivemap);
  if (auto found = paths::Resolve(mapped); found && paths::FileExists(*found)) return *found;
  return mapped;
}

void SavePlaylistM3U(std::string& filePath, int32_t skipIndex) {
  if (filePath.empty()) return;
  if (!EndsWithM3U(filePath)) filePath += ".m3u";
  PlayerState& p = app().player;
  const bool skips = skipIndex >= 0 && static_cast<size_t>(skipIndex) < p.PlaylistPaths.size();
  std::string out;
  out.reserve(M3USize(p.PlaylistPaths, p.PlaylistTitles));
  out = "#EXTM3U\r\n";
  for (size_t i = 0; i < p.PlaylistPaths.size(); ++i) {
    if (skips && i == static_cast<size_t>(skipIndex)) continue;
    AppendM3UEntry(out, p.PlaylistPaths[i], i < p.PlaylistTitles.size() ? p.PlaylistTitles[i] : std::string());
  }
  WriteList("SavePlaylistM3U", NamedFileOnDisk(filePath), out);
  if (!skips) return;
  // The only entry cannot go: the arrays always hold one.
  if (p.PlaylistPaths.size() == 1) return;
  RemoveEntry(p.PlaylistPaths, static_cast<size_t>(skipIndex));
  RemoveEntry(p.PlaylistTitles, static_cast<size_t>(skipIndex));
}

namespace {

// The rows the player's play list file is written from, in that order:
// file(row, path) for the file rows from the top file down, then
// folder(path) for the folder rows other than "..", shortcuts and library
// entries; paths name the entries as they are on disk (rows show names
// re-cased; onDisk(name) finds each). Either answers false to stop.
template <class OnDisk, class File, class Folder>
void ForEachDirListEntry(const TouchList& dl, OnDisk onDisk, File file, Folder folder) {
  const int32_t dirCount = std::max<int32_t>(dl.DirCount, 0);
  for (int32_t i = dirCount; i <= dl.Max(); ++i) {
    const std::string name = dl.GetItem(i);
    // A playlist file among the songs is left out: the player would put
    // its entries in its place, which repeats songs and moves every later
    // one away from the place answered. The empty list's one row names
    // nothing.
    if (EndsWithM3U(name) || name.empty()) continue;
    if (!file(i, onDisk(name))) return;
  }
  for (int32_t j = 0; j < dirCount && j <= dl.Max(); ++j) {
    const std::string name = dl.GetItem(j);
    if (IsShortcutOrLibraryRow(dl.GetType(j)) || name == ".." || name.empty()) continue;
    if (!folder(onDisk(name))) return;
  }
}

}  // namespace

DirListPlaylist PlaylistOfDirList(const SkinForm& screen) {
  DirListPlaylist list;
  const TouchList* dl = screen.DL;
  if (!dl) return list;
  // Every row is taken: the folder's names are read once for all rows.
  const FolderNames names(dl->path());
  list.paths.reserve(static_cast<size_t>(std::max<int32_t>(dl->Max() + 1, 0)));
  int32_t files = 0;
  ForEachDirListEntry(
      *dl, [&](const std::string& name) { return names.RowOnDisk(name); },
      [&](int32_t row, std::string path) {
        if (row == dl->Value()) list.place = files;
        list.paths.push_back(std::move(path));
        ++files;
        return true;
      },
      [&](std::string path) {
        list.paths.push_back(std::move(path));
        return true;
      });
  return list;
}

int32_t PlaylistFromDirList(SkinForm& screen) {
  const DirListPlaylist list = PlaylistOfDirList(screen);
  std::string out;
  for (const std::string& path : list.paths) AppendM3UEntry(out, path, "");
  WriteList("PlaylistFromDirList", WinampPlaylistPath(), out);
  return list.place;
}

bool DirListHoldsAudio(const TouchList& dl) {
  const std::string& audio = app().shell.audiofiles;
  bool found = false;
  // Usually the first row answers: it is looked up alone, the folder is not
  // read whole for it.
  ForEachDirListEntry(
      dl, [&](const std::string& name) { return RowOnDisk(dl.path(), name); },
      [&](int32_t, const std::string& path) {
        found = PlayerList::IsAudioFileName(path, audio);
        return !found;
      },
      [&](const std::string& path) {
        found = PlayerList::FolderHoldsAudio(path, audio);
        return !found;
      });
  return found;
}

}  // namespace dw
