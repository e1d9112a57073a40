// Filling a browser list: showing a folder, going into folders, shortcuts
// and playlists, and back out again.
#include <algorithm>
#include <string>

#include "platform/forms/Form.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "touchlist/DiskNames.h"
#include "touchlist/FileTypeFilter.h"
#include "touchlist/FolderRows.h"
#include "touchlist/ItemText.h"
#include "touchlist/PlaylistRows.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// The last component of a path, without its trailing "/".
std::string LastComponent(std::string_view path) {
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The text between the type and the first line feed; nullopt without one.
std::optional<std::string> ValueBeforeLineFeed(const std::string& item) {
  const std::string_view type = SplitItem(item).type;
  const size_t lf = item.find('\n', type.size());
  if (lf == std::string::npos) return std::nullopt;
  return item.substr(type.size(), lf - type.size());
}

// A path built from a folder and a row's name, in the letter case on disk.
std::string EntryPath(const std::string& folder, std::string_view shown) {
  return FindOnDisk(folder, shown).value_or(paths::Join(folder, shown));
}

bool IsLibraryType(std::string_view type) {
  for (std::string_view t : {"DBE", "DBG", "DBA", "DBL", "IPG", "IPA", "IPL", "IPP"})
    if (type == t) return true;
  return false;
}

}  // namespace

void TouchList::SetPath(std::string_view folder) {
  Source = 0;
  path_ = std::string(folder);
  if (folder.empty()) return;
  path_ = FolderText(folder);
  value_ = 0;
  FillFromPath();
  if (FastMode() && View.LaidOut) {
    View.SlidePos = 0;
    View.SlideDir = -1;
    DrawList(0);
  }
  SelectFirstRow();
  QueueEvent("SCRL");
}

void TouchList::FillFromPath() {
  const auto& settings = app().shell;
  if (path_.empty()) path_ = FolderText(ProgramFolder());
  items_.clear();
  DirCount = 0;
  // The root is its own parent: it has no up entry.
  if (FolderOfPath(path_) != path_ && !settings.hidedots) {
    items_.push_back("DIR..");
    DirCount = 1;
  }
  for (std::string& row : ShortcutRows(path_)) {
    items_.push_back(std::move(row));
    ++DirCount;
  }
  AddLibraryEntries();
  AddEntryRows(path_, FileTypeFilter(FileTypes), items_, DirCount);
  if (app().touchlist.VideoIsActive && settings.videoshuffle) ShuffleArray(items_);
  else QuickSortStrings(items_);
  if (items_.empty()) items_ = {""};
  ListChanged = true;
}

void TouchList::SelectFirstRow() {
  if (items_.front() == "DIR.." && Max() >= 1) {
    value_ = 1;
    View.SelRow = 1;
    QueueEvent("CLCK1");
  } else {
    QueueEvent("CLCK0");
  }
}

bool TouchList::GoIn() {
  if (GetItem(value_) == "..") return GoOut();
  if (FastMode()) {
    TakeSlidePicture(true);
    View.SlidePos = 0;
  }
  // A copy: the rows change below. A selection past the end opens nothing.
  const std::string* selected = ItemAt(value_);
  const std::string item = selected ? *selected : std::string();
  const std::string_view type = SplitItem(item).type;
  if (type == "DIR") {
    // An empty path counts as the program's folder, as a fill takes it.
    const std::string base = path_.empty() ? FolderText(ProgramFolder()) : path_;
    path_ = EntryPath(base, SplitItem(item).value) + "/";
  } else if (type == "BRW") {
    const std::string target = FolderText(ValueBeforeLineFeed(item).value_or(std::string(SplitItem(item).value)));
    auto found = paths::Resolve(target);
    // A shortcut to a missing folder shows the current folder again.
    if (found && paths::FolderExists(*found)) path_ = *found;
  } else if (IsLibraryType(type)) {
    return OpenLibraryCategory();
  } else if (type == "SNG") {
    const auto name = ValueBeforeLineFeed(item);
    if (!name || name->size() < 4 || !text::IEquals(name->substr(name->size() - 4), ".M3U")) return false;
    return OpenPlaylist(*name);
  } else {
    return false;
  }
  OpenDvdFolder();
  if (!FastMode()) {
    UnhighlightRow();
    View.ScrollText.clear();
    SetRowCaption(0, "");
    View.TopIndex = 0;
    View.SelRow = 0;
  }
  value_ = 0;
  FillFromPath();
  SelectFirstRow();
  if (FastMode()) {
    View.Target = 0;
    View.SlideDir = 1;
    DrawList(0);
  } else {
    RefreshLabels();
  }
  QueueEvent("SCRL");
  return true;
}

