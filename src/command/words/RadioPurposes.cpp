/*
 * Turns text typed on the keyboard screen, or rows selected in lists, into calls on the radio and
 * satellite services. Typed numbers are parsed into optionals first, and a text that gives no
 * usable number ends without a service call. Preset edits change the shared arrays in the player
 * and radio state, then refill the shown list and save it. The favourites functions choose the XM
 * or Sirius hooks through one small table of member pointers. Service calls go through one
 * wrapper, so they run under the same step name.
 */
#include "command/words/RadioPurposes.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "command/words/KeyboardCallingScreen.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/StepCall.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr const char* kStep = "Exec";
// FM is typed in MHz, AM in kHz: numbers from here on are AM.
constexpr double kLowestAMTyped = 530;
// Satellite channels lie below these.
constexpr double kXMChannelLimit = 255;
constexpr double kSiriusFavouriteLimit = 225;

// The radio and receiver services, each under the dispatcher's guard.
template <typename Fn, typename... Args>
void Call(const Fn& service, Args&&... args) {
  StepCall(kStep, service, std::forward<Args>(args)...);
}

// A channel typed for a receiver: 0 < number < limit, rounded.
std::optional<int32_t> TypedChannel(const std::string& typed, double limit) {
  const double n = num::LeadingNumber(typed);
  // Written as a negated range so that a NaN is turned away too.
  if (!(n > 0 && n < limit)) return std::nullopt;
  return num::ToInt32(n);
}

// FM text reads as the locale writes numbers (87,5 with a decimal comma),
// in 10 kHz units; AM is the leading number in kHz.
std::optional<int32_t> TypedFrequency(const std::string& typed) {
  const double n = num::LeadingNumber(typed);
  // "1010" is taken as 1010 here, while "87.5" falls through and becomes 8750 below.
  if (n >= kLowestAMTyped) return num::ToInt32(n);
  const std::optional<double> mhz = num::StrictNumber(typed, app().shell.DecimalComma);
  if (!mhz) return std::nullopt;
  return num::ToInt32(static_cast<float>(*mhz) * 100.0f);
}

void TuneSubChannel(const std::string& typed) {
  // The point is cut off first, so ".2" selects 2 and not a fraction. substr(1) throws on an empty
  // text, so the caller must have seen the point.
  if (const std::optional<int32_t> sub = num::ToInt32(num::LeadingNumber(typed.substr(1))))
    Call(app().command.Hooks.HDSelectSubChannel, *sub);
}

bool PresetsShown(std::string_view purpose) {
  if (app().radio.RadioIsActive) return true;
  WriteDebugLog("WARNING! " + std::string(purpose) +
                ": the radio is not the active source, the play list holds no presets");
  return false;
}

// The play list's arrays and the preset table grow together.
void AppendPreset(const std::string& name) {
  PlayerState& player = app().player;
  RadioState& radio = app().radio;
  // Entry 0 is never a preset: empty arrays put the first one at index 1, and a size of 5 puts the
  // next at 5. All four arrays are then sized from the paths, which keeps one index valid in each.
  const size_t last = std::max<size_t>(player.PlaylistPaths.size(), 1);
  player.PlaylistPaths.resize(last + 1);
  player.PlaylistTitles.resize(last + 1);
  radio.PresetPICodes.resize(last + 1);
  radio.PresetExtras.resize(last + 1);
  player.PlaylistPaths[last] = std::to_string(radio.RadioFreq);
  player.PlaylistTitles[last] = PresetNameText(name);
  radio.PresetPICodes[last] = "&H0000";
  radio.PresetExtras[last] = "";
}

void ShowAndKeepPresets(bool selectLast) {
  const CommandHooks& hooks = app().command.Hooks;
  // Adding passes (true, false) and renaming (false, true). The arrays must be up to date before
  // this call and the save after it.
  Call(hooks.FillPresetList, selectLast, !selectLast);
  if (!app().radio.LocalMode) Call(hooks.SavePresets, std::string());
}

struct ReceiverServices {
  std::function<void(const std::string&)> CommandHooks::*NewFavList;
  std::function<void(int32_t, int32_t)> CommandHooks::*AddFavorite;
  double favouriteLimit;
};

