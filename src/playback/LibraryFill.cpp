/*
 * Turns what a library or iPod filter kept into play list entries. The filter functions run first,
 * and FillFromLibrary then reads the kept file names through the same hooks, giving each to the
 * player and, with a title, to the program's copy. It empties nothing itself, so a caller that
 * wants a fresh list clears both beforehand.
 */
#include "playback/LibraryFill.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "playback/playlist/PlaylistCopy.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kStep = "Playlist";

}  // namespace

void FillFromLibrary(const TouchList& dl, int16_t source, bool plus) {
  PlayerState& p = app().player;
  const PlaylistHooks& hooks = p.Hooks;
  const std::string& format = app().shell.id3listformat;
  std::vector<std::string> files;
  Step(kStep, [&] { files = source == 1 ? hooks.ListValues("filename", true) : hooks.ListItunesField(2, true); });
  const std::shared_ptr<PlayerAdapter> player = p.Player;
  for (size_t k = 0; k < files.size(); ++k) {
    if (player) Step(kStep, [&] { player->AddItem(files[k]); });
    std::string title;
    // Titles are asked for by position: files[k] pairs with record k only while the filter stays
    // unchanged during the loop.
    const auto record = static_cast<int32_t>(k);
    Step(kStep, [&] {
      title = source == 1 ? hooks.FormatRecordTitle(record, format) : hooks.FormatItunesTrack(record, format);
    });
    AppendToPlaylistCopy(files[k], title);
  }
  // The copy was built with the player's list: nothing to read back.
  p.PlaylistStale = false;

  const bool song = text::IEquals(dl.GetType(dl.Value()), "SNG");
  if (plus) {
    p.PlaylistName = "On-The-Fly Playlist";
    return;
  }
  // A song row keeps the name the caller set before the call.
  if (!song) p.PlaylistName = dl.Text();
  // A song's row number is its place among the songs the filter kept.
  int32_t at = song ? dl.Value() : 0;
  // Song row 3 plays entry 3, which matches only if the list was empty before the fill.
  if (player) Step(kStep, [&] { player->PlayItem(at); });
}

void FilterLibraryRows(const char* column, const std::string& value, bool refine, bool fallBack) {
  const PlaylistHooks& hooks = app().player.Hooks;
  int32_t kept = 0;
  Step(kStep, [&] { kept = hooks.FilterRecords(column, value, refine); });
  // Without refine the value is matched afresh, not within the earlier selection.
  if (kept == 0 && fallBack) Step(kStep, [&] { hooks.FilterRecords(column, value, false); });
}

void FilterIpodRows(int32_t field, const std::string& value, bool refine, bool fallBack) {
  const PlaylistHooks& hooks = app().player.Hooks;
  int32_t kept = 0;
  Step(kStep, [&] { kept = hooks.FilterItunesTracks(field, value, refine); });
  if (kept == 0 && fallBack) Step(kStep, [&] { hooks.FilterItunesTracks(field, value, false); });
}

void InstallLibraryFilterReset() {
  app().command.Hooks.ClearFilter = [] { app().library.NDE.ClearFilter(); };
}

}  // namespace dw
