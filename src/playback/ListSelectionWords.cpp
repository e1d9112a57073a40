#include "playback/ListSelectionWords.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "command/CommandState.h"
#include "command/words/SkinReloadWords.h"
#include "playback/LibraryFill.h"
#include "platform/system/RegularFile.h"
#include "playback/playlist/M3UPlaylists.h"
#include "playback/player/PlayerCalls.h"
#include "playback/playlist/PlaylistCopy.h"
#include "playback/playlist/PlaylistFiles.h"
#include "playback/playlist/PlayerList.h"
#include "playback/TagCache.h"
#include "playback/transport/TransportSources.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/SkinFolderSwitch.h"
#include "touchlist/DiskNames.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kListSelectionWordsStep = "Playlist";

bool EndsWithM3U(const std::string& name) {
  return name.size() >= 4 && text::IEquals(std::string_view(name).substr(name.size() - 4), ".m3u");
}

// Video plays in the built-in player, or in the outside one whose window
// was noted when the command started.
bool VideoSourcePlays() { return transport::BuiltInVideo() || transport::OutsidePlayerWindow() != 0; }

TouchList* BrowserList(SkinForm* screen) { return screen && screen->ShowDL ? screen->DL : nullptr; }

void PlayAt(int32_t place) {
  WithPlayer(
      [place](PlayerAdapter& p) {
        int32_t at = place;
        p.PlayItem(at);
      },
      kListSelectionWordsStep);
}

// A player that does not keep its play list file itself writes it now.
void SaveUnlessListSupport() {
  WithPlayer([](PlayerAdapter& p) {
    if (!p.ListSupport()) p.SavePlaylist(WinampPlaylistPath());
  }, kListSelectionWordsStep);
}

// With the repeat flag the screen is drawn again and stays; without it the
// command goes back through the screen history as "exit" does.
StageResult StayOrLeave(ScreenHandle screen, bool repeat) {
  if (!repeat) return StageResult::ExitPath;
  if (SkinForm* s = screen.Get()) Step(kListSelectionWordsStep, [&] { s->ShowForm(); });
  return StageResult::Done;
}

// Opens the selected folder, shortcut or category row; a file row stays.
void OpenSelectedRow(TouchList& dl) {
  Step(kListSelectionWordsStep, [&] { dl.GoIn(); });
}

