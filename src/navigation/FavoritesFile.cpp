#include "navigation/FavoritesFile.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>
#include <optional>

#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Far beyond any list of favourites; a larger file is not one of ours.
constexpr size_t kMaxFavoritesBytes = size_t{16} << 20;

// True when the file's last byte is not a line feed: an editor may leave
// the last line without its end. False for an empty or missing file.
bool EndsInsideALine(const std::string& path) {
  const platform::RegularFile file(path);
  if (file.Size() == 0) return false;
  const std::string last = file.ReadAt(file.Size() - 1, 1);
  return last.size() == 1 && last != "\n";
}

}  // namespace

std::string FavoritesFilePath() {
  const std::string path = ConfigPath("favorites.ini");
  return paths::Resolve(path).value_or(path);
}

void AppendFavorite(std::string line) {
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  line += "\r\n";
  // Glued to an unended last line, the new place would be lost in it and
  // that place's fields spoiled.
  const std::string path = FavoritesFilePath();
  if (EndsInsideALine(path)) line.insert(0, "\r\n");
  std::string error;
  if (!platform::AppendFileAtomic(path, line, kMaxFavoritesBytes, &error))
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
