/*
 * Keeps the two parallel arrays of the play list copy, paths and titles, in step in the shared
 * PlayerState. An empty list is normally one empty slot in each, so appending tests for emptiness
 * first: the first entry fills that slot, later ones go behind it. The file helpers resolve a path
 * first and do nothing when that finds no file.
 */
#include "playback/playlist/PlaylistCopy.h"

#include <filesystem>
#include <system_error>

#include "platform/system/FileTime.h"
#include "playback/player/PlayerAdapter.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"

namespace dw {

bool PlaylistCopyIsEmpty() {
  const PlayerState& p = app().player;
  // Arrays without any slot count as empty too. A single entry with only a path or only a title
  // does not.
  return p.PlaylistPaths.size() <= 1 && p.PlaylistTitles.size() <= 1 &&
         (p.PlaylistPaths.empty() || p.PlaylistPaths[0].empty()) &&
         (p.PlaylistTitles.empty() || p.PlaylistTitles[0].empty());
}

void EmptyPlaylistCopy() {
  PlayerState& p = app().player;
  p.PlaylistPaths.assign(1, "");
  p.PlaylistTitles.assign(1, "");
}

std::string PlaylistCopyFileAt(int32_t position) {
  const auto& paths = app().player.PlaylistPaths;
  return position < 0 || static_cast<size_t>(position) >= paths.size() ? std::string()
                                                                       : paths[static_cast<size_t>(position)];
}

int32_t NextPlaylistCopyIndex() {
  return PlaylistCopyIsEmpty() ? 0 : static_cast<int32_t>(app().player.PlaylistPaths.size());
}

void AppendToPlaylistCopy(const std::string& path, const std::string& title) {
  PlayerState& p = app().player;
  // This also gives arrays without a slot their one element, which back() below needs.
  if (PlaylistCopyIsEmpty()) EmptyPlaylistCopy();
  else {
    // A title array that fell behind gets its missing titles empty.
    p.PlaylistTitles.resize(p.PlaylistPaths.size());
    // With 3 paths and 1 title, the titles first grow to 3, then both arrays to 4, and the entry
    // lands at index 3.
    p.PlaylistPaths.emplace_back();
    p.PlaylistTitles.emplace_back();
  }
  p.PlaylistPaths.back() = path;
  p.PlaylistTitles.back() = title;
}

void SavePlayerPlaylistFile(PlayerAdapter& player) { player.SavePlaylist(WinampPlaylistPath()); }

void NotePlaylistFileTime() {
  const auto file = paths::Resolve(WinampPlaylistPath());
  if (!file) return;
  if (const auto ns = platform::ModificationTimeNs(*file)) app().player.PlaylistFileTime = *ns;
}

void DeleteCacheFile(const std::string& name) {
  const auto file = paths::Resolve(CachePath(name));
  if (!file) return;
  std::error_code ec;
  // remove answers false for a missing file as well as for a failure, but only a failure sets ec.
  if (!std::filesystem::remove(*file, ec) && ec)
    WriteDebugLog("ERROR: cannot delete " + *file + ": " + ec.message());
}

void ShowPlayListScreen(SkinForm* screen, bool selectCurrent) {
  if (screen && screen->ShowPL && screen->PL) screen->ShowForm(nullptr, selectCurrent);
}

}  // namespace dw