void TouchList::OpenDvdFolder() {
  auto videoTs = paths::Resolve(paths::Join(path_, "VIDEO_TS"));
  if (!videoTs || !paths::FolderExists(*videoTs)) return;
  auto ifo = paths::Resolve(paths::Join(*videoTs, "VIDEO_TS.IFO"));
  if (ifo && paths::FileExists(*ifo)) path_ = *videoTs + "/";
}

bool TouchList::OpenPlaylist(std::string_view name) {
  const std::string file = path_.empty() ? OnDiskOr(std::string(name)) : EntryPath(path_, name);
  app().touchlist.ListFolder = file;
  path_.clear();
  DirCount = 0;
  items_ = {""};
  ListChanged = true;
  auto rows = PlaylistRows(file);
  if (!rows) {
    WriteDebugLog("TouchList: cannot read playlist " + file);
    return false;
  }
  if (!rows->empty()) items_ = std::move(*rows);
  value_ = 0;
  if (FastMode()) {
    View.SlideDir = 1;
    DrawList(0);
    View.Target = 0;
  } else {
    View.TopIndex = 0;
    UnhighlightRow();
    View.SelRow = -1;
    RefreshLabels();
  }
  QueueEvent("SCRL");
  return true;
}

bool TouchList::GoOut() {
  auto& shared = app().touchlist;
  Source = 0;
  if (app().shell.pathlimit) {
    // A browser started in a folder (the screen's DL names it) cannot leave it.
    const TouchList* dl = Owner().FindAs<TouchList>("DL");
    if (dl && !dl->Tag.empty() && !text::IEquals(dl->Tag, "DEFAULT") && text::IEquals(FolderText(dl->Tag), path_))
      return false;
  }
  if (path_.empty()) {
    path_ = shared.ListFolder;
    shared.ListFolder.clear();
  }
  if (FolderOfPath(path_) == path_) return false;
  std::string left;  // the name on disk of the folder left
  // Leaving a DVD's video folder leaves the DVD folder too.
  do {
    left = LastComponent(path_);
    path_ = FolderOfPath(path_);
  } while (text::ToUpper(left) == "VIDEO_TS" && FolderOfPath(path_) != path_);
  if (!FastMode()) {
    UnhighlightRow();
    View.SelRow = -1;
    View.TopIndex = 0;
  }
  value_ = 0;
  FillFromPath();
  // The row that keeps the folder's name on disk, else (a path typed in
  // another case) the row that shows its name re-cased.
  const std::string shown = ProperCase(left);
  for (const bool exact : {true, false}) {
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const std::string& item) {
      const ItemParts parts = SplitItem(item);
      return exact ? parts.value == left : parts.desc == shown;
    });
    if (found == items_.end()) continue;
    const auto i = found - items_.begin();
    value_ = static_cast<int32_t>(i);
    QueueEvent("CLCK" + std::to_string(i));
    break;
  }
  if (FastMode()) {
    TakeSlidePicture(false);
    View.SlidePos = 0;
    View.SlideDir = -1;
    DrawList(0);
    Sel(value_);
    CenterList();
  } else {
    RefreshLabels();
  }
  QueueEvent("SCRL");
  return true;
}

}  // namespace dw
