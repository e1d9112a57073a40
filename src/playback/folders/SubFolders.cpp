/*
 * Reads folders from the file system and lists a whole tree breadth first. LogPath uses one vector
 * as both its result and its queue: it appends the sub-folders of each entry while an index moves
 * along behind. PathLogInit has to come before a new walk, since LogPath adds to whatever is
 * already listed.
 */
#include "playback/folders/SubFolders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <set>
#include <utility>

#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

// An empty path would turn into "/", the whole file system, which is why LogPath refuses one
// beforehand.
std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

bool NameLessNoCase(const std::string& a, const std::string& b) {
  const std::string la = text::ToLower(a), lb = text::ToLower(b);
  return la != lb ? la < lb : a < b;
}

// Appends to the lists given; either pointer may be null, and entries of that kind are then
// dropped.
void ListFolderEntries(const std::string& folder, std::vector<std::string>* folders,
                       std::vector<std::string>* files) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int fd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = e->d_type == DT_DIR;
    // Links, and file systems that do not say, are asked (a link to a
    // folder counts as one).
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st {};
      // Looks the name up relative to the open folder and follows links. A link whose target is
      // gone fails here and counts as a file.
      isFolder = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    std::vector<std::string>* into = isFolder ? folders : files;
    if (into) into->emplace_back(name);
  }
  ::closedir(dir);
}

std::vector<std::string> SortedSubFolderNames(const std::string& folder) {
  std::vector<std::string> names;
  ListFolderEntries(folder, &names, nullptr);
  std::sort(names.begin(), names.end(), NameLessNoCase);
  return names;
}

void SubFolders::PathLogInit() { pathNames_.clear(); }

void SubFolders::Terminate() {
  pathNames_.clear();
  // Clearing keeps the memory reserved; this asks for it to be released.
  pathNames_.shrink_to_fit();
}

void SubFolders::LogPath(const std::string& strPARENT) {
  struct stat st {};
  if (strPARENT.empty() || ::stat(strPARENT.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  // A folder reached twice (a link back up, a bind mount) is listed once:
  // otherwise a link to a parent makes the walk endless.
  std::set<std::pair<dev_t, ino_t>> seen{{st.st_dev, st.st_ino}};
  pathNames_.push_back({"K0", WithTrailingSlash(strPARENT)});
  size_t count = 1;
  for (size_t i = 0; i < pathNames_.size(); ++i) {
    // A copy, not a reference: the push_back below may move the vector's storage while this path
    // is still in use.
    const std::string parent = pathNames_[i].path;
    for (const std::string& name : SortedSubFolderNames(parent)) {
      const std::string child = parent + name + "/";
      // Passes over a folder that has vanished since it was read, and one whose device and inode
      // pair was already seen.
      if (::stat(child.c_str(), &st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second) continue;
      if (pathNames_.size() >= maxFolders) {
        WriteDebugLog("WARNING! SubFolders: more than " + std::to_string(maxFolders) + " folders below " + strPARENT +
                      "; the rest are not searched");
        return;
      }
      // The count is raised before use, so the root's first sub-folder gets "K2".
      pathNames_.push_back({"K" + std::to_string(++count), child});
    }
  }
}

}  // namespace dw
