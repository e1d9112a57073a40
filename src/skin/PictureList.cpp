/*
 * Cuts a skin's picture line into names and checks names against the skin folder. The split keeps
 * each name as written, blanks included. Both checks share one lookup but differ in what satisfies
 * them: SkinPicturePath wants a file, while MissingSkinPictures is content with a folder.
 */
#include "skin/PictureList.h"

#include <algorithm>

#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

bool EndsWithNoCase(const std::string& s, std::string_view tail) {
  // The length test comes first because the subtraction is unsigned and would wrap for a name
  // shorter than the tail.
  return s.size() >= tail.size() && text::IEquals(std::string_view(s).substr(s.size() - tail.size()), tail);
}

}  // namespace

std::vector<std::string> SplitPictureList(const std::string& line3) {
  std::vector<std::string> names;
  if (line3.empty()) return names;
  size_t start = 0;
  for (;;) {
    const size_t comma = line3.find(',', start);
    names.push_back(line3.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    // The name is stored before this test, so "a," gives "a" and an empty last name.
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

std::optional<std::string> SkinPicturePath(const std::string& skinFolder, const std::string& name) {
  if (name.empty()) return std::nullopt;
  auto found = paths::Resolve(paths::ToSlashes(name), paths::ToSlashes(skinFolder));
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

std::string MissingSkinPictures(const std::string& skinFolder, const std::vector<std::string>& names) {
  std::string list;
  std::vector<std::string> listed;
  for (const std::string& name : names) {
    if (paths::Resolve(paths::ToSlashes(name), paths::ToSlashes(skinFolder))) continue;
    if (std::find(listed.begin(), listed.end(), name) != listed.end()) continue;
    listed.push_back(name);
    list += name + "\r\n";
  }
  return list;
}

bool NamesPng(const std::string& name) { return EndsWithNoCase(name, "png"); }
bool NamesDotPng(const std::string& name) { return EndsWithNoCase(name, ".png"); }

}  // namespace dw
