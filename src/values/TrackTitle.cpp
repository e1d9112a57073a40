#include "values/TrackTitle.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "command/words/ItemCommandArgs.h"
#include "playback/MediaTitle.h"
#include "playback/player/PlayerAdapter.h"
#include "playback/playlist/Playlist.h"
#include "playback/mixer/MixerVariables.h"
#include "radio/Radio.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/Helpers.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"
#include "values/PlayingSource.h"

namespace dw {

namespace {

constexpr const char* kTrackTitleStep = "GetLabelText";
// FM frequencies lie above this, in 10 kHz units; AM ones are kHz.
constexpr int16_t kHighestAM = 1710;

// The outside player's caption up to the blank before its first " - "
// ("a.avi - player" gives "a.avi "); nothing without one.
std::string OutsidePlayerTitle(int64_t window) {
  const std::string caption = appwindows::GetWindowCaption(static_cast<platform::WindowHandle>(window));
  const size_t dash = caption.find(" - ");
  return dash == std::string::npos ? std::string() : caption.substr(0, dash + 1);
}

// The built-in video's file name, without its folder and, unless
// "showextensions" is on, without its extension.
std::string VideoFileTitle(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!name.empty() && name.back() == '"') name.pop_back();
  if (app().shell.showextensions || name.find('.') == std::string::npos) return name;
  while (name.size() > 1 && name.back() != '.') name.pop_back();
  if (name.size() >= 2) name.pop_back();
  return name;
}

// The frequency (87.5 for FM, 1080 for AM) and the preset's name.
std::string RadioTitle() {
  const int16_t frequency = app().radio.RadioFreq;
  std::string title = frequency > kHighestAM ? NumberText(frequency / 100.0) : std::to_string(frequency);
  const int16_t preset = app().radio.PresetIndex;
  const std::vector<std::string>& names = app().player.PlaylistTitles;
  if (preset > 0 && static_cast<size_t>(preset) < names.size() && !names[static_cast<size_t>(preset)].empty())
    title += " - " + names[static_cast<size_t>(preset)];
  return title;
}

std::string ChannelTitle(bool xm) {
  const RadioState& radio = app().radio;
  const std::string& format = app().shell.id3listformat;
  const std::optional<std::string> text = xm ? XMFormatChannel(XMFindChannel(radio.XMCurrentTunedChannel), format)
                                             : SRFormatChannel(SRFindChannel(radio.SRCurrentTunedChannel), format);
  return text.value_or(std::string());
}

// An empty copy (one empty title) is rebuilt once and marked for the
// next full rebuild.
void RebuildEmptyCopy() {
  PlayerState& p = app().player;
  if (p.PlaylistTitles.size() > 1 || (p.PlaylistTitles.size() == 1 && !p.PlaylistTitles[0].empty())) return;
  Step(kTrackTitleStep, [] { LoadPlaylistTitles(1); });
  p.PlaylistStale = true;
}

std::string FetchTitle(PlayerAdapter& player, int32_t index) {
  const std::string& format = app().shell.id3listformat;
  if (player.TagSupport()) return player.Tag(index, format);
  return GetMediaTitle(app().player.PlaylistPaths.at(static_cast<size_t>(index)), app().shell.showid3playlist,
                       format, -1);
}

// The play list shows the title just fetched in its selected row, when
// that row is the playing entry: another row's title may not be read yet.
void ShowFetchedTitle(int32_t playing) {
  SkinForm* screen = CurrentScreen();
  if (!screen || !screen->ShowPL || !screen->PL) return;
  TouchList& list = *screen->PL;
  const int32_t row = list.Value();
  if (row != playing) return;
  const std::string number = app().shell.listnumbers ? std::to_string(int64_t{row} + 1) + "." : std::string();
  list.SetItem(row, number + ProperCase(app().player.PlaylistTitles[static_cast<size_t>(row)]));
}

std::string MusicTitle() {
  RebuildEmptyCopy();
  PlayerAdapter& player = RequiredPlayer();
  const int32_t index = player.GetPlaylistPos();
  std::vector<std::string>& titles = app().player.PlaylistTitles;
  if (index < 0 || static_cast<size_t>(index) >= titles.size()) return {};
  if (!titles[static_cast<size_t>(index)].empty()) return titles[static_cast<size_t>(index)];
  // An empty list keeps one empty entry in its place: no title to fetch,
  // and no "1." for the play list's row.
  const std::vector<std::string>& paths = app().player.PlaylistPaths;
  if (static_cast<size_t>(index) >= paths.size() || paths[static_cast<size_t>(index)].empty()) return {};
  // A title that cannot be read is kept empty and shows as such.
  std::string title;
  Step(kTrackTitleStep, [&] { title = FetchTitle(player, index); });
  titles[static_cast<size_t>(index)] = title;
  Step(kTrackTitleStep, [&] { ShowFetchedTitle(index); });
  return title;
}

}  // namespace

std::string TrackTitle() {
  const int64_t window = VideoSource() ? app().screen.frmMP.MPH : 0;
  if (window >= 1) return OutsidePlayerTitle(window);
  if (app().shell.builtinvideo && VideoSource()) {
    const MovieModule* movie = app().screen.frmMP.Movie.get();
    return movie ? VideoFileTitle(movie->Filename) : std::string();
  }
  if (RadioSource()) return RadioTitle();
  if (XMSource()) return ChannelTitle(true);
  if (SiriusSource()) return ChannelTitle(false);
  return MusicTitle();
}

}  // namespace dw
