/*
 * Builds the path of a contact's picture from the folder setting and the name, refusing unfit
 * names before the setting is read; whether the file exists is left to the caller.
 */
#include "phone/state/ContactPicture.h"

#include <algorithm>

#include "shell/App.h"
#include "shell/Paths.h"

namespace dw {

namespace {

bool LeavesFolder(std::string_view name) {
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  return control || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
         name.find("..") != std::string_view::npos;
}

}  // namespace

std::string ContactPicturePath(std::string_view name) {
  if (LeavesFolder(name)) return {};
  const ShellState& shell = app().shell;
  // No separator is added, so the setting must end with its own.
  return paths::MapDrive(shell.contactspicturespath, shell.drivemap) + std::string(name) + ".jpg";
}

}  // namespace dw
