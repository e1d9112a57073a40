// Saving, loading and sorting the rows of any list.
#include <stdexcept>

#include "platform/system/AtomicFile.h"

#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "touchlist/ListFile.h"
#include "touchlist/ListLines.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// A list file named by a command: "\" and drive letters mapped, an existing
// file found in any letter case.
std::string ListFilePath(const std::string& fname) {
  const std::string mapped = paths::MapDrive(fname, app().shell.drivemap);
  return paths::Resolve(mapped).value_or(mapped);
}

// Replaced whole, so that a failed write never leaves a half list behind.
void ReplaceFile(const std::string& path, const std::string& bytes) {
  std::string why;
  if (!platform::WriteFileAtomic(path, bytes, &why)) throw std::runtime_error("SaveList: cannot write " + path + ": " + why);
}

}  // namespace

void TouchList::SaveList(const std::string& fname) { ReplaceFile(ListFilePath(fname), ListFileText(items_, value_)); }

void TouchList::LoadList(const std::string& fname, bool plain) {
  const std::string file = ListFilePath(fname);
  if (!paths::FileExists(file)) {
    if (paths::FolderExists(file)) throw std::runtime_error("LoadList: not a file: " + file);
    return;
  }
  auto lines = ReadListLines(file);
  if (!lines) throw std::runtime_error("LoadList: cannot read " + file);
  const ListFileContent content = ParseListFile(*lines, plain);
  if (!lines->empty()) items_ = content.items.empty() ? std::vector<std::string>{""} : content.items;
  if (FastMode() && View.LaidOut) DrawList(0);
  SetValue(content.index);
  ListChanged = true;
}

void TouchList::SortList(int32_t start) {
  if (Max() > start && Max() >= 1) QuickSortStrings(items_, start, Max());
  ListChanged = true;
  PageCaption();
}

}  // namespace dw
