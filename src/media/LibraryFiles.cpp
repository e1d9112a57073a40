#include "media/LibraryFiles.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "media/LibraryDatabase.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"

namespace dw {
namespace {

constexpr std::string_view kLibraryFolder = "plugins/ml";

// A whole file's bytes, at most one past the library's limit (a file that
// grows while read stops there); nullopt when it cannot be read.
std::optional<std::string> ReadLibraryBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  in.seekg(0);
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(size), LibraryDatabase::kMaxDataBytes + 1)), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace

LibraryState::LibraryState() {
  ModifiedTime = [](const std::string& path) -> std::optional<std::filesystem::file_time_type> {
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
  if (!ec && size > LibraryDatabase::kMaxDataBytes) {
    WriteDebugLog("WARNING! media library " + *dat + " holds " + std::to_string(size) +
                  " bytes, more than the 512 MiB it may: the library stays as it was");
    return;
  }
  auto bytes = ReadLibraryBytes(*dat);
  if (!bytes) return;
  if (bytes->size() > LibraryDatabase::kMaxDataBytes) {
    WriteDebugLog("WARNING! media library " + *dat + " grew past 512 MiB while read: the library stays as it was");
    return;
  }
  std::optional<std::string> idx;
  if (const auto idxFile = LibraryFile("Main.idx")) idx = ReadLibraryBytes(*idxFile);
  app().library.NDE.Load(std::move(*bytes), idx);
}

std::optional<std::filesystem::file_time_type> LibraryIndexTime() {
  const auto idx = LibraryFile("Main.idx");
  if (!idx) return std::nullopt;
  return app().library.ModifiedTime(*idx);
}

}  // namespace dw
