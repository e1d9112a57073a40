// Writing the satellite channel cache and favourites files at power-off.
#include <algorithm>
#include <string>

#include "platform/system/AtomicFile.h"
#include "radio/satellite/SatelliteFiles.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"

namespace dw {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// One line of the file: a line end inside would make it two.
std::string OneFileLine(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

// A number as the cache prints it: a blank (or "-"), the digits, a blank.
std::string PrintedNumber(int32_t n) { return (n < 0 ? "" : " ") + std::to_string(n) + " "; }

// The file already there under that name in any case, else the name.
std::string TargetFile(const std::string& path) { return paths::Resolve(path).value_or(path); }

void WriteWhole(const ChannelSide& side, std::string_view file, const std::string& path, const std::string& bytes) {
  std::string error;
  if (platform::WriteFileAtomic(TargetFile(path), bytes, &error)) return;
  WriteDebugLog("ERROR: " + std::string(side.SaveOutName) + ": " + std::string(file) + " was not written (" +
                error + "); the old file is kept");
}

// With lists, every line; with none left after lists stood there this power
// cycle, line 1 alone, so that deleted lists stay deleted; a file that held
// none and got none is not touched.
void SaveFavourites(const ChannelSide& side) {
  const std::vector<std::string>& favs = SideFavs(side);
  bool& seen = app().radio.*side.FavListsSeen;
  if (favs.size() > 1) seen = true;
  if (!seen) return;
  std::string bytes = OneFileLine(favs.empty() ? std::string_view("0") : std::string_view(favs[0]));
  bytes += kCrLf;
  for (size_t i = 1; i < favs.size(); ++i) {
    bytes += OneFileLine(favs[i]);
    bytes += kCrLf;
  }
  WriteWhole(side, side.FavsFile, ConfigPath(side.FavsFile), bytes);
}

void SaveCache(const ChannelSide& side) {
  const RadioState& r = app().radio;
  const int32_t tuned = r.*side.CurrentTunedChannel;
  const std::string save(side.SaveOutName), logName(side.CacheLogName);
  std::string bytes;
  if (tuned != 0) {
    bytes = std::to_string(tuned);
    SideDebugLog(side, save + ": " + logName + ", " + std::string(side.TunedName) + "=" + std::to_string(tuned));
  } else {
    const int32_t last = r.*side.LastChannel;
    bytes = std::to_string(last);
    SideDebugLog(side, save + ": " + logName + ", " + std::string(side.LastChannelName) + "=" + std::to_string(last));
  }
  bytes += kCrLf;
  const std::vector<ChannelInfo>& table = SideChannels(side);
  for (size_t i = 1; i < table.size(); ++i) {
    bytes += PrintedNumber(table[i].Number);
    bytes += kCrLf;
    bytes += OneFileLine(table[i].Name);
    bytes += kCrLf;
    bytes += OneFileLine(table[i].Category);
    bytes += kCrLf;
  }
  WriteWhole(side, side.CacheFile, CachePath(side.CacheFile), bytes);
  SideDebugLog(side, save + ": End Sub");
}

}  // namespace

void SaveSatelliteFiles(const ChannelSide& side) {
  SaveFavourites(side);
  SaveCache(side);
}

}  // namespace dw
