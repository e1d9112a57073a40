#pragma once
// Paths inside use "/". Paths from files, skins and commands may use "\" and
// drive letters; they are converted here, at the boundary. Opening falls back
// to a case-insensitive match, component by component.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::paths {

// "\" becomes "/".
std::string ToSlashes(std::string_view path);

// One item of the "drivemap" text: a letter, "=", a folder; blanks around
// either are ignored. nullopt when the item does not read so.
struct DriveMapItem {
  char letter;         // upper case
  std::string folder;  // "/" separators
};
std::optional<DriveMapItem> ReadDriveMapItem(std::string_view item);
// The items of a "drivemap" text that do not read, trimmed (blank ones are
// no items).
std::vector<std::string> UnreadableDriveMapItems(std::string_view drivemap);

// A leading drive letter ("C:\" or "C:/", any case) becomes its folder from
// the "drivemap" text ("C=/srv/car; D = /media/usb"). Unmapped letters are
// kept. Also converts "\" to "/".
std::string MapDrive(std::string_view path, std::string_view drivemap);

// A folder named by a setting as it is on disk: through the drive map, then
// the case-insensitive walk; ends in "/". A folder that is not found is
// answered mapped, as written.
std::string ToDiskFolder(std::string_view path, std::string_view drivemap);

// Finds an existing file or folder: the exact name first, else each
// component matched without regard to case. A relative path is taken under
// root when one is given (else under the current folder). With
// refuseEscape, a path whose ".." would climb above root is refused.
// nullopt when nothing matches.
std::optional<std::string> Resolve(std::string_view path, std::string_view root = {},
                                   bool refuseEscape = false);

// True when the path (relative, "/" separators) stays inside its root:
// no component climbs above the start with "..", and it is not absolute.
bool StaysInside(std::string_view relative);

// True for a name commanded or typed for a file of a fixed folder: not
// empty, no "/", "\", ".." or control character, so it names one file
// there and no other place.
bool IsBareFileName(std::string_view name);

// Joins a folder and a name with exactly one "/" between them.
std::string Join(std::string_view folder, std::string_view name);

bool FileExists(const std::string& path);    // an ordinary file
bool FolderExists(const std::string& path);  // a folder

}  // namespace dw::paths
