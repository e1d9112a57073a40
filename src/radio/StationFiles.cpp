/*
 * Keeps the radio's frequency in one small file per station name and tunes to it again later.
 * Saving and tuning both take their path from StationFilePath, so a name it refuses is neither
 * read nor written. RadioFreq is the value saved, and RadioTune receives the number read back.
 */
#include "radio/StationFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/system/AtomicFile.h"
#include "radio/Tuning.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kFolder = "FMPresets/";

}  // namespace

std::optional<std::string> StationFilePath(std::string_view name) {
  if (!paths::IsBareFileName(name)) {
    WriteDebugLog("WARNING! fmpreset: \"" + std::string(name) +
                  "\" names no station file (it is empty or holds \"/\", \"\\\", \"..\" or a control character); "
                  "nothing is read or written");
    return std::nullopt;
  }
  const std::string path = ConfigPath(kFolder) + std::string(name) + ".fm";
  // A file whose name differs only in case is the same station.
  return paths::Resolve(path).value_or(path);
}

void SaveStation(std::string_view name) {
  const std::optional<std::string> path = StationFilePath(name);
  if (!path) return;
  std::error_code made;
  // The error code keeps a failure here from throwing; the write below reports its own failure in
  // the log.
  std::filesystem::create_directories(ConfigPath(kFolder), made);
  std::string error;
  const std::string line = std::to_string(app().radio.RadioFreq) + "\r\n";
  if (!platform::WriteFileAtomic(*path, line, &error))
    WriteDebugLog("ERROR: fmpreset: " + *path + " could not be written: " + error);
}

void TuneStation(std::string_view name) {
  const std::optional<std::string> path = StationFilePath(name);
  if (!path || !paths::FileExists(*path)) return;
  const std::optional<std::vector<std::string>> lines = text::ReadLines(*path);
  if (!lines || lines->empty()) return;
  // Only the first line counts, and one that yields no number tunes nothing. Without force,
  // RadioTune leaves a frequency that is already tuned alone.
  if (const std::optional<int32_t> freq = num::ToInt32(num::LeadingNumber(lines->front())))
    RadioTune(*freq, false);
}

}  // namespace dw
