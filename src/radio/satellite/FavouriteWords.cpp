// The favourites lists' words and verbs on XM and Sirius.
#include <optional>

#include "command/CommandFields.h"
#include "playback/mixer/VolumeArgsWords.h"
#include "radio/RadioWords.h"
#include "radio/satellite/ChannelListItems.h"
#include "radio/satellite/FavouriteLists.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

template <bool Sirius>
const ChannelSide& FavouritesSide() {
  return Sirius ? SRChannelSide() : XMChannelSide();
}

template <bool Sirius>
StageResult NextListWord(std::string&, ScreenHandle Screen, bool&) {
  bool moved = false;
  Step("Exec", [&] { moved = NextFavouriteList(FavouritesSide<Sirius>()); });
  if (moved) RefreshIssuingScreen(Screen);
  return StageResult::Done;
}

template <bool Sirius>
StageResult DeleteListWord(std::string&, ScreenHandle Screen, bool&) {
  Step("Exec", [] { DeleteFavouriteList(FavouritesSide<Sirius>()); });
  RefreshIssuingScreen(Screen);
  return StageResult::Done;
}

// The channel of the issuing screen's selected row: the value of the row's
// first three characters ("013.9 Rock" is channel 13, not 14). Nothing
// without a shown list or a selected row.
std::optional<int32_t> SelectedRowChannel(const ScreenHandle& Screen) {
  const SkinForm* screen = Screen.Get();
  if (!screen || !screen->ShowPL || !screen->PL) return std::nullopt;
  const int32_t row = screen->PL->Value();
  if (row < 0) return std::nullopt;
  return num::ToInt32(ItemChannel(screen->PL->GetItem(row)));
}

template <bool Sirius>
StageResult RemoveChannelWord(std::string&, ScreenHandle Screen, bool&) {
  if (const std::optional<int32_t> channel = SelectedRowChannel(Screen))
    Step("Exec", [&] { RemoveFavouriteChannel(FavouritesSide<Sirius>(), *channel); });
  return StageResult::Done;
}

// "xmfav;N": N read as a whole number (halves to the even neighbour); a
// number no list has (above the last, below 0) changes nothing.
template <bool Sirius>
StageResult SelectListVerb(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> fields = SplitFields(Cmd);
  if (fields.size() < 2) return StageResult::None;
  const std::optional<int32_t> n = num::ToInt32(num::LeadingNumber(fields[1]));
  bool selected = false;
  if (n) Step("Exec", [&] { selected = SelectFavouriteList(FavouritesSide<Sirius>(), *n); });
  if (!selected) {
    WriteDebugLog("WARNING! " + fields[0] + ": \"" + fields[1] + "\" names no favourites list");
    return StageResult::None;
  }
  RefreshIssuingScreen(Screen);
  return StageResult::None;
}

}  // namespace

void RegisterFavouriteWords(WordTable& words) {
  words.Add("xmfav", NextListWord<false>);
  words.Add("srfav", NextListWord<true>);
  words.Add("xmminus1", RemoveChannelWord<false>);
  words.Add("srminus1", RemoveChannelWord<true>);
  words.Add("xmdellist", DeleteListWord<false>);
  words.Add("srdellist", DeleteListWord<true>);
}

void RegisterFavouriteArgsWords(WordTable& verbs) {
  verbs.Add("xmfav", SelectListVerb<false>);
  verbs.Add("srfav", SelectListVerb<true>);
}

}  // namespace dw
