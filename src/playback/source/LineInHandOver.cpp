/*
 * Swaps the player's list for one line-input item and later brings the list back. What links the
 * two calls is on disk: the play list file and its copy with ".linein" added to the name. The
 * hand-back therefore relies on a hand-over having run first.
 */
#include "playback/source/LineInHandOver.h"

#include <cstdio>

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "platform/system/AtomicFile.h"
#include "playback/player/PlayerCalls.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kStep = "LineIn";

// Gives false when the source cannot be read, which is not logged here, or when the write fails,
// which is.
bool CopyFile(const std::string& from, const std::string& to) {
  const std::optional<std::string> bytes = text::ReadBytes(from);
  if (!bytes) return false;
  std::string error;
  if (platform::WriteFileAtomic(to, *bytes, &error)) return true;
  WriteDebugLog("WARNING! cannot write " + to + ": " + error);
  return false;
}

}  // namespace

std::string LineInSavedListPath() { return WinampPlaylistPath() + ".linein"; }

void HandPlayerToLineIn(const std::string& item) {
  const std::string list = WinampPlaylistPath();
  // Saving comes before clearing: the copy is made from the file, so the file must hold the list
  // first.
  WithPlayer([&](PlayerAdapter& p) { p.SavePlaylist(list); }, kStep);
  CopyFile(list, LineInSavedListPath());
  WithPlayer([](PlayerAdapter& p) { p.StopTrack(); }, kStep);
  WithPlayer([](PlayerAdapter& p) { p.ClearPlaylist(); }, kStep);
  WithPlayer([&](PlayerAdapter& p) { p.AddItem(item); }, kStep);
  WithPlayer([](PlayerAdapter& p) { p.Play(); }, kStep);
}

void HandPlayerBackFromLineIn() {
  const std::string list = WinampPlaylistPath();
  WithPlayer([](PlayerAdapter& p) { p.StopTrack(); }, kStep);
  WithPlayer([](PlayerAdapter& p) { p.ClearPlaylist(); }, kStep);
  const std::string saved = LineInSavedListPath();
  // Only the bytes set aside go back: the copy is removed once it is in place.
  if (CopyFile(saved, list)) std::remove(saved.c_str());
  // Runs even when no copy went back; the play list file is then loaded as it stands.
  WithPlayer([&](PlayerAdapter& p) { p.AddItem(list); }, kStep);
  if (app().runtime) app().runtime->Loop().DoEvents();
  const std::string line = ReadFileLine(CachePath("resume.ini"), 1);
  // A line that yields no 32-bit number selects position 0.
  const std::optional<int32_t> position = num::ToInt32(num::LeadingNumber(line));
  WithPlayer([&](PlayerAdapter& p) { p.SetPlaylistPos(position.value_or(0)); }, kStep);
}

}  // namespace dw
