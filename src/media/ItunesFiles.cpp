#include "media/ItunesFiles.h"

#include <fstream>
#include <system_error>

#include "media/ItunesDatabase.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"

namespace dw {

std::optional<std::string> ItunesDBFile() {
  const ShellState& s = app().shell;
  if (s.ipoddrive.empty()) return std::nullopt;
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
  if (size > ItunesDatabase::kMaxDataBytes) {
    WriteDebugLog("WARNING! iPod database " + *file + " holds " + std::to_string(size) +
                  " bytes, more than the 512 MiB it may: it stays as it was");
    return;
  }
  std::ifstream in(*file, std::ios::binary);
  if (!in) return;
  // Read up to one byte past the limit, so a file that grows while read is
  // noticed rather than held in part.
  std::string bytes(static_cast<size_t>(size) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return;
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() > ItunesDatabase::kMaxDataBytes) {
    WriteDebugLog("WARNING! iPod database " + *file + " grew past 512 MiB while read: it stays as it was");
    return;
  }
  app().library.iPod.Load(std::move(bytes), app().shell.ipoddrive);
}

std::optional<std::filesystem::file_time_type> ItunesDBTime() {
  const auto file = ItunesDBFile();
  if (!file) return std::nullopt;
  return app().library.ModifiedTime(*file);
}

}  // namespace dw
