#include "playback/playlist/PlaylistFileWatch.h"

#include "platform/system/FileTime.h"
#include "playback/playlist/Playlist.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"

namespace dw {

bool FollowPlaylistFile() {
  const auto file = paths::Resolve(WinampPlaylistPath());
  if (!file || !paths::FileExists(*file)) return false;
  const auto time = platform::ModificationTimeNs(*file);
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
