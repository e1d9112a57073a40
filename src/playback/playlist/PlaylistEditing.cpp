#include "playback/playlist/PlaylistEditing.h"

#include <memory>
#include <string_view>

#include "platform/Runtime.h"
#include "playback/playlist/M3UPlaylists.h"
#include "playback/playlist/PlaylistCopy.h"
#include "playback/TagCache.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/DiskNames.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kPlaylistEditingStep = "Playlist";
constexpr const char* kOnTheFly = "On-The-Fly Playlist";

bool EditedNameEndsWithM3U(const std::string& name) {
  return name.size() >= 4 && text::ToUpper(std::string_view(name).substr(name.size() - 4)) == ".M3U";
}

// The player's title for the entry at index, or the file's own.
std::string TitleOf(PlayerAdapter* player, const std::string& path, int32_t index) {
  std::string title;
  bool tagSupport = false;
  if (player) Step(kPlaylistEditingStep, [&] { tagSupport = player->TagSupport(); });
  if (tagSupport) Step(kPlaylistEditingStep, [&] { title = player->Tag(index, app().shell.id3listformat); });
  else Step(kPlaylistEditingStep, [&] { title = app().player.Hooks.MediaTitle(path); });
  return title;
}

// Gives the player one more entry; a player that does not keep its play
// list file itself writes it.
void AddToPlayer(PlayerAdapter* player, const std::string& path) {
  if (!player) return;
  Step(kPlaylistEditingStep, [&] { player->AddItem(path); });
  Step(kPlaylistEditingStep, [&] {
    if (!player->ListSupport()) SavePlayerPlaylistFile(*player);
  });
}

// The copy grows by the new entry with its title.
void AppendEntry(PlayerAdapter* player, const std::string& path, const std::optional<std::string>& title) {
  const int32_t index = NextPlaylistCopyIndex();
  AppendToPlaylistCopy(path, title ? *title : TitleOf(player, path, index));
  NotePlaylistFileTime();
}

// The title a library or iPod row's record gives, by the list's source.
std::string LibraryTitle(const TouchList& dl) {
  const PlaylistHooks& hooks = app().player.Hooks;
  const std::string& format = app().shell.id3listformat;
  std::string title;
  Step(kPlaylistEditingStep, [&] {
    title = dl.Source == 1 ? hooks.FormatRecordTitle(dl.Value(), format) : hooks.FormatItunesTrack(dl.Value(), format);
  });
  return title;
}

}  // namespace

void AddBrowserRow(SkinForm& screen) {
  if (!screen.ShowDL || !screen.DL) return;
  TouchList& dl = *screen.DL;
  const int32_t row = dl.Value();
  const std::string type = dl.GetType(row);
  const std::string name = dl.GetItem(row);
  // An empty list has no row to add, a library entry row names no file, and
  // the way up out of the folder is no folder to add.
  if (name.empty() || text::IEquals(type, "DBE") || (text::IEquals(type, "DIR") && name == "..")) return;
  // A shortcut holds a whole path; other rows are named in the list's folder.
  const std::string item = text::IEquals(type, "BRW") ? name : RowOnDisk(dl.path(), name);
  const std::shared_ptr<PlayerAdapter> player = app().player.Player;
  AddToPlayer(player.get(), item);

  PlayerState& p = app().player;
  if (dl.Source == 1 || dl.Source == 2) {
    AppendEntry(player.get(), item, LibraryTitle(dl));
  } else if (dl.Source == 0 && text::IEquals(type, "SNG") && !EditedNameEndsWithM3U(dl.Text())) {
    AppendEntry(player.get(), item, std::nullopt);
  } else {
    // A folder, a list file or a shortcut adds entries the copy cannot
    // know: it is rebuilt from the player at the next show.
    Step(kPlaylistEditingStep, [] { SaveTagCache(); });
    p.PlaylistStale = true;
  }
  p.PlaylistName = kOnTheFly;
  Step(kPlaylistEditingStep, [&] { ShowPlayListScreen(&screen); });
  // Repeated adding walks down the list; its end is told by a beep.
  if (dl.Value() == dl.Max()) Step(kPlaylistEditingStep, [] { app().player.Hooks.Beep(); });
  else Step(kPlaylistEditingStep, [&] { dl.SetValue(dl.Value() + 1); });
}

