#include "navigation/FavoritesFile.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>
#include <optional>

#include "platform/system/AtomicFile.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Far beyond any list of favourites; a larger file is not one of ours.
constexpr size_t kMaxFavoritesBytes = size_t{16} << 20;

}  // namespace

std::string FavoritesFilePath() {
  const std::string path = ConfigPath("favorites.ini");
  return paths::Resolve(path).value_or(path);
}

void AppendFavorite(std::string line) {
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  line += "\r\n";
  std::string error;
  if (!platform::AppendFileAtomic(FavoritesFilePath(), line, kMaxFavoritesBytes, &error))
    WriteDebugLog("ERROR: favorites.ini not written: " + error);
}

std::optional<std::string> FavoriteRow(int64_t row) {
  if (row < 0) return std::nullopt;
  const std::string path = FavoritesFilePath();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFavoritesBytes) return std::nullopt;
  const std::optional<std::vector<std::string>> lines = text::ReadLines(path);
  if (!lines) return std::nullopt;
  for (const std::string& line : *lines) {
    if (line.find("||") == std::string::npos) continue;
    if (row-- == 0) return line;
  }
  return std::nullopt;
}

}  // namespace dw
