#include "playback/playlist/M3UPlaylists.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/system/AtomicFile.h"
#include "playback/playlist/M3UFile.h"
#include "screen/frmSkin.h"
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
  return name.size() >= 4 && text::ToLower(std::string_view(name).substr(name.size() - 4)) == ".m3u";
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

int32_t PlaylistFromDirList(frmSkin& screen) {
  std::string out;
  int32_t result = 0;
  if (const TouchList* dl = screen.DL) {
    // Rows show names re-cased: the line names the entry as it is on disk,
    // found among the folder's names read once for all rows.
    const FolderNames onDisk(dl->path());
    auto write = [&](int32_t i) {
      const std::string name = dl->GetItem(i);
      if (name.empty()) return;  // the empty list's one row
      AppendM3UEntry(out, onDisk.RowOnDisk(name), "");
    };
    const int32_t dirCount = std::max<int32_t>(dl->DirCount, 0);
    int32_t files = 0;
    for (int32_t i = dirCount; i <= dl->Max(); ++i) {
      // A playlist file among the songs is left out: the player would put
      // its entries in its place, which repeats songs and moves every later
      // one away from the place answered.
      if (EndsWithM3U(dl->GetItem(i))) continue;
      if (i == dl->Value()) result = files;
      write(i);
      ++files;
    }
    for (int32_t j = 0; j < dirCount && j <= dl->Max(); ++j)
      if (!IsShortcutOrLibraryRow(dl->GetType(j)) && dl->GetItem(j) != "..") write(j);
  }
  WriteList("PlaylistFromDirList", WinampPlaylistPath(), out);
  return result;
}

}  // namespace dw
