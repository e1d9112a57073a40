/*
 * Moves the picture viewer's browser list one picture on or back, wrapping within the rows after
 * the folders. The row arithmetic is kept in two functions that touch no screen; StepPicture feeds
 * them the list's state and sets the result.
 */
#include "command/words/PictureViewerWords.h"

#include <optional>

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// dirCount is also the first picture's row: 3 folders with max 2 leave no picture.
bool HasPictureRows(int32_t dirCount, int32_t max) { return dirCount >= 0 && dirCount <= max; }

// The loaded picture viewer's browser list; none when the viewer is not
// loaded, is the main menu's slot or shows no browser list.
TouchList* PictureViewerList() {
  const int slot = FindScreen("picviewer.skin");
  if (slot <= 0) return nullptr;
  SkinForm* viewer = app().screen.Screens[static_cast<size_t>(slot)].Get();
  if (!viewer || !viewer->ShowDL) return nullptr;
  return viewer->DL;
}

template <std::optional<int32_t> (*Step)(int32_t, int32_t, int32_t)>
StageResult StepPicture(std::string&, ScreenHandle, bool&) {
  TouchList* list = PictureViewerList();
  if (!list) return StageResult::Done;
  if (const std::optional<int32_t> row = Step(list->Value(), list->DirCount, list->Max())) list->SetValue(*row);
  return StageResult::Done;
}

}  // namespace

std::optional<int32_t> NextPictureRow(int32_t value, int32_t dirCount, int32_t max) {
  if (!HasPictureRows(dirCount, max)) return std::nullopt;
  // With dirCount 2 and max 5, row 5 and folder row 0 both go to 2, and 3 goes to 4.
  if (value >= max || value < dirCount) return dirCount;
  return value + 1;
}

std::optional<int32_t> PrevPictureRow(int32_t value, int32_t dirCount, int32_t max) {
  if (!HasPictureRows(dirCount, max)) return std::nullopt;
  // With the same numbers, row 2 wraps to 5.
  if (value - 1 < dirCount) return max;
  return value - 1;
}

void RegisterPictureViewerWords(WordTable& ownWords) {
  ownWords.Add("nextpic", StepPicture<NextPictureRow>);
  ownWords.Add("prevpic", StepPicture<PrevPictureRow>);
}

}  // namespace dw
