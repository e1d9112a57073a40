#include "command/words/ListStepWords.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "playback/transport/TransportSources.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kListStepWordsStep = "ListStep";
constexpr std::string_view kVideoScreen = "video_player.skin";
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;

// The outside video player takes Page Up or Page Down as "previous" and
// "next"; its windows may change with the movie, so they are found again.
void StepOutsidePlayer(const ScreenHandle& Screen, bool down) {
  transport::KeyToPlayerWindow(app().command.VideoWindow, down ? kPageDown : kPageUp, true);
  transport::VideoControlsUsed();
  transport::ScreenToFront(Screen);
}

void StepBuiltInPlayer(const ScreenHandle& Screen, bool down) {
  VideoForm& mp = app().screen.frmMP;
  if (mp.Movie) Step(kListStepWordsStep, [&] { mp.Movie->closeMovie(); });
  Step(kListStepWordsStep, [&] {
    const auto number = num::ToInt16(static_cast<double>(mp.MovieNumber) + (down ? 1 : -1));
    if (!number) throw std::out_of_range("movie number");
    mp.MovieNumber = *number;
  });
  Step(kListStepWordsStep, [&] { mp.LoadMovie(); });
  mp.PlayMovie();
  mp.SC = 0;
  transport::ScreenToFront(Screen);
  app().player.VideoFolderStep = false;
}

void SwapEntries(std::vector<std::string>& entries, int64_t a, int64_t b) {
  const int64_t size = static_cast<int64_t>(entries.size());
  if (a < 0 || b < 0 || a >= size || b >= size) throw std::out_of_range("no such entry");
  std::swap(entries[static_cast<size_t>(a)], entries[static_cast<size_t>(b)]);
}

// Two rows change places whole: type, value and display text.
void SwapRows(TouchList& list, int32_t a, int32_t b) {
  const auto body = [&](int32_t n) {
    const std::string& row = list.Items().at(static_cast<size_t>(n));
    return row.substr(std::min<size_t>(3, row.size()));
  };
  const std::string bodyA = body(a), bodyB = body(b);
  const std::string typeA = list.GetType(a), typeB = list.GetType(b);
  list.SetItem(a, bodyB, typeB);
  list.SetItem(b, bodyA, typeA);
}

// In the list move mode the selected play-list entry changes places with
// the one above (or below), in the list and in the arrays behind it; for
// the radio the arrays hold the presets from index 1.
void MoveSelectedEntry(TouchList& list, bool down) {
  if (!app().command.ListMoveMode || list.Name() != "PL") return;
  const int32_t n = list.Value();
  if (down ? n >= list.Max() : n <= 0) return;
  const int32_t to = down ? n + 1 : n - 1;
  const int32_t upper = std::min(n, to);
  Step(kListStepWordsStep, [&] { SwapRows(list, upper, upper + 1); });
  const bool radio = app().radio.RadioIsActive;
  const int64_t at = int64_t{upper} + (radio ? 1 : 0);
  PlayerState& player = app().player;
  Step(kListStepWordsStep, [&] { SwapEntries(player.PlaylistPaths, at, at + 1); });
  Step(kListStepWordsStep, [&] { SwapEntries(player.PlaylistTitles, at, at + 1); });
  if (!radio) return;
  RadioState& presets = app().radio;
  Step(kListStepWordsStep, [&] { SwapEntries(presets.PresetPICodes, at, at + 1); });
  Step(kListStepWordsStep, [&] { SwapEntries(presets.PresetExtras, at, at + 1); });
  // The moved preset's new number (its row is one less).
  Step(kListStepWordsStep, [&] {
    const auto index = num::ToInt16(int64_t{to} + 1);
    if (!index) throw std::out_of_range("preset index");
    presets.PresetIndex = *index;
  });
  if (const auto& fill = app().command.Hooks.FillPresetList) Step(kListStepWordsStep, [&] { fill(false, true); });
}

// One row on; past either end the list stays there (it reports the row
// again), or wraps with circularlist.
void MoveSelection(TouchList& list, bool down) {
  const bool wrap = app().shell.circularlist;
  Step(kListStepWordsStep, [&] {
    const int32_t value = list.Value();
    if (down)
      list.SetValue(wrap && value == list.Max() ? 0 : value + 1);
    else
      list.SetValue(wrap && value == 0 ? list.Max() : value - 1);
  });
}

StageResult ListStep(ScreenHandle Screen, bool down) {
  SkinForm* s = Screen.Get();
  if (!s) return StageResult::Done;
  if (app().command.VideoWindow != 0 && s->Tag == kVideoScreen) {
    StepOutsidePlayer(Screen, down);
  } else if ((s->Tag == kVideoScreen && app().shell.builtinvideo) || app().player.VideoFolderStep) {
    StepBuiltInPlayer(Screen, down);
  } else if (TouchList* list = s->CurrControl) {
    MoveSelectedEntry(*list, down);
    MoveSelection(*list, down);
  }
  return StageResult::Done;
}

}  // namespace

StageResult UpWord(std::string&, ScreenHandle Screen, bool&) { return ListStep(Screen, false); }
StageResult DownWord(std::string&, ScreenHandle Screen, bool&) { return ListStep(Screen, true); }

}  // namespace dw
