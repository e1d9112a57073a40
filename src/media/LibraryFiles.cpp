/*
 * Finds the player's library files on disk and loads them into the one library database the whole
 * program shares. Loading reads main.dat first and returns before touching the shared database
 * when that fails, while main.idx is passed on only when it could be read. Paths are worked out
 * anew on each call, so no file location is kept here.
 */
#include "media/LibraryFiles.h"

#include <algorithm>
#include <system_error>

#include "media/LibraryDatabase.h"
#include "platform/system/RegularFile.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"

namespace dw {
namespace {

constexpr std::string_view kLibraryFolder = "plugins/ml";

// A whole file's bytes, refused (one WARNING) when it is no ordinary file
// or holds more than the library's limit, also by growing while read.
bool ReadLibraryBytes(const std::string& path, platform::RegularFileBytes& read) {
  read = platform::ReadRegularFileBytes(path, LibraryDatabase::kMaxDataBytes);
  if (read.outcome == platform::RegularFileRead::Outcome::Read) return true;
  if (read.outcome == platform::RegularFileRead::Outcome::Refused)
    WriteDebugLog("WARNING! media library " + path +
                  " is no ordinary file of at most 512 MiB that can be read: the library stays as it was");
  // Any outcome besides these two fails without a log line.
  return false;
}

}  // namespace

LibraryState::LibraryState() {
  ModifiedTime = [](const std::string& path) -> std::optional<std::filesystem::file_time_type> {
    // With an error code the call reports a missing file as nullopt instead of throwing.
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return time;
  };
}

std::optional<std::string> LibraryFile(std::string_view name) {
  const ShellState& s = app().shell;
  if (s.winamppath.empty()) return std::nullopt;
  const std::string folder = paths::MapDrive(s.winamppath, s.drivemap);
  const auto found = paths::Resolve(paths::Join(paths::Join(folder, kLibraryFolder), name));
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

void LoadLibraryDB() {
  const auto dat = LibraryFile("Main.dat");
  if (!dat) return;
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(*dat, ec);
  // On failure file_size returns the largest number there is, so ec has to be tested before the
  // size. A failed query is not fatal: the read below decides.
  if (!ec && size > LibraryDatabase::kMaxDataBytes) {
    WriteDebugLog("WARNING! media library " + *dat + " holds " + std::to_string(size) +
                  " bytes, more than the 512 MiB it may: the library stays as it was");
    return;
  }
  // main.dat is read straight into the memory the library keeps.
  platform::RegularFileBytes bytes;
  if (!ReadLibraryBytes(*dat, bytes)) return;
  std::optional<std::string_view> idx;
  const auto idxFile = LibraryFile("Main.idx");
  platform::RegularFileBytes idxBytes;
  // idx only points into idxBytes, which is therefore declared outside this condition and outlives
  // the Load call.
  if (idxFile && ReadLibraryBytes(*idxFile, idxBytes)) idx.emplace(idxBytes.bytes.get(), idxBytes.size);
  LibraryDatabase& library = app().library.NDE;
  library.Load(std::move(bytes.bytes), bytes.size, idx);
  // Read as far as it goes; the log says why rows may lack their titles.
  if (const auto& damage = library.LoadDamage())
    WriteDebugLog("WARNING! media library " + (damage->inIndex && idxFile ? *idxFile : *dat) + " " + damage->what +
                  "; it is read as far as it goes");
}

std::optional<std::filesystem::file_time_type> LibraryIndexTime() {
  const auto idx = LibraryFile("Main.idx");
  if (!idx) return std::nullopt;
  // Goes through the replaceable function, so a test can make the time unreadable.
  return app().library.ModifiedTime(*idx);
}

}  // namespace dw
