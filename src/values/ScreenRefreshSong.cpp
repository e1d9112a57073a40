// The song change: when the player's list position differs from the one
// seen last (or the file there does: another list was loaded), a position set aside for the next song plays, the lists move
// to the playing entry, the playing entry's tags are read and its cover
// picture found and drawn. Tags and cover are read here once per song, not
// on every refresh. The radio sources have no songs.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "playback/MediaTitle.h"
#include "playback/playlist/Playlist.h"
#include "playback/playlist/PlaylistCopy.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"
#include "values/CoverPicture.h"
#include "values/ScreenRefresh.h"

namespace dw {

namespace {

constexpr const char* kScreenRefreshSongStep = "UpdateScreen";

bool AnyRadioActive() {
  const RadioState& r = app().radio;
  return r.RadioIsActive || r.XMIsActive || r.SRIsActive;
}

// The player's position; raises without a player.
int32_t PlayerPosition() {
  auto& player = app().player.Player;
  if (!player) throw std::runtime_error("no player");
  return player->GetPlaylistPos();
}

// The list entry at a player position; raises outside the list.
const std::string& EntryAt(int32_t position) {
  const auto& paths = app().player.PlaylistPaths;
  if (position < 0 || static_cast<size_t>(position) >= paths.size())
    throw std::out_of_range("playing position outside the list");
  return paths[static_cast<size_t>(position)];
}

}  // namespace

void ScreenRefresh::FollowSong() {
  if (AnyRadioActive() || !app().player.Player) return;
  std::optional<int32_t> seen;
  Step(kScreenRefreshSongStep, [&] { seen = PlayerPosition(); });
  RefreshState& state = app().values.Refresh;
  if (!seen || (int64_t{*seen} + 1 == state.CurTrack && PlaylistCopyFileAt(*seen) == state.CurTrackFile)) return;

  PlayPendingPosition();
  // The pending position, when there was one, is playing now.
  int32_t position = *seen;
  Step(kScreenRefreshSongStep, [&] { position = PlayerPosition(); });
  if (Gone()) return;
  SelectPlayingRow();
  SelectPlayingFile(position);
  if (Gone()) return;
  auto& player = app().player;
  if (player.PlaylistTitles.size() == 1 && player.PlaylistTitles[0].empty()) {
    Step(kScreenRefreshSongStep, [] { LoadPlaylistTitles(1); });
    player.PlaylistStale = true;
  }
  ReadTrackTags(position);
  FindCover(position);
  if (Gone()) return;
  Step(kScreenRefreshSongStep, [&] { Screen().DrawInd("albumart", app().values.AlbumArtPath, false); });
  // The highest position has no next number: it is not recorded.
  if (position == INT32_MAX) return;
  state.LastTrack = state.CurTrack;
  state.CurTrack = position + 1;
  state.CurTrackFile = PlaylistCopyFileAt(position);
}

void ScreenRefresh::PlayPendingPosition() {
  int32_t& pending = app().values.Refresh.PlaylistPos;
  if (pending < 0) return;
  Step(kScreenRefreshSongStep, [&] {
    auto& player = app().player.Player;
    if (!player) throw std::runtime_error("no player");
    player->SetPlaylistPos(pending);
    player->Play();
  });
  pending = -1;
}

void ScreenRefresh::SelectPlayingRow() {
  SkinForm& s = Screen();
  if (!s.ShowPL || !app().shell.listfollowssong || app().radio.RadioIsActive || !s.PL) return;
  Step(kScreenRefreshSongStep, [&] {
    TouchList& pl = *s.PL;
    pl.SetValue(PlayerPosition());
    pl.CenterList();
  });
}

void ScreenRefresh::SelectPlayingFile(int32_t position) {
  SkinForm& s = Screen();
  if (!s.ShowDL || !app().shell.listfollowssong || !s.DL) return;
  Step(kScreenRefreshSongStep, [&] {
    TouchList& dl = *s.DL;
    const std::string& playing = EntryAt(position);
    const std::string& folder = dl.path();
    // Only when the track lies in the folder the list shows.
    if (playing.compare(0, folder.size(), folder) != 0) return;
    const std::string wanted = text::ToLower(playing);
    for (int32_t i = 0; i <= dl.Max(); ++i) {
      if (text::ToLower(folder + dl.GetItem(i)) != wanted) continue;
      dl.SetValue(i);
      dl.CenterList();
      return;
    }
  });
}

void ScreenRefresh::ReadTrackTags(int32_t position) {
  // Outside the list the tags of the last song stay.
  Step(kScreenRefreshSongStep, [&] { app().values.CurrentTrackTags = TrackTagFields(EntryAt(position)); });
}

void ScreenRefresh::FindCover(int32_t position) {
  std::string& art = app().values.AlbumArtPath;
  // No entry, no readable folder or no match: no cover.
  art.clear();
  Step(kScreenRefreshSongStep, [&] { art = FindCoverPicture(EntryAt(position), Screen().CoverImage, app().shell.winamppath); });
}

}  // namespace dw
