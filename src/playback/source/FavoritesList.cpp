#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "command/CommandState.h"
#include "command/words/ItemCommandArgs.h"
#include "navigation/FavoritesFile.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"
#include "playback/source/SourceScreens.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// Far beyond any list of favourites; a larger file is not one of ours.
constexpr size_t kMaxFavoritesListBytes = size_t{16} << 20;
constexpr std::string_view kFavoriteFieldSeparator = "||";

TouchList* FavoritesBrowserList() {
  SkinForm* screen = CurrentScreen();
  return screen && screen->ShowDL ? screen->DL : nullptr;
}

// The file's lines, each with its own line end, so a rewrite keeps every
// other line byte for byte. Empty when the file is missing or unreadable
// (an unreadable one is logged).
std::vector<std::string> FavoritesFileLines(const std::string& file) {
  const platform::RegularFileRead read = platform::ReadRegularFile(file, kMaxFavoritesListBytes);
  std::vector<std::string> lines;
  if (read.outcome != platform::RegularFileRead::Outcome::Read) {
    if (read.outcome != platform::RegularFileRead::Outcome::Missing)
      WriteDebugLog("ERROR: favorites.ini not read: " + file);
    return lines;
  }
  const std::string& bytes = read.bytes;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find('\n', start);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, next - start));
    start = next;
  }
  return lines;
}

bool IsFavoriteRow(const std::string& line) { return line.find(kFavoriteFieldSeparator) != std::string::npos; }

}  // namespace

void LoadFavorites() {
  TouchList* dl = FavoritesBrowserList();
  if (!dl) return;
  const std::vector<std::string> lines = FavoritesFileLines(FavoritesFilePath());
  dl->Clear();
  for (const std::string& line : lines)
    if (IsFavoriteRow(line)) dl->AddItem(line.substr(0, line.find(kFavoriteFieldSeparator)));
  dl->CenterList();
}

void DeleteFavorite(int32_t row) {
  if (!FavoritesBrowserList()) return;
  const std::string file = FavoritesFilePath();
  std::vector<std::string> lines = FavoritesFileLines(file);
  // row counts the favourites as the list shows them: a blank or foreign
  // line between them is no row and must not shift which one goes.
  int32_t seen = -1;
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (!IsFavoriteRow(*it) || ++seen != row) continue;
    lines.erase(it);
    std::string bytes;
    for (const std::string& line : lines) bytes += line;
    std::string error;
    if (!platform::WriteFileAtomic(file, bytes, &error))
      WriteDebugLog("ERROR: favorites.ini not written: " + error);
    return;
  }
}

void InstallFavoritesList() {
  app().command.Hooks.DeleteFavorite = [](int32_t row) { DeleteFavorite(row); };
}

}  // namespace dw
