#include "playback/folders/FolderStep.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "command/CommandState.h"
#include "command/Exec.h"
#include "command/Variables.h"
#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "platform/system/AtomicFile.h"
#include "playback/folders/FileSearch.h"
#include "playback/folders/SubFolders.h"
#include "playback/player/PlayerCalls.h"
#include "playback/playlist/Playlist.h"
#include "playback/playlist/PlaylistCopy.h"
#include "radio/RadioState.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kFolderStepName = "NextMusicFolder";

bool StepsAnotherSource() {
  const RadioState& radio = app().radio;
  return radio.RadioIsActive || radio.XMIsActive || radio.SRIsActive || app().touchlist.VideoIsActive;
}

// The folder of the playing entry, ending in "/"; empty without one.
std::string PlayingFolder() {
  std::string folder;
  try {
    folder = FolderOfPath(PlayingPath());
  } catch (const std::exception&) {
  }
  return folder;
}

// The folder whose sub-folders are stepped through: the music root when
// the playing folder is the root or there is none, else its parent.
std::string ParentOfPlayingFolder(const std::string& playing, const std::string& musicpath) {
  if (playing.empty() || text::IEquals(playing, musicpath)) return musicpath;
  const std::string parent = FolderOfPath(std::string_view(playing).substr(0, playing.size() - 1));
  return parent.empty() ? musicpath : parent;
}

// 1-based position of the sibling that holds the playing folder (the last
// that does); 0 when none does.
size_t SiblingHolding(const std::string& playing, const std::string& parent, const std::vector<std::string>& names) {
  size_t at = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (text::IStartsWith(playing, parent + names[i] + "/")) at = i + 1;
  return at;
}

size_t NextSibling(size_t current, size_t count, bool forward) {
  if (count <= 1) return 1;
  if (forward) return current >= count ? 1 : current + 1;
  // Back from a folder that is none of the siblings goes to the last one.
  return current <= 1 ? count : current - 1;
}

// Writes the player's list file: one full path a line.
bool WritePlayerListFile(const std::string& folder, const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) bytes += folder + name + "\r\n";
  std::string error;
  const std::string file = WinampPlaylistPath();
  if (platform::WriteFileAtomic(file, bytes, &error)) return true;
  WriteDebugLog("ERROR: nextdir: cannot write " + file + ": " + error);
  return false;
}

void PlayListFile(const std::string& folder, const std::vector<std::string>& names) {
  PlayerState& p = app().player;
  p.PlaylistPaths.clear();
  p.PlaylistTitles.clear();
  for (const std::string& name : names) {
    p.PlaylistPaths.push_back(folder + name);
    p.PlaylistTitles.push_back(name);
  }
  const std::string file = WinampPlaylistPath();
  // Emptying the player writes its list file empty: the folder's list is
  // written again before the player reads it.
  EmptyPlayer(kFolderStepName);
  WritePlayerListFile(folder, names);
  WithPlayer([&](PlayerAdapter& a) { a.AddItem(file); }, kFolderStepName);
  if (app().runtime) Step(kFolderStepName, [] { app().runtime->Loop().DoEvents(); });
  WithPlayer([](PlayerAdapter& a) {
    int32_t first = 0;
    a.PlayItem(first);
  }, kFolderStepName);
  WithPlayer([&](PlayerAdapter& a) { a.SavePlaylist(file); }, kFolderStepName);
  NotePlaylistFileTime();
}

void ShowFolderOnScreen(SkinForm& screen, const std::string& folder) {
  if (screen.ShowPL || screen.ShowDL) Step(kFolderStepName, [&] { screen.ShowForm(); });
  TouchList* dl = screen.ShowDL ? screen.DL : nullptr;
  if (!dl) return;
  Step(kFolderStepName, [&] {
    dl->FileTypes = app().shell.audiofiles;
    dl->SetPath(folder + "/");
    dl->CenterList();
  });
}

// The chosen folder (no trailing "/") becomes the browser's folder, here
// and in dw.ini, so it is where the audio browser opens after a restart.
void RememberBrowserFolder(const std::string& folder) {
  app().player.BrowsePath = folder;
  const std::string value = folder + "/;0";
  app().shell.Variables.Set("musicbrowse", value);
  SaveToIni("musicbrowse", "musicbrowse=" + value, "dw");
}

}  // namespace

std::vector<std::string> MatchingMusicFiles(const std::string& folder, const std::string& types) {
  const std::string upperTypes = text::ToUpper(types);
  std::vector<std::string> names;
  ListFolderEntries(folder, nullptr, &names);
  std::erase_if(names, [&](const std::string& name) {
    // A line break would split the entry in the list file.
    return name.size() < 4 || name.find_first_of("\r\n") != std::string::npos ||
           upperTypes.find(text::ToUpper(std::string_view(name).substr(name.size() - 4))) == std::string::npos;
  });
  std::sort(names.begin(), names.end(), NameLessNoCase);
  return names;
}

void NextMusicFolder(bool Forward, ScreenHandle screen) {
  if (StepsAnotherSource()) {
    if (app().touchlist.VideoIsActive) app().player.VideoFolderStep = true;
    Exec(Forward ? "-DOWN-" : "-UP-", screen);
    return;
  }
  const std::string musicpath = app().shell.musicpath;
  const std::string playing = PlayingFolder();
  const std::string parent = ParentOfPlayingFolder(playing, musicpath);
  const std::vector<std::string> siblings = SortedSubFolderNames(parent);
  size_t current = SiblingHolding(playing, parent, siblings);
  // One round of the siblings at most: a tree without music ends the step
  // rather than circling for ever.
  for (size_t tries = 0; tries < siblings.size(); ++tries) {
    current = NextSibling(current, siblings.size(), Forward);
    const std::string folder = parent + siblings[current - 1];
    if (folder.find_first_of("\r\n") != std::string::npos) {
      WriteDebugLog("WARNING! nextdir: passing over a folder whose name holds a line break in " + parent);
      continue;
    }
    const std::vector<std::string> files = MatchingMusicFiles(folder + "/", app().shell.audiofiles);
    if (files.empty()) continue;
    // A list file that cannot be written leaves the player as it was.
    if (!WritePlayerListFile(folder + "/", files)) return;
    RememberBrowserFolder(folder);
    PlayListFile(folder + "/", files);
    if (SkinForm* s = screen.Get()) ShowFolderOnScreen(*s, folder);
    Exec("-AUDIO-", screen);
    return;
  }
  WriteDebugLog("WARNING! nextdir: no music beside " + (playing.empty() ? parent : playing) +
                "; the play list stays as it was");
}

void InstallFolderServices() {
  CommandHooks& hooks = app().command.Hooks;
  hooks.NextMusicFolder = [](bool down, ScreenHandle screen) { NextMusicFolder(down, screen); };
  hooks.SearchFiles = [](const std::string& text) { SearchFiles(text); };
}

}  // namespace dw