// The members are only named here; callers apply them to the live hooks. A receiver other than XM
// gets the Sirius set.
ReceiverServices Services(Receiver receiver) {
  if (receiver == Receiver::XM) return {&CommandHooks::XMNewFavList, &CommandHooks::XMAddFavorite, kXMChannelLimit};
  return {&CommandHooks::SRNewFavList, &CommandHooks::SRAddFavorite, kSiriusFavouriteLimit};
}

}  // namespace

// The order of the tests matters: an active satellite source takes the text before any radio
// reading, and XM wins if both flags are set. A leading point means a sub-channel only while
// HDActiveState is set; otherwise ".5" is read as a frequency.
void TuneTyped(const std::string& typed) {
  const RadioState& radio = app().radio;
  const TransportHooks& receivers = app().player.Transport;
  if (radio.XMIsActive || radio.SRIsActive) {
    if (const std::optional<int32_t> channel = TypedChannel(typed, kXMChannelLimit))
      Call(radio.XMIsActive ? receivers.XMTune : receivers.SRTune, *channel);
  } else if (typed.starts_with('.') && radio.HDActiveState) {
    TuneSubChannel(typed);
  } else if (const std::optional<int32_t> frequency = TypedFrequency(typed)) {
    Call(app().screen.Lists.RadioTune, *frequency, false);
  }
}

void AddPresetTyped(const std::string& typed) {
  if (!PresetsShown("addpreset")) return;
  AppendPreset(typed);
  ShowAndKeepPresets(true);
}

void RenamePresetTyped(const std::string& typed) {
  if (!PresetsShown("editpreset")) return;
  const SkinForm* calling = CallingScreen();
  std::vector<std::string>& titles = app().player.PlaylistTitles;
  const int32_t selected = calling && calling->PL ? calling->PL->Value() : -1;
  // List rows count from 0 but titles from 1, so row 0 renames titles[1]. With no calling screen
  // or play list, selected is -1 and no title changes, yet the list is still refilled and saved.
  if (selected >= 0 && static_cast<size_t>(selected) + 1 < titles.size())
    titles[static_cast<size_t>(selected) + 1] = PresetNameText(typed);
  ShowAndKeepPresets(false);
}

std::string PresetNameText(std::string_view name) {
  std::string out(name);
  // Each character is replaced one for one, so the length stays the same and a CR LF pair leaves
  // two blanks.
  for (char& c : out)
    if (c == ',' || c == '\r' || c == '\n') c = ' ';
  return out;
}

void NewFavouritesList(Receiver receiver, const std::string& typed) {
  // Trimming serves this test only; the hook receives the text as typed, outer blanks included.
  if (text::TrimSpaces(typed).empty()) return;
  Call(app().command.Hooks.*Services(receiver).NewFavList, typed);
}

void AddTypedFavourite(Receiver receiver, const std::string& typed) {
  const ReceiverServices services = Services(receiver);
  // List number 0 stands for the current list; numbers from 1 name a particular one, as in
  // AddSelectedFavourite.
  if (const std::optional<int32_t> channel = TypedChannel(typed, services.favouriteLimit))
    Call(app().command.Hooks.*services.AddFavorite, *channel, 0);
}

void AddSelectedFavourite(Receiver receiver, const SkinForm* screen) {
  const SkinForm* calling = CallingScreen();
  // The channel comes from the calling screen and the target list from the keyboard screen, so
  // both lists must be shown and present before either is read.
  if (!calling || !calling->ShowPL || !calling->PL || !screen || !screen->ShowDL || !screen->DL) return;
  // A channel row starts with the channel's three digits and a point, its
  // name after: only those three are the number ("013.9 Rock" is 13, not 14).
  const std::string item = calling->PL->GetItem(calling->PL->Value());
  // A row shorter than three characters is read whole, and an empty one is no error for substr.
  // The view points into item, which therefore has to stay a named local.
  const std::optional<int16_t> channel = num::ToInt16(num::LeadingNumber(std::string_view(item).substr(0, 3)));
  if (!channel) return;
  Call(app().command.Hooks.*Services(receiver).AddFavorite, int32_t{*channel}, screen->DL->Value() + 1);
}

}  // namespace dw
