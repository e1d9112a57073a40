#include "playback/folders/SubFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

bool NameLessNoCase(const std::string& a, const std::string& b) {
  const std::string la = text::ToLower(a), lb = text::ToLower(b);
  return la != lb ? la < lb : a < b;
}

std::vector<std::string> SortedSubFolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (it->is_directory(typeEc)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end(), NameLessNoCase);
  return names;
}

void SubFolders::PathLogInit() { pathNames_.clear(); }

void SubFolders::Terminate() {
  pathNames_.clear();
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
    const std::string parent = pathNames_[i].path;
    for (const std::string& name : SortedSubFolderNames(parent)) {
      const std::string child = parent + name + "/";
      if (::stat(child.c_str(), &st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second) continue;
      if (pathNames_.size() >= maxFolders) {
        WriteDebugLog("WARNING! SubFolders: more than " + std::to_string(maxFolders) + " folders below " + strPARENT +
                      "; the rest are not searched");
        return;
      }
      pathNames_.push_back({"K" + std::to_string(++count), child});
    }
  }
}

}  // namespace dw