void AddFileToPlaylist(SkinForm* screen, const std::string& path, const std::optional<std::string>& title) {
  if (path.empty()) return;
  const std::string file = NamedFileOnDisk(path);
  const std::shared_ptr<PlayerAdapter> player = app().player.Player;
  AddToPlayer(player.get(), file);
  AppendEntry(player.get(), file, title);
  Step(kPlaylistEditingStep, [&] { ShowPlayListScreen(screen); });
}

void RemoveSelectedEntry(SkinForm& screen) {
  if (!screen.ShowPL || !screen.PL) return;
  TouchList& pl = *screen.PL;
  const int32_t entry = pl.Value();
  const int32_t last = pl.Max();
  // Nothing selected, or an empty play list: nothing to remove.
  if (entry < 0 || PlaylistCopyIsEmpty()) return;
  const std::shared_ptr<PlayerAdapter> player = app().player.Player;
  if (player) {
    // Playback moves off the entry before it goes.
    Step(kPlaylistEditingStep, [&] {
      if (player->GetPlaylistPos() != entry || player->Status() != "PLAYING") return;
      int32_t next = entry == last ? entry - 1 : entry + 1;
      if (next >= 0) player->PlayItem(next);
    });
    if (app().runtime) Step(kPlaylistEditingStep, [] { app().runtime->Loop().DoEvents(); });
    Step(kPlaylistEditingStep, [&] { player->DelItem(entry); });
  }
  Step(kPlaylistEditingStep, [&] {
    std::string file = WinampPlaylistPath();
    SavePlaylistM3U(file, entry);
  });
  Step(kPlaylistEditingStep, [] { SaveTagCache(); });
  if (entry == last && entry > 0) Step(kPlaylistEditingStep, [&] { pl.SetValue(entry - 1); });
  Step(kPlaylistEditingStep, [&] { ShowPlayListScreen(&screen, false); });
  // The entries after the deleted one move up: the playing song stands at
  // another position now, which is no song change.
  if (player) Step(kPlaylistEditingStep, [&] {
    const int32_t position = player->GetPlaylistPos();
    app().values.Refresh.CurTrack = position + 1;
    app().values.Refresh.CurTrackFile = PlaylistCopyFileAt(position);
  });
  if (const auto& update = app().screen.Hooks.UpdateScreen) Step(kPlaylistEditingStep, [&] { update(screen); });
}

void ClearPlaylistWord(SkinForm* screen) {
  DeleteCacheFile("resume.ini");
  const std::shared_ptr<PlayerAdapter> player = app().player.Player;
  if (player) {
    Step(kPlaylistEditingStep, [&] { player->StopTrack(); });
    Step(kPlaylistEditingStep, [&] { player->ClearPlaylist(); });
  }
  EmptyPlaylistCopy();
  ReloadPlaylist(screen, false);
}

void ReloadPlaylist(SkinForm* screen, bool fromFile) {
  PlayerState& p = app().player;
  if (fromFile) p.ForceFilePlaylist = true;
  p.PlaylistStale = true;
  const std::shared_ptr<PlayerAdapter> player = p.Player;
  bool listSupport = false;
  if (player) Step(kPlaylistEditingStep, [&] { listSupport = player->ListSupport(); });
  // The titles come anew: from a player that lists, once its title cache is
  // gone; else from the file it writes now.
  if (listSupport && !fromFile) DeleteCacheFile("tagcache.ini");
  else if (player) Step(kPlaylistEditingStep, [&] { SavePlayerPlaylistFile(*player); });
  Step(kPlaylistEditingStep, [&] { ShowPlayListScreen(screen); });
}

void SetPlaylistFormat(SkinForm* screen, const std::string& format) {
  app().shell.id3listformat = format;
  app().player.PlaylistStale = true;
  Step(kPlaylistEditingStep, [&] { ShowPlayListScreen(screen); });
}

}  // namespace dw
