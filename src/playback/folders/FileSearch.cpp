/*
 * Fills the current screen's list with files whose names hold a text, taken either from the
 * library hooks or from a walk over folders. SearchFiles chooses between the two by the type of
 * the selected row, and both ways read that row before they clear the list. The folder way first
 * lists the whole tree with SubFolders, then matches names folder by folder and adds rows as it
 * goes. It lets the event loop run in between, so a flag turns away a second search until the
 * first has ended.
 */
#include "playback/folders/FileSearch.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "command/words/ItemCommandArgs.h"
#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "playback/folders/SubFolders.h"
#include "playback/player/PlayerState.h"
#include "playback/playlist/PlaylistHooks.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kFileSearchStep = "SearchFiles";

// Set while a search walks the folders: the screen is pumped then, and a
// search asked for meanwhile would clear the list under the walk.
bool searchWalking = false;

// One search's allowance of rows. Each search makes its own, so the count and the single warning
// start afresh.
class SearchRowBudget {
 public:
  // Whether one more row may be added; the first refusal is logged.
  bool Take() {
    if (rows_ < kMaxSearchRows) {
      ++rows_;
      return true;
    }
    if (!warned_) {
      WriteDebugLog("WARNING! searchfiles: more than " + std::to_string(kMaxSearchRows) +
                    " files found; the rest are not listed");
      warned_ = true;
    }
    return false;
  }

 private:
  size_t rows_ = 0;
  bool warned_ = false;
};

void SearchLibrary(TouchList& dl, const std::string& text, bool ipod) {
  // The selected row has to be read here, since Clear below removes it.
  app().touchlist.ListFolder = app().shell.musicpath + dl.GetItem(dl.Value());
  const PlaylistHooks& hooks = app().player.Hooks;
  std::vector<std::string> found;
  Step(kFileSearchStep, [&] {
    bool refine = true;
    if (ipod) {
      // When the hook is not installed, found stays empty and the list is still cleared below, so
      // the search shows no rows.
      if (hooks.ListItunesPaths) found = hooks.ListItunesPaths(text, true);
    } else if (hooks.SearchRecords) {
      found = hooks.SearchRecords(text, refine);
    }
  });
  dl.SetPath("");
  dl.Clear();
  dl.SetValue(0);
  dl.DirCount = 0;
  SearchRowBudget budget;
  for (const std::string& path : found) {
    if (!budget.Take()) break;
    dl.AddItem(path);
  }
}

// The files of folder the search takes, in name order so a search lists
// the same way every time.
std::vector<std::string> MatchingNames(const std::string& folder, const std::string& upperText,
                                       const std::string& upperTypes) {
  std::vector<std::string> names;
  ListFolderEntries(folder, nullptr, &names);
  std::erase_if(names, [&](const std::string& name) { return !SearchMatches(name, upperText, upperTypes); });
  std::sort(names.begin(), names.end());
  return names;
}

// Handles waiting events so that the list can be redrawn during a long search. Commands may run in
// here too; without a runtime it does nothing.
void PumpScreen() {
  if (app().runtime) Step(kFileSearchStep, [] { app().runtime->Loop().DoEvents(); });
}

void SearchFolders(TouchList& dl, const std::string& text) {
  // An empty path or a lone "/" gives way to the folder remembered last.
  if (dl.path().size() < 2) dl.SetPath(app().touchlist.ListFolder);
  app().touchlist.ListFolder = dl.path() + dl.GetItem(dl.Value());
  dl.Clear();
  const bool icons = dl.ShowIcons;
  // Icons are off only for the placeholder row; the list's own setting comes back before the
  // results are added.
  dl.ShowIcons = false;
  dl.AddItem("Looking for folders ...");
  dl.SetValue(0);
  dl.CenterList();
  PumpScreen();

  SubFolders walk;
  walk.PathLogInit();
  const std::string& root = dl.path();
  // Drops the path's last character, taken to be its slash; LogPath puts one back. The walk must
  // come before SetPath("") below, which empties the path it starts from.
  walk.LogPath(root.empty() ? root : root.substr(0, root.size() - 1));
  dl.ShowIcons = icons;
  // The rows added from here on hold full paths, so the list must not keep a folder of its own.
  dl.SetPath("");
  dl.DirCount = 0;
  dl.Clear();

  const std::string& types = app().touchlist.VideoIsActive ? app().shell.videofiles : app().shell.audiofiles;
  SearchRowBudget budget;
  FindFilesIn(
      walk, text, types,
      [&](const std::string& path) {
        // The first refused row ends the whole search, not just the current folder.
        if (!budget.Take()) return false;
        dl.AddItem(path);
        return true;
      },
      PumpScreen);
}

}  // namespace

void FindFilesIn(const SubFolders& walk, const std::string& text, const std::string& types,
                 const std::function<bool(const std::string& path)>& take, const std::function<void()>& afterFolder) {
  // Both are raised to upper case once here, because SearchMatches changes only the name and
  // expects the other two ready.
  const std::string upperText = text::ToUpper(text);
  const std::string upperTypes = text::ToUpper(types);
  for (const SubFolders::Entry& each : walk.pathNames()) {
    for (const std::string& name : MatchingNames(each.path, upperText, upperTypes))
      if (!take(each.path + name)) return;
    // Not reached for the folder in which take refused a file.
    if (afterFolder) afterFolder();
  }
}

bool SearchMatches(const std::string& name, const std::string& upperText, const std::string& upperTypes) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string upperName = text::ToUpper(name);
  // An empty text is found in every name, so then the extension alone decides.
  if (upperName.find(upperText) == std::string::npos) return false;
  // Taken whatever types holds, though the text must still occur in the name.
  if (upperName == "VIDEO_TS.IFO") return true;
  // Each listed type whole, written with or without its dot: "MP" is no
  // match for ".MP3".
  const std::string_view extension = std::string_view(upperName).substr(dot + 1);
  // A name ending in a dot has no extension. Without this test an empty place in the list, as in
  // "MP3,,OGG", would match it.
  if (extension.empty()) return false;
  // Cuts one type off the front each round. ".MP3, OGG" gives ".MP3" and leaves " OGG"; with
  // blanks and dot removed the two compare as "MP3" and "OGG". After the last comma rest becomes
  // empty and the loop ends.
  for (std::string_view rest = upperTypes; !rest.empty();) {
    const size_t comma = rest.find(',');
    std::string_view type = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    while (!type.empty() && type.front() == ' ') type.remove_prefix(1);
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    if (!type.empty() && type.front() == '.') type.remove_prefix(1);
    if (type == extension) return true;
  }
  return false;
}

void SearchFiles(const std::string& text) {
  if (searchWalking) {
    WriteDebugLog("WARNING! searchfiles: a search is already running; \"" + text + "\" is not searched");
    return;
  }
  SkinForm* screen = CurrentScreen();
  TouchList* dl = screen && screen->ShowDL ? screen->DL : nullptr;
  if (!dl) return;
  // Only the first two characters count: "IP" and "DB" rows search through the library hooks, and
  // every other type, an empty one included, searches folders.
  const std::string type = dl->GetType(dl->Value()).substr(0, 2);
  searchWalking = true;
  Step(kFileSearchStep, [&] {
    if (type == "IP" || type == "DB") SearchLibrary(*dl, text, type == "IP");
    else SearchFolders(*dl, text);
  });
  searchWalking = false;
  Step(kFileSearchStep, [&] {
    dl->CenterList();
    dl->SetValue(-1);
  });
}

}  // namespace dw
