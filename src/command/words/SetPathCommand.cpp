/*
 * Points the issuing screen's browser list at the folder in field 1, then passes the list's
 * content to SF[1] as CUSTOMDL. Nothing changes unless the list is shown and the folder exists.
 */
#include "command/words/SetPathCommand.h"

#include "command/CommandFields.h"
#include "draw/Flash.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Paths.h"
#include "touchlist/TouchList.h"

namespace dw {

StageResult SetPathCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  SkinForm* screen = Screen.Get();
  if (f.size() < 2 || !screen || !screen->ShowDL || !screen->DL) return StageResult::None;
  std::string folder = paths::MapDrive(f[1], app().shell.drivemap);
  if (!folder.ends_with('/')) folder += '/';
  // The resolved path is used from here on, since its letter case may differ from the one typed.
  const std::optional<std::string> found = paths::Resolve(folder);
  if (!found || !paths::FolderExists(*found)) return StageResult::None;
  TouchList& list = *screen->DL;
  list.SetPath(*found);
  list.CenterList();
  if (screen->SF.size() > 1 && screen->SF[1]) screen->SF[1]->SetVar("CUSTOMDL", list.GetList());
  list.ListChanged = false;
  return StageResult::None;
}

}  // namespace dw
