#include "playback/playlist/Playlist.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "playback/FileNameTitle.h"
#include "playback/playlist/M3UFile.h"
#include "playback/MediaTitle.h"
#include "playback/TagCache.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr const char* kStep = "LoadPlaylistTitles";

bool ReadsTags(int32_t i, int32_t tagLines) { return i < tagLines && app().shell.useid3 > 0; }

std::string TitleFromTags(const std::string& path) {
  const ShellState& s = app().shell;
  return GetMediaTitle(path, s.showid3playlist, s.id3listformat, -1);
}

// List mode: the player names every entry. An entry the player fails to
// give stays empty; the others are still read.
void BuildFromPlayer(PlayerAdapter& player, bool tagSupport, int32_t tagLines) {
  PlayerState& p = app().player;
  const int32_t n = player.GetPlaylistLength();
  if (n <= 0) {
    p.PlaylistPaths.assign(1, "");
    p.PlaylistTitles.assign(1, "");
    return;
  }
  p.PlaylistPaths.assign(static_cast<size_t>(n), "");
  p.PlaylistTitles.assign(static_cast<size_t>(n), "");
  const std::string& format = app().shell.id3listformat;
  for (int32_t i = 0; i < n; ++i) {
    const auto at = static_cast<size_t>(i);
    Step(kStep, [&] {
      p.PlaylistPaths[at] = player.list(i);
      if (tagSupport) p.PlaylistTitles[at] = player.Tag(i, format);
      else if (ReadsTags(i, tagLines)) p.PlaylistTitles[at] = TitleFromTags(p.PlaylistPaths[at]);
    });
  }
}

// A line of the play list file as the player reads it: "\" and drive
// letters mapped, relative to the list's folder.
std::string EntryPath(std::string_view line, const std::string& folder) {
  std::string entry = paths::MapDrive(line, app().shell.drivemap);
  if (!entry.empty() && entry[0] != '/') entry = folder + entry;
  return entry;
}

// File mode: the player's play list file, when there is one, read by the
// M3U rules ("#EXTINF" titles only while ForceFilePlaylist is set).
void BuildFromFile(int32_t tagLines) {
  const auto file = paths::Resolve(WinampPlaylistPath());
  if (!file || !paths::FileExists(*file)) return;
  const auto lines = text::ReadLines(*file);
  if (!lines) return;
  PlayerState& p = app().player;
  const ShellState& s = app().shell;
  const std::string folder = file->substr(0, file->rfind('/') + 1);
  const FileNameTitleRules nameRules{!s.showextensions, false, s.titlesafter};
  std::vector<std::string> paths;
  std::vector<std::string> titles;
  for (M3UEntry& entry : ParseM3U(*lines, p.ForceFilePlaylist)) {
    const auto i = static_cast<int32_t>(paths.size());
    paths.push_back(EntryPath(entry.path, folder));
    titles.push_back(std::move(entry.title));
    if (titles.back().empty() && ReadsTags(i, tagLines))
      Step(kStep, [&] { titles.back() = TitleFromTags(paths.back()); });
    if (s.useid3 < 1) titles.back() = FileNameTitle(paths.back(), nameRules);
  }
  if (paths.empty()) {
    paths.emplace_back();
    titles.emplace_back();
  }
  p.PlaylistPaths = std::move(paths);
  p.PlaylistTitles = std::move(titles);
}

}  // namespace

void LoadPlaylistTitles(int32_t tagLines) {
  PlayerState& p = app().player;
  p.PlaylistStale = false;
  // Without a player, or one that cannot say, the file is read.
  const std::shared_ptr<PlayerAdapter> player = p.Player;
  bool listSupport = false;
  bool tagSupport = false;
  if (player) {
    Step(kStep, [&] { listSupport = player->ListSupport(); });
    Step(kStep, [&] { tagSupport = player->TagSupport(); });
  }
  if (listSupport && !p.ForceFilePlaylist) Step(kStep, [&] { BuildFromPlayer(*player, tagSupport, tagLines); });
  else Step(kStep, [&] { BuildFromFile(tagLines); });
  // The cache holds titles of entries: an empty list has none to take, and
  // a cached title would name a song that is not there. Skipping it also
  // keeps the heartbeat, which rebuilds an empty copy every tick while
  // nothing is queued, from looking up two files each time.
  const bool empty = p.PlaylistPaths.size() == 1 && p.PlaylistPaths[0].empty();
  if (!tagSupport && !empty) Step(kStep, [] { ApplyTagCache(); });
  if (app().shell.usevoicecontrol) Step(kStep, [&] { p.Hooks.update_playlist(p.PlaylistTitles); });
  p.ForceFilePlaylist = false;
}

int32_t PlayingIndex() {
  auto& player = app().player.Player;
  if (!player) throw std::runtime_error("no player");
  return player->GetPlaylistPos();
}

const std::string& PlayingPath() {
  const int32_t i = PlayingIndex();
  const auto& paths = app().player.PlaylistPaths;
  if (i < 0 || static_cast<size_t>(i) >= paths.size()) throw std::runtime_error("no play list entry " + std::to_string(i));
  return paths[static_cast<size_t>(i)];
}

}  // namespace dw
