#include "command/words/PurposeWords.h"

#include <string>
#include <vector>

#include "shell/App.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr const char* kNumberKeyboard = "menu;numosk.skin";

StageResult NumberPurpose(std::string& Cmd, ScreenHandle, bool&) {
  app().command.OSKTarget = text::ToLower(Cmd);
  Cmd = kNumberKeyboard;
  return StageResult::None;
}

// Adding a channel to a favourites list: with no list chosen yet ("0") the
// lists are offered first. Lists not read yet end the word (at() throws).
template <std::vector<std::string> RadioState::*Favs>
StageResult AddToFavourites(std::string& Cmd, ScreenHandle, bool&) {
  const std::string word = text::ToLower(Cmd);
  const std::string prefix = word.substr(0, 2);  // "xm" or "sr"
  const bool noListChosen = (app().radio.*Favs).at(0) == "0";
  app().command.OSKTarget = noListChosen ? prefix + "favlist" : word;
  Cmd = noListChosen ? "menu;" + prefix + "favlist.skin" : kNumberKeyboard;
  return StageResult::None;
}

StageResult DeleteFile(std::string& Cmd, ScreenHandle, bool&) {
  app().command.OSKTarget = "deletefile";
  Cmd = "menu;confirm.skin";
  return StageResult::None;
}

}  // namespace

void RegisterPurposeWords(WordTable& simpleWords) {
  simpleWords.Add("tune", NumberPurpose);
  simpleWords.Add("preset", NumberPurpose);
  simpleWords.Add("xmadd1", AddToFavourites<&RadioState::XMFavs>);
  simpleWords.Add("sradd1", AddToFavourites<&RadioState::SRFavs>);
  simpleWords.Add("deletefile", DeleteFile);
}

}  // namespace dw
