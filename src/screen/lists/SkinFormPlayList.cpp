// The play list's events: a tap selects (and on the radio tunes), a double
// tap plays or tunes the row, a single tap may play it too, and a scroll
// fills in the titles of the rows in view. Every step is guarded; nothing
// is logged.
#include <optional>
#include <stdexcept>
#include <string>

#include "screen/lists/ListEventSteps.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

bool RDSPTY() { return app().radio.RDSPTY; }

// The radio preset of the selected row: its frequency is the play list path
// one after the row, in 10 kHz units.
void TuneSelectedPreset(const TouchList& pl) {
  const auto& paths = app().player.PlaylistPaths;
  const int64_t at = int64_t{pl.Value()} + 1;
  if (at < 0 || at >= static_cast<int64_t>(paths.size())) throw std::out_of_range("no preset for the row");
  const auto number = num::StrictNumber(paths[static_cast<size_t>(at)]);
  const auto frequency = number ? num::ToInt32(*number) : std::nullopt;
  if (!frequency) throw std::invalid_argument("the preset holds no frequency");
  if (const auto& tune = app().screen.Lists.RadioTune) tune(*frequency, false);
}

// The channel number at the start of the row's first three characters.
int16_t ChannelOf(const std::string& value) {
  const auto channel = num::ToInt16(num::LeadingNumber(value.substr(0, 3)));
  if (!channel) throw std::out_of_range("no channel number");
  return *channel;
}

// A single tap plays the row when the setting of the active source asks for it.
bool SingleTapPlays() {
  const auto& radio = app().radio;
  const auto& settings = app().shell;
  if (radio.XMIsActive) return settings.singleclickxm;
  if (radio.SRIsActive) return settings.singleclicksr;
  if (radio.RadioIsActive || app().touchlist.VideoIsActive) return false;
  return settings.singleclickaudio;
}

}  // namespace

void SkinForm::PL_MouseDown(int Index) {
  ListEventSteps steps(*this, "PL_MouseDown");
  steps.Idle("PL_MouseDown");
  if (SingleTapPlays()) steps.Do([&] { PL_DBLClick(Index); });
  steps.Raise("ONPLCLICK");
}

void SkinForm::PL_Click(int /*Index*/) {
  ListEventSteps steps(*this, "PL_Click");
  steps.Idle("PL_Click");
  if (!PL) return;
  steps.LinkWheel(*PL);
  if (app().radio.RadioIsActive && !RDSPTY() && !app().command.PresetSearch)
    steps.Do([&] { TuneSelectedPreset(*PL); });
  steps.ProgramInFront();
}

void SkinForm::PL_DBLClick(int Index) {
  ListEventSteps steps(*this, "PL_DBLClick");
  steps.Idle("PL_DBLClick");
  if (!PL) return;
  steps.LinkWheel(*PL);
  steps.ProgramInFront();
  steps.Do([&] { PL->CenterList(); });
  const auto& radio = app().radio;
  const auto& lists = app().screen.Lists;
  if (radio.RadioIsActive && !RDSPTY()) {
    steps.Do([&] { TuneSelectedPreset(*PL); });
  } else if (radio.XMIsActive) {
    steps.Do([&] {
      const int16_t channel = ChannelOf(PL->Text());
      if (lists.XMTune) lists.XMTune(channel);
    });
  } else if (radio.SRIsActive) {
    steps.Do([&] {
      const int16_t channel = ChannelOf(PL->Text());
      if (lists.SRTune) lists.SRTune(channel);
    });
  } else if (IsRowOf(PL, Index)) {
    // Without a player there is nothing to play.
    steps.Do([&] {
      if (const auto& player = app().player.Player) {
        int32_t entry = Index;
        player->PlayItem(entry);
      }
    });
  }
}

// Titles are read only for the rows in view and only once: a title found
// stays in PlaylistTitles and in the row.
void SkinForm::PL_Scrolled() {
  const auto& radio = app().radio;
  const auto& settings = app().shell;
  if (radio.SRIsActive || radio.XMIsActive || radio.RadioIsActive) return;
  if (settings.useid3 < 1 || !PL || PL->Max() <= 0) return;
  ListEventSteps steps(*this, "PL_Scrolled");
  auto& player = app().player;
  const int32_t last = LastRowInView(*PL);
  for (int32_t i = PL->TopLine(); i <= last; ++i) {
    const auto at = static_cast<size_t>(i);
    if (i < 0 || at >= player.PlaylistTitles.size() || !player.PlaylistTitles[at].empty()) continue;
    steps.Do([&] {
      if (at >= player.PlaylistPaths.size()) throw std::out_of_range("no path for the row");
      const std::string title = MediaTitle(player.PlaylistPaths[at], settings.showid3playlist,
                                           settings.id3listformat, settings.showextensions ? -1 : 0);
      player.PlaylistTitles[at] = title;
      if (!title.empty()) PL->SetItem(i, settings.listnumbers ? std::to_string(i + 1) + "." + title : title);
    });
    if (settings.lazytag) break;
  }
}

}  // namespace dw
