// Reading the satellite channel cache and favourites files at power-on.
#include <string>

#include "radio/satellite/CappedLineReader.h"
#include "radio/satellite/FavouriteMembership.h"
#include "radio/satellite/SatelliteFiles.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// What the cache writes for a channel numbered 0: its record (this line and
// the name and category after it) is passed over as a whole, so a name that
// reads as a number never becomes a channel of its own.
constexpr std::string_view kChannelZeroLine = " 0 ";

// The existing file of that name (found without regard to case), or none.
std::optional<std::string> ExistingFile(const std::string& path) {
  const std::optional<std::string> found = paths::Resolve(path);
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

void WarnOnce(const ChannelSide& side, std::string_view file, const CappedLineReader& reader, bool& warned) {
  if (!reader.LastWasCut() || warned) return;
  warned = true;
  WriteDebugLog("WARNING! " + std::string(side.LoadInName) + ": " + std::string(file) + " line " +
                std::to_string(reader.LineNumber()) + " is longer than " + std::to_string(kSatelliteLineCap) +
                " bytes; only its start is read");
}

void LoadFavourites(const ChannelSide& side) {
  std::vector<std::string>& favs = SideFavs(side);
  favs = {"0"};
  bool& seen = app().radio.*side.FavListsSeen;
  seen = false;
  const std::optional<std::string> path = ExistingFile(ConfigPath(side.FavsFile));
  if (!path) return;
  CappedLineReader reader(*path);
  bool warned = false;
  if (std::optional<std::string> first = reader.Next()) {
    favs[0] = std::move(*first);
    WarnOnce(side, side.FavsFile, reader, warned);
  }
  while (std::optional<std::string> line = reader.Next()) {
    WarnOnce(side, side.FavsFile, reader, warned);
    if (favs.size() > kSatelliteFileEntryCap) {
      WriteDebugLog("WARNING! " + std::string(side.LoadInName) + ": " + std::string(side.FavsFile) +
                    " holds more than " + std::to_string(kSatelliteFileEntryCap) +
                    " favourites lists; the rest is not read");
      break;
    }
    favs.push_back(SortedFavouriteLine(*line));
  }
  seen = favs.size() > 1;
}

// Line 1: the last channel. Nothing (an empty file or line) reads 0; a text
// that is no number, or one beyond 16 bits, leaves the 1 it starts with.
int32_t LastChannelFrom(const std::optional<std::string>& line) {
  const std::string_view trimmed = line ? text::TrimSpaces(*line) : std::string_view();
  if (trimmed.empty()) return 0;
  const std::optional<double> value = num::StrictNumber(trimmed);
  if (!value) return 1;
  return num::ToInt16(*value).value_or(1);
}

void LoadLineup(const ChannelSide& side, CappedLineReader& reader, bool& warned) {
  std::vector<ChannelInfo>& table = SideChannels(side);
  while (std::optional<std::string> line = reader.Next()) {
    WarnOnce(side, side.CacheFile, reader, warned);
    if (*line == kChannelZeroLine) {
      reader.Next();
      reader.Next();
      continue;
    }
    // 0 (an empty line, a name where a number belongs) or a number beyond
    // 16 bits: passed over, so a damaged cache realigns on the next number.
    const std::optional<int16_t> number = num::ToInt16(num::LeadingNumber(*line));
    if (!number || *number == 0) continue;
    if (table.size() > kSatelliteFileEntryCap) {
      WriteDebugLog("WARNING! " + std::string(side.LoadInName) + ": " + std::string(side.CacheFile) +
                    " holds more than " + std::to_string(kSatelliteFileEntryCap) + " channels; the rest is not read");
      break;
    }
    ChannelInfo entry;
    entry.Number = *number;
    if (std::optional<std::string> name = reader.Next()) {
      WarnOnce(side, side.CacheFile, reader, warned);
      entry.Name = std::move(*name);
      if (std::optional<std::string> category = reader.Next()) {
        WarnOnce(side, side.CacheFile, reader, warned);
        entry.Category = std::move(*category);
      }
    }
    table.push_back(std::move(entry));
  }
  SideDebugLog(side, std::string(side.LoadInName) + ": " + std::string(side.CacheLogName) + ", Cache Loaded, " +
                         std::string(side.StationsName) + "=" + std::to_string(table.size() - 1));
}

void LoadCache(const ChannelSide& side) {
  RadioState& r = app().radio;
  int32_t& last = r.*side.LastChannel;
  last = 1;
  SideChannels(side) = {ChannelInfo{}};
  const std::string load(side.LoadInName), logName(side.CacheLogName);
  const std::optional<std::string> path = ExistingFile(CachePath(side.CacheFile));
  if (!path) {
    SideDebugLog(side, load + ": no " + logName + " file found, will try to create one on exit");
    return;
  }
  CappedLineReader reader(*path);
  if (!reader.IsOpen()) {
    WriteDebugLog("ERROR: " + load + ": " + *path + " cannot be read");
    return;
  }
  bool warned = false;
  const std::optional<std::string> first = reader.Next();
  WarnOnce(side, side.CacheFile, reader, warned);
  last = LastChannelFrom(first);
  const std::string lastName(side.LastChannelName);
  if (last == 0) {
    last = 1;
    SideDebugLog(side, load + ": Warning-> " + lastName + " lost, set " + lastName + " = 1");
  }
  SideDebugLog(side, load + ": " + logName + ", " + lastName + "=" + std::to_string(last));
  if (app().shell.*side.UseCache) LoadLineup(side, reader, warned);
}

}  // namespace

void LoadSatelliteFiles(const ChannelSide& side) {
  LoadFavourites(side);
  LoadCache(side);
  SideDebugLog(side, std::string(side.LoadInName) + ": Completed");
}

}  // namespace dw
