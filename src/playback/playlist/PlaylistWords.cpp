/*
 * Turns play list commands into calls on the editing, file and skip functions, through two tables.
 * Handlers in the first ignore the command text, work on the screen or the whole list and answer
 * Done. Those in the second split Cmd, take their arguments from field 1 on and answer None, even
 * when a needed field is missing and nothing was done. The word add1 stands in both: alone it adds
 * the browser's selected row, with fields a named file.
 */
#include "playback/playlist/PlaylistWords.h"

#include <optional>
#include <string>
#include <vector>

#include "command/CommandFields.h"
#include "playback/playlist/PlaylistEditing.h"
#include "playback/playlist/PlaylistFiles.h"
#include "playback/SkipToLetter.h"
#include "screen/SkinForm.h"

namespace dw {
namespace {

// A field that is there and not empty.
std::optional<std::string> Field(const std::vector<std::string>& f, size_t i) {
  // An empty field counts as missing, so an empty title in add1 is looked up instead, and an empty
  // name in loadlist gives way to the file's name.
  if (i < f.size() && !f[i].empty()) return f[i];
  return std::nullopt;
}

StageResult Add1Word(std::string&, ScreenHandle Screen, bool&) {
  if (SkinForm* s = Screen.Get()) AddBrowserRow(*s);
  return StageResult::Done;
}

StageResult Minus1Word(std::string&, ScreenHandle Screen, bool&) {
  if (SkinForm* s = Screen.Get()) RemoveSelectedEntry(*s);
  return StageResult::Done;
}

StageResult ClearListWord(std::string&, ScreenHandle Screen, bool&) {
  // Unlike the two words above, this runs without a screen too: the player and the copy are
  // emptied, and only the redraw is skipped.
  ClearPlaylistWord(Screen.Get());
  return StageResult::Done;
}

// The flag is a template argument so that both words get a plain function with the signature the
// table's other handlers have.
template <bool FromFile>
StageResult ReloadListWord(std::string&, ScreenHandle Screen, bool&) {
  ReloadPlaylist(Screen.Get(), FromFile);
  return StageResult::Done;
}

StageResult Add1Command(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (const auto path = Field(f, 1)) AddFileToPlaylist(Screen.Get(), *path, Field(f, 2));
  return StageResult::None;
}

StageResult LoadListCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  const std::vector<std::string> f = SplitFields(Cmd);
  // Repeat serves as the append flag: when true, a music list is added behind the present entries
  // instead of replacing them.
  if (const auto file = Field(f, 1)) LoadListFile(Screen.Get(), *file, Field(f, 2), Repeat);
  return StageResult::None;
}

StageResult SaveListCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (const auto file = Field(f, 1)) SavePlaylistAs(*file);
  return StageResult::None;
}

StageResult AddToListCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  // The result is dropped, so the answer is the same whether or not an entry was added.
  if (const auto file = Field(f, 1)) AddEntryToListFile(Screen.Get(), *file);
  return StageResult::None;
}

// Field is not used here because it would treat an empty format as missing; only a command without
// field 1 leaves the format alone.
StageResult PlFormatCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  // The format is taken exactly as written, blanks and all.
  if (f.size() >= 2) SetPlaylistFormat(Screen.Get(), f[1]);
  return StageResult::None;
}

template <bool ByDesc>
StageResult SkipToCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  SkinForm* s = Screen.Get();
  // An empty field 1 is still passed on; only a missing field or screen stops the skip.
  if (s && f.size() >= 2) SkipToLetter(*s, f[1], ByDesc);
  return StageResult::None;
}

}  // namespace

void RegisterPlaylistWords(WordTable& words) {
  words.Add("add1", Add1Word);
  words.Add("minus1", Minus1Word);
  words.Add("clearlist", ClearListWord);
  words.Add("reloadlist", ReloadListWord<false>);
  words.Add("reloadlistex", ReloadListWord<true>);
}

void RegisterPlaylistArgsWords(WordTable& verbs) {
  verbs.Add("add1", Add1Command);
  verbs.Add("loadlist", LoadListCommand);
  verbs.Add("savelist", SaveListCommand);
  verbs.Add("addtolist", AddToListCommand);
  verbs.Add("plformat", PlFormatCommand);
  verbs.Add("skipto", SkipToCommand<false>);
  verbs.Add("skiptodesc", SkipToCommand<true>);
}

}  // namespace dw
