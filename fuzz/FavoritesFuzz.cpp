// favorites.ini as the map screen reads it, the part before a line that
// holds only "%%"; the part after it is a name typed on the keyboard. Every
// favourite row is taken as a waypoint of the simulated map's route, one
// past the last too; then the typed name is stored as a new place. When
// file and name are plain text the new place must be the last row, one row
// more than before: a place lost in the file's last line is a fault.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "navigation/FavoritesFile.h"
#include "navigation/map/MapGuidance.h"
#include "navigation/map/SimulatedMap.h"
#include "platform/system/AtomicFile.h"
#include "shell/FileManager.h"

namespace {

// The rows the file holds; reading stops at a bound no input of this
// size can reach.
int64_t FavoriteRowCount() {
  int64_t rows = 0;
  while (dw::FavoriteRow(rows)) {
    if (++rows > (int64_t{1} << 24)) std::abort();
  }
  return rows;
}

// Printable ASCII with tabs and line ends: what any reader takes byte for byte.
bool PlainText(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u > 0x7e) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kNavigationPart};
  fuzz.Begin();
  const auto parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 2);
  dw::platform::WriteFileAtomic(dw::ConfigPath("favorites.ini"), parts[0], nullptr);
  const std::string name(parts[1]);

  auto map = std::make_shared<dw::SimulatedMap>();
  map->NewMap(1);
  dw::app().navigation.frmMPT.Map = map;
  const int64_t rows = FavoriteRowCount();
  for (int64_t row = 0; row <= rows; ++row) (void)dw::AddFavorite(row, name);

  std::string line = name;
  for (size_t at; (at = line.find("||")) != std::string::npos;) line.replace(at, 2, "  ");
  line += "||47.6||-122.3";
  dw::AppendFavorite(line);
  if (PlainText(parts[0]) && PlainText(name)) {
    if (FavoriteRowCount() != rows + 1) std::abort();
    std::string stored = line;
    for (char& c : stored)
      if (c == '\r' || c == '\n') c = ' ';
    if (dw::FavoriteRow(rows) != std::optional<std::string>(stored)) std::abort();
  }
  fuzz.End();
  return 0;
}
