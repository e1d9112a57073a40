// The play list at every show: on its first show it takes the wheel; the
// radio sources stand in for it on their screens; otherwise it shows the
// player's play list, refilled when it differs from the titles, with the
// playing entry selected.
#include <algorithm>
#include <string>

#include "command/CommandState.h"
#include "playback/MediaTitle.h"
#include "playback/playlist/Playlist.h"
#include "playback/playlist/PlaylistCopy.h"
#include "playback/tv/TvMode.h"
#include "radio/Radio.h"
#include "screen/ScreenShow.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

constexpr const char* kShowPlayListStep = "ShowForm";

// "3." before entry 2 with `listnumbers`, else nothing.
std::string EntryPrefix(int32_t i) { return app().shell.listnumbers ? std::to_string(i + 1) + "." : std::string(); }

const std::string* TitleAt(int32_t i) {
  const auto& titles = app().player.PlaylistTitles;
  return i >= 0 && static_cast<size_t>(i) < titles.size() ? &titles[static_cast<size_t>(i)] : nullptr;
}

// The first row the list shows when it matches the titles.
std::string ExpectedFirstRow() {
  if (PlaylistCopyIsEmpty()) return {};
  const std::string* title = TitleAt(0);
  return EntryPrefix(0) + (title ? *title : std::string());
}

}  // namespace

void ScreenShow::ShowPlayList(bool first, bool selCurrent) {
  TouchList* pl = s_.PL;
  if (!pl) return;
  auto& radio = app().radio;
  if (first) {
    Step(kShowPlayListStep, [&] { pl->MakeTransparent(pl->Bounds().x, pl->Bounds().y); });
    pl->ShowDirs = false;
    s_.CurrControl = pl;
    LinkWheel(*pl, 0);
    pl->SetVisible(true);
    app().player.PlaylistStale = true;
    s_.parts_->FocusIndex = -1;
  }
  if (s_.Tag == "tv.skin") Step(kShowPlayListStep, [&] { TVEnter(s_); });
  if (s_.Tag == "radio_player.skin" || radio.RadioIsActive) Step(kShowPlayListStep, [] {
      bool taOnly = false;
      StartRadio(taOnly);
    });
  if (s_.Tag == "xm.skin" || radio.XMIsActive)
    ShowXmOrSirius(radio.XMIsActive, app().shell.xmport, &XMActive, &XMSearchList);
  if (s_.Tag == "sirius.skin" || radio.SRIsActive)
    ShowXmOrSirius(radio.SRIsActive, app().shell.srport, &SRActive, &SRSearchList);
  if (!radio.RadioIsActive && !app().touchlist.VideoIsActive && !radio.XMIsActive && !radio.SRIsActive)
    ShowMusicPlayList(selCurrent);
}

void ScreenShow::ShowXmOrSirius(bool& isActive, int16_t port, void (*activate)(), void (*searchList)()) {
  if (port > 0) {
    Step(kShowPlayListStep, [&] { activate(); });
    if (isActive) Step(kShowPlayListStep, [&] { searchList(); });
  } else if (port == -1) {
    // The skin test setting: the list shows one made-up channel.
    isActive = true;
    s_.PL->Clear();
    s_.PL->AddItem("0. SKIN TEST");
    // The shown rows are refreshed: an added row is not drawn by itself.
    s_.PL->CenterList();
  }
  RefreshScreen();
}

void ScreenShow::ShowMusicPlayList(bool selCurrent) {
  TouchList& pl = *s_.PL;
  auto& player = app().player;
  // An empty list's Max() is 0, as a list of one row's.
  const int32_t upper = std::max<int32_t>(static_cast<int32_t>(player.PlaylistTitles.size()) - 1, 0);
  if (pl.GetItem(0) != ExpectedFirstRow() || pl.Max() != upper || player.PlaylistStale)
    RefillPlayList();

  std::string& target = app().command.OSKTarget;
  if (target != "searchlist" && selCurrent) {
    Step(kShowPlayListStep, [&] { pl.SetValue(PlayingIndex()); });
  } else {
    target.clear();
  }
  pl.CenterList();
  Step(kShowPlayListStep, [&] { s_.PL_Scrolled(); });
  const int32_t at = pl.Value();
  if (const std::string* title = TitleAt(at); title && !title->empty())
    pl.SetItem(at, EntryPrefix(at) + ProperCase(*title));
}

void ScreenShow::RefillPlayList() {
  TouchList& pl = *s_.PL;
  auto& player = app().player;
  pl.Clear();
  if (player.PlaylistStale) Step(kShowPlayListStep, [&] { LoadPlaylistTitles(pl.Lines()); });
  const bool asTagged = app().shell.showid3playlist;
  const size_t rows = PlaylistCopyIsEmpty() ? 0 : player.PlaylistTitles.size();
  for (size_t i = 0; i < rows; ++i) {
    const auto row = static_cast<int32_t>(i);
    const std::string& title = player.PlaylistTitles[i];
    std::string shown;
    if (!title.empty()) {
      shown = asTagged ? title : ProperCase(title);
    } else {
      const std::string path = i < player.PlaylistPaths.size() ? player.PlaylistPaths[i] : std::string();
      shown = ProperCase(GetMediaTitle(path, false, "%title%", -1));
    }
    pl.AddItem(EntryPrefix(row) + shown);
  }
  Step(kShowPlayListStep, [] { app().values.CurrentTrackTags = TrackTagFields(PlayingPath()); });
}

}  // namespace dw
