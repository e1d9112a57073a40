#include "playback/tv/TvLists.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr const char* kChannelFileName = "channels.ini";
// A channel number is a handful of digits: a first line longer than this is
// no channel, and a huge file is never read whole.
constexpr std::size_t kMostChannelLineBytes = 64;

// The ordinary file at path (found without regard to case), or none.
std::optional<std::string> ExistingTvFile(const std::string& path) {
  std::optional<std::string> found = paths::Resolve(path);
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

void RemoveTvFile(const std::string& path) {
  if (std::remove(path.c_str()) != 0 && errno != ENOENT)
    WriteDebugLog("ERROR: TV: cannot remove " + path + ": " + std::strerror(errno));
}

// Moves from over to in one step. Across file systems the bytes go through
// the atomic writer first and from is removed only once they are in place,
// so to is at every moment either its old content or from's.
bool MoveTvFileOver(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) {
    WriteDebugLog("ERROR: TV: cannot move " + from + " to " + to + ": " + std::strerror(errno));
    return false;
  }
  const std::optional<std::string> bytes = text::ReadBytes(from);
  std::string error = "cannot be read";
  if (!bytes || !platform::WriteFileAtomic(to, *bytes, &error)) {
    WriteDebugLog("ERROR: TV: cannot copy " + from + " to " + to + ": " + error);
    return false;
  }
  RemoveTvFile(from);
  return true;
}

// The first line of the file, at most kMostChannelLineBytes + 1 bytes read.
std::optional<std::string> FirstChannelLine(const std::string& path) {
  const platform::RegularFile file(path);
  if (!file.IsOpen()) return std::nullopt;
  std::string line = file.ReadAt(0, kMostChannelLineBytes + 1);
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  return line;
}

// A sign or none, then a digit (blanks before it skipped).
bool StartsWithChannelNumber(std::string_view line) {
  line = text::TrimSpaces(line);
  if (!line.empty() && (line.front() == '-' || line.front() == '+')) line.remove_prefix(1);
  return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

}  // namespace

std::string ParkedMusicListPath() { return CachePath("music.m3u"); }

std::string ChannelFilePath() {
  const std::string& folder = app().shell.tvpresets;
  if (folder.empty()) return {};
  const std::string path = paths::ToSlashes(folder) + "/" + kChannelFileName;
  return ExistingTvFile(path).value_or(path);
}

void ParkMusicList() {
  const std::string parked = ParkedMusicListPath();
  if (const auto earlier = ExistingTvFile(parked)) {
    WriteDebugLog("WARNING! TV: " + *earlier +
                  " is a music list an earlier TV use did not give back; it is kept and the play list file is not "
                  "parked over it");
    return;
  }
  const auto list = ExistingTvFile(WinampPlaylistPath());
  if (!list) return;
  MoveTvFileOver(*list, parked);
}

void RestoreMusicList() {
  const std::string list = WinampPlaylistPath();
  if (const auto parked = ExistingTvFile(ParkedMusicListPath())) {
    MoveTvFileOver(*parked, ExistingTvFile(list).value_or(list));
    return;
  }
  // Nothing to give back: the TV channels do not stay as the music list.
  if (const auto tvList = ExistingTvFile(list)) RemoveTvFile(*tvList);
}

int32_t ReadChannel() {
  const std::string path = ChannelFilePath();
  if (path.empty()) return 0;
  const auto file = ExistingTvFile(path);
  if (!file) return 0;
  const std::optional<std::string> line = FirstChannelLine(*file);
  if (!line || text::TrimSpaces(*line).empty()) return 0;
  if (line->size() > kMostChannelLineBytes) {
    WriteDebugLog("WARNING! TV: line 1 of " + *file + " is too long for a channel number; starting at channel 0");
    return 0;
  }
  const std::optional<int32_t> channel =
      StartsWithChannelNumber(*line) ? num::ToInt32(num::LeadingNumber(*line)) : std::nullopt;
  if (!channel) {
    WriteDebugLog("WARNING! TV: line 1 of " + *file + " (" + *line + ") is no channel number; starting at channel 0");
    return 0;
  }
  return *channel;
}

void WriteChannel(int32_t channel) {
  const std::string path = ChannelFilePath();
  if (path.empty()) {
    WriteDebugLog("WARNING! TV: no tvpresets folder is set; the channel is not kept");
    return;
  }
  std::string error;
  if (!platform::WriteFileAtomic(path, std::to_string(channel) + "\r\n", &error))
    WriteDebugLog("ERROR: TV: cannot write " + path + ": " + error);
}

}  // namespace dw
