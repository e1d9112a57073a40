/*
 * Keeps the play list's name and titles in a small text file stamped with the modification time of
 * the player's list file, and takes them back only while that stamp still matches. Saving and
 * applying build the stamp through the same function, so the check is a plain comparison of the
 * first line. Titles go to entries by position alone, so PlaylistTitles must already have its
 * entries when the cache is applied.
 */
#include "playback/TagCache.h"

#include <ctime>
#include <cstdio>

#include "platform/system/AtomicFile.h"
#include "platform/system/FileTime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

std::string TagCacheFile() { return CachePath("tagcache.ini"); }

// A value never splits its line.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

std::string TagCacheTimeText(int64_t nanoseconds) {
  int64_t seconds = nanoseconds / 1'000'000'000;
  int64_t rest = nanoseconds % 1'000'000'000;
  // Division rounds toward zero, so a time before 1970 leaves a negative remainder; borrowing a
  // second mends it: -1 becomes second -1 and .999999999.
  if (rest < 0) {
    rest += 1'000'000'000;
    --seconds;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  char text[64];
  if (!::gmtime_r(&t, &utc) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc) == 0)
    return std::to_string(nanoseconds);
  char fraction[16];
  std::snprintf(fraction, sizeof fraction, ".%09lld", static_cast<long long>(rest));
  return std::string(text) + fraction;
}

std::optional<std::string> PlaylistFileTimeText() {
  const auto file = paths::Resolve(WinampPlaylistPath());
  if (!file) return std::nullopt;
  const auto ns = platform::ModificationTimeNs(*file);
  if (!ns) return std::nullopt;
  return TagCacheTimeText(*ns);
}

void SaveTagCache() {
  const PlayerState& p = app().player;
  // Without a list file the first line stays empty, which equals no later time text, so that cache
  // is not applied.
  std::string out = PlaylistFileTimeText().value_or("") + "\r\n" + OneLine(p.PlaylistName) + "\r\n";
  for (const std::string& title : p.PlaylistTitles) out += OneLine(title) + "\r\n";
  std::string error;
  if (!platform::WriteFileAtomic(TagCacheFile(), out, &error))
    WriteDebugLog("ERROR: SaveTagCache: cannot write " + TagCacheFile() + ": " + error);
}

void ApplyTagCache() {
  const auto file = paths::Resolve(TagCacheFile());
  if (!file || !paths::FileExists(*file)) return;
  const auto now = PlaylistFileTimeText();
  if (!now) return;
  const auto lines = text::ReadLines(*file);
  if (!lines || lines->empty() || (*lines)[0] != *now) return;
  PlayerState& p = app().player;
  if (lines->size() > 1) p.PlaylistName = (*lines)[1];
  // Surplus lines are ignored, and entries past the last line keep their titles.
  for (size_t i = 2; i < lines->size() && i - 2 < p.PlaylistTitles.size(); ++i) p.PlaylistTitles[i - 2] = (*lines)[i];
}

}  // namespace dw
