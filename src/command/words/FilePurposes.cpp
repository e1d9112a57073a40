#include "command/words/FilePurposes.h"

#include <optional>

#include "command/words/KeyboardCallingScreen.h"
#include "command/words/TypedFileName.h"
#include "platform/system/FileRenaming.h"
#include "playback/playlist/M3UPlaylists.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "touchlist/DiskNames.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

TouchList* CallingBrowser() {
  SkinForm* calling = CallingScreen();
  return calling && calling->ShowDL ? calling->DL : nullptr;
}

// The file the selected row stands for; nullopt for the empty list.
std::optional<std::string> SelectedFile(const TouchList& dl) {
  const std::string row = dl.GetItem(dl.Value());
  if (row.empty()) return std::nullopt;
  return RowOnDisk(dl.path(), row);
}

// The list shows its folder again, as it now is.
void Refill(TouchList& dl) {
  Step("Exec", [&] {
    dl.SetPath(std::string(dl.path()));
    dl.CenterList();
  });
}

// Another entry answering to the new name without regard to case counts as
// that name: names are matched so everywhere in the system.
bool NameTaken(const std::string& folder, const std::string& name, const std::string& file) {
  const std::optional<std::string> found = FindOnDisk(folder, name);
  return found && *found != file;
}

void Rename(const std::string& file, const std::string& folder, const std::string& name) {
  if (!NameTaken(folder, name, file)) {
    const platform::RenameOutcome done = platform::RenameNoReplace(file, paths::Join(folder, name));
    if (done != platform::RenameOutcome::TargetExists) return;
  }
  WriteDebugLog("WARNING! renamefile: a file of the new name exists already; both files are kept");
}

}  // namespace

void SavePlaylistTyped(const std::string& typed) {
  const std::string& folder = app().shell.playlistpath;
  if (typed.empty() || folder.empty() || RefuseTypedFileName("savelist", typed)) return;
  std::string file = paths::Join(paths::ToSlashes(folder), typed);
  Step("Exec", [&] { SavePlaylistM3U(file, -1); });
}

void RenameSelectedFile(const std::string& typed) {
  TouchList* dl = CallingBrowser();
  if (!dl || typed.empty() || RefuseTypedFileName("renamefile", typed)) return;
  if (const std::optional<std::string> file = SelectedFile(*dl)) {
    // A list without a folder holds whole paths: the file keeps its folder.
    const std::string folder = dl->path().empty() ? FolderOfPath(*file) : OnDiskOr(dl->path());
    if (!folder.empty()) Rename(*file, folder, typed);
  }
  Refill(*dl);
}

void DeleteSelectedFile() {
  TouchList* dl = CallingBrowser();
  if (!dl) return;
  if (const std::optional<std::string> file = SelectedFile(*dl)) platform::DeleteFileOrLink(*file);
  Refill(*dl);
}

}  // namespace dw
