// Making, changing and selecting the favourites lists.
#include "radio/satellite/FavouriteLists.h"

#include <vector>

#include "command/words/RadioPurposes.h"
#include "radio/Radio.h"
#include "radio/satellite/ChannelList.h"
#include "radio/satellite/ChannelText.h"
#include "radio/satellite/FavouriteMembership.h"
#include "radio/satellite/SatelliteFiles.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Changes a side's favourites in memory and keeps three things in step: the lines of the lists,
// the selected number in entry 0 and the channel list on the screen. The operations read the
// selection through SelectedFavourites, alter the lines or entry 0, and rebuild the channel list
// when what it shows may have changed. The selection is a number and not a reference, so adding or
// deleting a list can change which line it means. A line-up lookup that gives 0 means the channel
// is not there.
int32_t FavouriteLineupEntry(const ChannelSide& side, int32_t channel) {
  return side.Sirius ? SRFindChannel(channel) : XMFindChannel(channel);
}

// The count of lists (entries after entry 0).
size_t FavouriteListCount(const std::vector<std::string>& favs) { return favs.empty() ? 0 : favs.size() - 1; }

void SelectFavouriteEntry(std::vector<std::string>& favs, size_t n) {
  // An empty vector has no entry 0 to write to, so it is made first.
  if (favs.empty()) favs.emplace_back();
  favs[0] = std::to_string(n);
}

}  // namespace

void NewFavouriteList(const ChannelSide& side, const std::string& name) {
  std::vector<std::string>& favs = SideFavs(side);
  // The size includes entry 0, so this refuses only once the full number of lists is there.
  if (favs.size() > kSatelliteFileEntryCap) {
    WriteDebugLog("WARNING! " + std::string(side.Sirius ? "SRNewFavList" : "XMNewFavList") + ": " +
                  std::to_string(kSatelliteFileEntryCap) + " favourites lists are the most kept; no list added");
    return;
  }
  // Entry 0 must exist before the append, or the new name would land in the place of the
  // selection.
  if (favs.empty()) favs.emplace_back("0");
  // The same rule as a preset's name: the line must read back as one name.
  favs.push_back(PresetNameText(name));
  SelectFavouriteEntry(favs, FavouriteListCount(favs));
  app().radio.*side.FavListsSeen = true;
  FillChannelList(side, true);
}

void AddFavouriteChannel(const ChannelSide& side, int32_t channel, int32_t list) {
  if (FavouriteLineupEntry(side, channel) == 0) {
    app().draw.Dimmer.ErrorScr(std::string(side.FavouritesTitle), "", std::string(side.MissingChannelMessage), 5);
    return;
  }
  const FavouriteSelection selected = SelectedFavourites(side);
  std::vector<std::string>& favs = SideFavs(side);
  size_t target = 0;
  if (list == 0) {
    // List 0 means the selected one, so with the whole line-up or an unknown list selected there
    // is nothing to add to.
    if (!selected.IsList()) return;
    target = selected.list;
  } else {
    if (list < 0 || static_cast<size_t>(list) > FavouriteListCount(favs)) return;
    target = static_cast<size_t>(list);
  }
  std::string& line = favs[target];
  // A channel already held is not added twice. Adding 5 to "Rock,012" gives "Rock,012,005", which
  // sorts to "Rock,005,012".
  if (!FavouriteListHolds(line, channel)) line = SortedFavouriteLine(line + "," + ChannelDigits(channel));
  if (selected.IsList() && selected.list == target) FillChannelList(side, true);
}

void RemoveFavouriteChannel(const ChannelSide& side, int32_t channel) {
  const FavouriteSelection selected = SelectedFavourites(side);
  // With the whole line-up selected the code goes on, removes nothing and still rebuilds the list.
  if (selected.kind == FavouriteSelection::Kind::NoSuchList) return;
  if (selected.IsList()) {
    std::string& line = SideFavs(side)[selected.list];
    const std::string field = ChannelDigits(channel);
    // Fields after the name only: the name is never cut.
    size_t at = line.find(',');
    while (at != std::string::npos) {
      const size_t next = line.find(',', at + 1);
      const size_t end = next == std::string::npos ? line.size() : next;
      // Here at is the comma before the field and end the next comma or the line's end. Removing 5
      // from "Rock,005,012" erases four characters from position 4, the comma included, and leaves
      // "Rock,012".
      if (std::string_view(line).substr(at + 1, end - at - 1) == field) {
        line.erase(at, end - at);
        break;
      }
      at = next;
    }
  }
  FillChannelList(side, false);
}

void DeleteFavouriteList(const ChannelSide& side) {
  const FavouriteSelection selected = SelectedFavourites(side);
  if (!selected.IsList()) return;
  std::vector<std::string>& favs = SideFavs(side);
  favs.erase(favs.begin() + static_cast<std::ptrdiff_t>(selected.list));
  // Entry 0 keeps its number: the list that moved up is now the selected
  // one, unless the deleted list was the last.
  if (selected.list > FavouriteListCount(favs)) SelectFavouriteEntry(favs, 0);
  FillChannelList(side, true);
}

bool NextFavouriteList(const ChannelSide& side) {
  std::vector<std::string>& favs = SideFavs(side);
  const size_t lists = FavouriteListCount(favs);
  if (lists == 0) return false;
  const FavouriteSelection selected = SelectedFavourites(side);
  // Zero stands for the last list and for a selection that names no list. With two lists the turn
  // is 0, 1, 2, 0.
  size_t next = 0;
  if (selected.kind == FavouriteSelection::Kind::WholeLineup) next = 1;
  if (selected.IsList() && selected.list < lists) next = selected.list + 1;
  SelectFavouriteEntry(favs, next);
  FillChannelList(side, true);
  return true;
}

bool SelectFavouriteList(const ChannelSide& side, int32_t n) {
  std::vector<std::string>& favs = SideFavs(side);
  // Zero passes even when the favourites are empty; entry 0 is then created.
  if (n < 0 || static_cast<size_t>(n) > FavouriteListCount(favs)) return false;
  SelectFavouriteEntry(favs, static_cast<size_t>(n));
  FillChannelList(side, true);
  return true;
}

}  // namespace dw
