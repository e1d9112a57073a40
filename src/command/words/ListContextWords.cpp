#include "command/words/ListContextWords.h"

#include <optional>
#include <string>

#include "command/words/MapWords.h"
#include "command/words/ScreenMembers.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

using screenmember::IsOn;

// An open .m3u playlist is left by the list's own "back".
bool InsidePlaylist() {
  const std::string& folder = app().touchlist.ListFolder;
  return folder.size() >= 4 && text::ToUpper(std::string_view(folder).substr(folder.size() - 4)) == ".M3U";
}

template <bool Flash>
StageResult Back(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  const bool atTop = screenmember::BrowserList(Screen).path().empty();
  if (!InsidePlaylist() && atTop) {
    Cmd = Flash ? "flashbrowse" : "browse";
    Repeat = true;
  }
  if (const auto& clear = app().command.Hooks.ClearFilter) clear();
  return StageResult::None;
}

// Songs and playlists are added by the list's own "add1"; folders and
// library or iPod categories are added whole by "select+".
bool AddsWhole(const TouchList& list) {
  const std::string type = text::ToUpper(list.GetType(list.Value()));
  return list.path().empty() && std::string_view("SNG,LST").find(type) == std::string_view::npos;
}

StageResult AddOne(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  const TouchList& list = screenmember::BrowserList(Screen);
  if (!AddsWhole(list)) return StageResult::None;
  Cmd = "select+";
  Repeat = true;
  const auto& beep = app().player.Hooks.Beep;
  if (list.Value() != list.Max())
    app().command.CommandQueue.Add("\"down\"");
  else if (beep)
    beep();  // the end of the list: nothing to move on to
  return StageResult::None;
}

StageResult Select(std::string& Cmd, ScreenHandle Screen, bool&) {
  if (IsOn(Screen, "launch.skin")) {
    Cmd = "launch";
    return StageResult::Rerun;
  }
  const bool favouritesList = IsOn(Screen, "xmfavlist.skin") || IsOn(Screen, "srfavlist.skin");
  const bool countryList = IsOn(Screen, "list.skin") && app().command.OSKTarget == "mapcountry";
  if (favouritesList || countryList) Cmd = "enter";
  if (const std::optional<StageResult> map = MapSelect(Cmd, Screen)) return *map;
  return StageResult::None;
}

}  // namespace

void RegisterListContextWords(WordTable& simpleWords) {
  simpleWords.Add("back", Back<false>);
  simpleWords.Add("flashback", Back<true>);
  simpleWords.Add("add1", AddOne);
  simpleWords.Add("select", Select);
  simpleWords.Add("select+", Select);
}

}  // namespace dw
