/*
 * Finds the iPod database from the shell's drive setting and loads it into the library's shared
 * reader. Loading and the time query each look the path up afresh, so a changed drive or mapping
 * counts from the next call. Bytes reach the reader only after the size check and the bounded read
 * succeed, so an early return leaves the earlier contents in place.
 */
#include "media/ItunesFiles.h"

#include <system_error>

#include "media/ItunesDatabase.h"
#include "platform/system/RegularFile.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"

namespace dw {

std::optional<std::string> ItunesDBFile() {
  const ShellState& s = app().shell;
  if (s.ipoddrive.empty()) return std::nullopt;
  // With `ipoddrive` "E" the path is "E:\iPod_Control\iTunes\iTunesDB" before mapping; Resolve
  // then works on the mapped form.
  const std::string mapped = paths::MapDrive(s.ipoddrive + ":\\iPod_Control\\iTunes\\iTunesDB", s.drivemap);
  const auto found = paths::Resolve(mapped);
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

void LoadItunesDB() {
  const auto file = ItunesDBFile();
  if (!file) return;
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(*file, ec);
  if (ec) return;
  // Checked before reading, so that the log can give the actual size.
  if (size > ItunesDatabase::kMaxDataBytes) {
    WriteDebugLog("WARNING! iPod database " + *file + " holds " + std::to_string(size) +
                  " bytes, more than the 512 MiB it may: it stays as it was");
    return;
  }
  // A file that grows past the limit while read is refused, never held in
  // part.
  platform::RegularFileRead read = platform::ReadRegularFile(*file, ItunesDatabase::kMaxDataBytes);
  if (read.outcome != platform::RegularFileRead::Outcome::Read) {
    // Only a refusal is logged; other failed outcomes return silently.
    if (read.outcome == platform::RegularFileRead::Outcome::Refused)
      WriteDebugLog("WARNING! iPod database " + *file +
                    " is no ordinary file of at most 512 MiB that can be read: it stays as it was");
    return;
  }
  ItunesDatabase& ipod = app().library.iPod;
  ipod.Load(std::move(read.bytes), app().shell.ipoddrive);
  // Read as far as it goes; the log says why rows may lack their titles.
  if (const auto& damage = ipod.LoadDamage())
    WriteDebugLog("WARNING! iPod database " + *file + " " + *damage + "; it is read as far as it goes");
}

std::optional<std::filesystem::file_time_type> ItunesDBTime() {
  const auto file = ItunesDBFile();
  if (!file) return std::nullopt;
  return app().library.ModifiedTime(*file);
}

}  // namespace dw
