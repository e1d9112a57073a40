#pragma once
// favorites.ini in the config folder: one place a line, its fields
// separated by "||": a name and an address text, or a name, a latitude and
// a longitude.
#include <cstdint>
#include <optional>
#include <string>

namespace dw {

// The file on disk, found without regard to case; the config folder's
// "favorites.ini" while there is none.
std::string FavoritesFilePath();

// Appends one place (the fields already joined by "||"), ended by CR LF.
// A line break inside would start another place, so each becomes a blank.
// A failure keeps the file as it was and is logged with "ERROR: ".
void AppendFavorite(std::string line);

// A line holding "||" is a favourite; other lines are no row of the list
// and are never counted. Row `row` (from 0) of that list; none past the
// last row, or when the file is missing, unreadable or far too large.
std::optional<std::string> FavoriteRow(int64_t row);

}  // namespace dw
