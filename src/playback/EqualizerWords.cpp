/*
 * Connects equaliser commands and touch indicators to the player. The word handlers ignore their
 * arguments and report Done whether or not a player was there to act on. The two toggles are
 * shared by the words and the touch services, so both routes behave alike.
 */
#include "playback/EqualizerWords.h"

#include <functional>

#include "playback/player/PlayerCalls.h"
#include "shell/App.h"

namespace dw {
namespace {

StageResult ToggleEQWord(std::string&, ScreenHandle, bool&) {
  ToggleEQEnabled();
  return StageResult::Done;
}

StageResult AutoEQWord(std::string&, ScreenHandle, bool&) {
  ToggleAutoEQ();
  return StageResult::Done;
}

// The playing file's path: the play list's entry at the player's position;
// nothing is saved when that position lies outside the list.
StageResult SaveEQWord(std::string&, ScreenHandle, bool&) {
  WithPlayer([](PlayerAdapter& p) {
    const std::vector<std::string>& paths = app().player.PlaylistPaths;
    const int32_t position = p.GetPlaylistPos();
    // Positions count from 0: with three paths, 2 saves for the last one, while 3 or -1 saves
    // nothing. The sign is tested before the cast to an unsigned type.
    if (position >= 0 && static_cast<size_t>(position) < paths.size()) p.SaveEQ(paths[static_cast<size_t>(position)]);
  });
  return StageResult::Done;
}

StageResult SaveDefaultEQWord(std::string&, ScreenHandle, bool&) {
  WithPlayer([](PlayerAdapter& p) { p.SaveEQ(""); });
  return StageResult::Done;
}

}  // namespace

void ToggleEQEnabled() {
  WithPlayer([](PlayerAdapter& p) { p.SetEQEnabled(!p.EQEnabled()); });
}

void ToggleAutoEQ() {
  WithPlayer([](PlayerAdapter& p) { p.SetAutoEQ(!p.AutoEQ()); });
}

void RegisterEqualizerWords(WordTable& words) {
  words.Add("winampeq", ToggleEQWord);
  words.Add("toggleeq", ToggleEQWord);
  words.Add("autoeq", AutoEQWord);
  words.Add("saveeq", SaveEQWord);
  words.Add("savedefaulteq", SaveDefaultEQWord);
}

void InstallEqualizerServices() {
  TouchServices& touch = app().screen.Touch;
  // These assignments replace whatever the two slots held.
  touch.ToggleEQEnabled = ToggleEQEnabled;
  touch.ToggleAutoEQ = ToggleAutoEQ;
}

}  // namespace dw
