#include "playback/playlist/PlaylistFileWatch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/FileTime.h"
#include "platform/system/FolderWatch.h"
#include "playback/playlist/Playlist.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {

namespace {

// What the last look-up of the play list file found. The refresh asks once
// a second; a case-blind walk of two places each time would open, stat and
// read folders at rest, so the answer is kept until the settings name other
// places or a watched folder on the way to either place changes.
struct PlaylistFileAnswer {
  bool known = false;
  PlaylistFilePlaces places;
  // The file's modification time; nullopt while there is no such file.
  std::optional<int64_t> time;
  // The names along both places, lower case: a change of another entry in
  // a watched folder does not touch the answer.
  std::vector<std::string> names;
  platform::FolderWatch watch;
  bool toldNoWatch = false;
};

PlaylistFileAnswer& Answer() {
  static PlaylistFileAnswer answer;
  return answer;
}

void AddNames(std::vector<std::string>& names, const std::string& place) {
  const std::string lower = text::ToLower(place);
  for (const std::string_view part : text::SplitAt(lower, '/'))
    if (!part.empty()) names.emplace_back(part);
}

// Watches the deepest folder on the way to place that exists: the file's
// own folder, or the one in which a missing folder of the way would appear.
void WatchPlace(platform::FolderWatch& watch, const std::string& place) {
  std::string folder = place.substr(0, place.rfind('/'));
  while (!folder.empty()) {
    if (const auto found = paths::Resolve(folder); found && paths::FolderExists(*found)) {
      watch.Add(*found);
      return;
    }
    const size_t cut = folder.rfind('/');
    if (cut == std::string::npos) return;
    folder.resize(cut);
  }
}

void LookUp(PlaylistFileAnswer& a, const PlaylistFilePlaces& places) {
  a.known = true;
  a.places = places;
  a.names.clear();
  AddNames(a.names, places.own);
  AddNames(a.names, places.fallback);
  // The watches come first: a change during the look-up is seen next time.
  a.watch.Clear();
  WatchPlace(a.watch, places.own);
  WatchPlace(a.watch, places.fallback);
  const auto file = paths::Resolve(WinampPlaylistPath());
  a.time = file && paths::FileExists(*file) ? platform::ModificationTimeNs(*file) : std::nullopt;
}

// The play list file's modification time, nullopt when there is none.
std::optional<int64_t> PlaylistFileTimeNow() {
  PlaylistFileAnswer& a = Answer();
  const PlaylistFilePlaces places = WinampPlaylistPlaces();
  if (!a.watch.Works()) {
    if (!a.toldNoWatch)
      WriteDebugLog("WARNING! The play list file cannot be watched (no inotify); it is looked for once a second");
    a.toldNoWatch = true;
    LookUp(a, places);
  } else if (!a.known || places != a.places || a.watch.TakeChangeOf(a.names, true)) {
    LookUp(a, places);
  }
  return a.time;
}

}  // namespace

bool FollowPlaylistFile() {
  const std::optional<int64_t> time = PlaylistFileTimeNow();
  PlayerState& p = app().player;
  if (!time || *time == p.PlaylistFileTime) return false;
  const RadioState& radio = app().radio;
  if (radio.RadioIsActive || radio.XMIsActive || radio.SRIsActive) return false;
  if (!p.Player || !p.Player->Running()) return false;
  LoadPlaylistTitles(1);
  p.PlaylistFileTime = *time;
  return true;
}

}  // namespace dw