// The folder's own name: the last part of a path that ends in "/".
std::string FolderName(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder the list shows after opening a row is gone (it vanished
// after the list was filled): there is nothing to play from it.
bool ShownFolderMissing(const TouchList& dl) {
  std::error_code ec;
  return dl.Source == 0 && !dl.path().empty() && !std::filesystem::is_directory(dl.path(), ec);
}

// A folder with nothing the player takes would only empty the play list
// and play nothing: the list the driver has is kept, and said so.
void WarnNothingToPlay(const std::string& word, const std::string& folder) {
  WriteDebugLog("WARNING! " + word + ": no playable file in " + folder + "; the play list stays as it was");
}

// ---- "select" ----

// skin_browser.skin: the chosen folder becomes the skin and is loaded.
StageResult ChooseSkinFolder(const std::string& Cmd, SkinForm& screen) {
  if (!screen.AppName.empty()) Step(kListSelectionWordsStep, [&] { appwindows::ShowAppWindow(screen.AppName, true); });
  app().command.CommandQueue.Add("\"ONSKINEND\"");
  const TouchList* dl = screen.DL;
  SetSkinPath(dl ? dl->path() + dl->Text() + "/" : std::string("/"));
  ReloadSkinFolder(Cmd);
  return StageResult::Done;
}

// Without a browser list the word is "play".
StageResult HandOverToPlay(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  const StageHandler* play = app().command.Handlers.OwnWords.Find("play");
  if (!play || !*play) return StageResult::Done;
  return (*play)(Cmd, Screen, Repeat);
}

// Builds the video list from the screen's list and plays it; the screen
// that then stands in the issuing screen's slot is the one to stay on.
ScreenHandle PlayVideoListOf(ScreenHandle screen, bool append) {
  const auto& play = app().player.ScreenChange.PlayVideos;
  ScreenHandle now = screen;
  if (play) Step(kListSelectionWordsStep, [&] { now = play(screen, append); });
  return now.Get() ? now : screen;
}

StageResult SelectVideo(std::string& Cmd, ScreenHandle Screen, TouchList& dl, bool Repeat) {
  if (EndsWithM3U(dl.Text())) {
    // The list file plays through "loadlist;", and the screen is left
    // right after it.
    if (!Repeat) app().command.CommandQueue.AddFirst("\"EXIT\"");
    Cmd = "loadlist;" + RowOnDisk(dl.path(), dl.Text());
    return StageResult::Rerun;
  }
  OpenSelectedRow(dl);
  return StayOrLeave(PlayVideoListOf(Screen, false), Repeat);
}

// A playlist file row: the player loads the file (its entries made absolute,
// its titles kept, in the player's own play list file) and plays it from
// the top; the titles are read back from that file.
StageResult SelectListFile(ScreenHandle Screen, const TouchList& dl, bool Repeat) {
  PlayerState& p = app().player;
  const std::string file = RowOnDisk(dl.path(), dl.GetItem(dl.Value()));
  WithPlayer([&](PlayerAdapter& a) { a.AddItem(file); }, kListSelectionWordsStep);
  SaveUnlessListSupport();
  NotePlaylistFileTime();
  p.ForceFilePlaylist = true;
  p.PlaylistStale = true;
  // Named as the file is on disk, without ".m3u".
  const std::string name = file.substr(file.rfind('/') + 1);
  p.PlaylistName = name.substr(0, name.size() - 4);
  PlayAt(0);
  return StayOrLeave(Screen, Repeat);
}

// Whether the player will be able to read the playlist file: an ordinary
// file within the bound the player reads.
bool ListFileReadable(const std::string& file) {
  return platform::ReadRegularFile(file, kMaxListFileBytes).outcome == platform::RegularFileRead::Outcome::Read;
}

// A folder shown on disk: its files, then its folders, from the chosen file.
// The player takes the rows as they are, not by reading back a file written
// for it; without a player the file is written for the screens that show
// the play list from it.
StageResult SelectFolder(SkinForm& screen, ScreenHandle Screen, const TouchList& dl, bool Repeat) {
  DirListPlaylist list;
  if (app().player.Player) Step(kListSelectionWordsStep, [&] { list = PlaylistOfDirList(screen); });
  else Step(kListSelectionWordsStep, [&] { list.place = PlaylistFromDirList(screen); });
  app().player.PlaylistName = FolderName(dl.path());
  WithPlayer([&](PlayerAdapter& a) { a.ReplacePlaylist(list.paths); }, kListSelectionWordsStep);
  PlayAt(list.place);
  SaveUnlessListSupport();
  app().player.PlaylistStale = true;
  return StayOrLeave(Screen, Repeat);
}

StageResult SelectMusic(std::string& Cmd, ScreenHandle Screen, SkinForm& screen, TouchList& dl, bool Repeat) {
  PlayerState& p = app().player;
  const std::string text = dl.Text();
  if (EndsWithM3U(text)) {
    // A playlist file that vanished, or that cannot be read, would only
    // empty the play list the driver has: it is kept.
    const std::string file = RowOnDisk(dl.path(), dl.GetItem(dl.Value()));
    if (!ListFileReadable(file)) {
      WriteDebugLog("select: cannot read the playlist file " + file);
      return StageResult::Done;
    }
  }
  const std::string type = text::ToUpper(dl.GetType(dl.Value()));
  const bool plus = Cmd.find('+') != std::string::npos;
  const bool listOrLibraryRow = EndsWithM3U(text) || type == "DBE" || type == "DBA" || type == "DBG" ||
                                type == "IPA" || type == "IPG";
  if (!listOrLibraryRow) {
    // A folder is opened first: the play list goes only when it gives
    // something in its place.
    OpenSelectedRow(dl);
    if (ShownFolderMissing(dl)) {
      WriteDebugLog("select: cannot open the folder " + dl.path());
      return StageResult::Done;
    }
    if (dl.Source == 0 && !dl.path().empty() && !DirListHoldsAudio(dl)) {
      WarnNothingToPlay("select", dl.path());
      return StageResult::Done;
    }
  }
  // A folder's rows replace the list in one call, which empties it first;
  // the others fill an emptied list.
  const bool folderRows = !listOrLibraryRow && dl.Source != 1 && dl.Source != 2;
  if (!folderRows) WithPlayer([](PlayerAdapter& a) { a.ClearPlaylist(); }, kListSelectionWordsStep);
  EmptyPlaylistCopy();
  if (EndsWithM3U(text)) return SelectListFile(Screen, dl, Repeat);
  if (type == "DBE") return StageResult::Done;
  if (type == "DBA" || type == "DBG") {
    FilterLibraryRows(type == "DBA" ? "artist" : "genre", text, type == "DBA", true);
    p.PlaylistName = text;
    FillFromLibrary(dl, 1, plus);
    return StayOrLeave(Screen, Repeat);
  }
  if (type == "IPA" || type == "IPG") {
    FilterIpodRows(type == "IPA" ? 4 : 5, text, type == "IPA", true);
    p.PlaylistName = text;
    FillFromLibrary(dl, 2, plus);
    return StayOrLeave(Screen, Repeat);
  }
  p.PlaylistName = dl.UpText;
  if (dl.Source == 1 || dl.Source == 2) {
    FillFromLibrary(dl, dl.Source, plus);
    return StayOrLeave(Screen, Repeat);
  }
  return SelectFolder(screen, Screen, dl, Repeat);
}

StageResult SelectWord(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  SkinForm* screen = Screen.Get();
  if (!screen || text::IEquals(screen->Tag, "picviewer.skin")) return StageResult::Done;
  if (text::IEquals(screen->Tag, "skin_browser.skin")) return ChooseSkinFolder(Cmd, *screen);
  TouchList* dl = BrowserList(screen);
  if (!dl) return HandOverToPlay(Cmd, Screen, Repeat);
  if (VideoSourcePlays()) return SelectVideo(Cmd, Screen, *dl, Repeat);
  return SelectMusic(Cmd, Screen, *screen, *dl, Repeat);
}

// ---- "select+" ----

// The end of every adding path: the player's file written when it keeps
// none, the tag cache saved, the copy rebuilt at the next show.
StageResult FinishAdding(ScreenHandle Screen, bool Repeat) {
  SaveUnlessListSupport();
  Step(kListSelectionWordsStep, [] { SaveTagCache(); });
  app().player.PlaylistStale = true;
  return StayOrLeave(Screen, Repeat);
}

// The folder the list shows, as the player adds a whole folder: without
// its trailing "/", the root "/" kept.
std::string ShownFolder(const TouchList& dl) {
  std::string folder = dl.path();
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

StageResult AddShownFolder(SkinForm& screen, ScreenHandle Screen, TouchList& dl, bool Repeat) {
  const std::string folder = ShownFolder(dl);
  // A list that shows no folder on disk: a library or iPod category, or
  // rows of their own.
  if (folder.empty() || dl.Source == 1 || dl.Source == 2) {
    if (dl.Source == 1 || dl.Source == 2) {
      FillFromLibrary(dl, dl.Source, true);
      return StayOrLeave(Screen, Repeat);
    }
    Step(kListSelectionWordsStep, [&] { PlaylistFromDirList(screen); });
    WithPlayer([](PlayerAdapter& a) { a.AddItem(WinampPlaylistPath()); }, kListSelectionWordsStep);
    return FinishAdding(Screen, Repeat);
  }
  WithPlayer([&](PlayerAdapter& a) { a.AddItem(folder); }, kListSelectionWordsStep);
  return FinishAdding(Screen, Repeat);
}

// The shown folder on disk that "select+" would add whole, when it holds
// nothing the player takes.
bool AddsNothing(const TouchList& dl, const std::string& text, const std::string& type) {
  if (EndsWithM3U(text) || type.starts_with("DB") || type.starts_with("IP") || dl.Source != 0) return false;
  const std::string folder = ShownFolder(dl);
  return !folder.empty() && !PlayerList::FolderHoldsAudio(folder, app().shell.audiofiles);
}

StageResult SelectPlusMusic(ScreenHandle Screen, SkinForm& screen, TouchList& dl, bool Repeat) {
  PlayerState& p = app().player;
  const std::string text = dl.Text();
  const std::string type = text::ToUpper(dl.GetType(dl.Value()));
  if (AddsNothing(dl, text, type)) {
    WarnNothingToPlay("select+", ShownFolder(dl));
    return StageResult::Done;
  }
  if (type != "DBE") p.PlaylistName = "On-The-Fly Playlist";
  if (EndsWithM3U(text)) {
    // The chosen playlist file alone is added.
    p.ForceFilePlaylist = true;
    const std::string file = RowOnDisk(dl.path(), dl.GetItem(dl.Value()));
    WithPlayer([&](PlayerAdapter& a) { a.AddItem(file); }, kListSelectionWordsStep);
    return FinishAdding(Screen, Repeat);
  }
  if (type == "DBE") return StageResult::Done;
  if (type == "DBA" || type == "DBG" || type == "DBL") {
    FilterLibraryRows(type == "DBA" ? "artist" : type == "DBG" ? "genre" : "album", text, false, false);
    FillFromLibrary(dl, 1, true);
    return StayOrLeave(Screen, Repeat);
  }
  if (type == "IPA" || type == "IPG" || type == "IPL") {
    FilterIpodRows(type == "IPA" ? 4 : type == "IPG" ? 5 : 3, text, false, false);
    FillFromLibrary(dl, 2, true);
    return StayOrLeave(Screen, Repeat);
  }
  return AddShownFolder(screen, Screen, dl, Repeat);
}

StageResult SelectPlusWord(std::string&, ScreenHandle Screen, bool& Repeat) {
  SkinForm* screen = Screen.Get();
  TouchList* dl = BrowserList(screen);
  if (!dl) return StageResult::Done;
  if (VideoSourcePlays()) {
    OpenSelectedRow(*dl);
    return StayOrLeave(PlayVideoListOf(Screen, true), Repeat);
  }
  return SelectPlusMusic(Screen, *screen, *dl, Repeat);
}

}  // namespace

void RegisterListSelectionWords(WordTable& words) {
  words.Add("select", SelectWord);
  words.Add("select+", SelectPlusWord);
}

}  // namespace dw
