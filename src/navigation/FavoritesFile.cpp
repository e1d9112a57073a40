#include "navigation/FavoritesFile.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "platform/system/AtomicFile.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"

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

}  // namespace dw
