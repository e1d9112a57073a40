#pragma once
// From the names a list shows to the names on disk. Rows show names re-cased
// ("rock" shows as "Rock"), so a path built from a row is matched back to
// the real entry before it is kept, opened or played.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dw {

// A folder named by a skin, a command or a shortcut file, as a path inside:
// "\" and drive letters through the drive map, made absolute, ending in "/".
// "" stays "".
std::string FolderText(std::string_view text);

// The path of the entry of folder (ending in "/") that a row shows as
// shown: the exact name first, then any letter case, then the entry whose
// re-cased name is shown. shown may hold further components ("a/b"); those
// are matched without regard to case. nullopt when nothing matches.
std::optional<std::string> FindOnDisk(const std::string& folder, std::string_view shown);

// The existing path in its on-disk letter case, or path itself when none
// matches.
std::string OnDiskOr(const std::string& path);

// The path a browser row stands for: the row's name in the list's folder
// as it is on disk (rows show names re-cased); a list without a folder
// holds whole paths.
std::string RowOnDisk(const std::string& folder, std::string_view shown);

// A folder's entries read once, for matching many rows of it: a folder of
// 20,000 files is read once, not once a row. Answers as RowOnDisk would.
class FolderNames {
 public:
  explicit FolderNames(std::string folder);
  // The set views the names it holds: neither copied nor moved.
  FolderNames(const FolderNames&) = delete;
  FolderNames& operator=(const FolderNames&) = delete;

  std::string RowOnDisk(std::string_view shown) const;

 private:
  std::string folder_;
  // False when the folder could not be read: each row is then looked up.
  bool read_ = false;
  std::vector<std::string> inOrder_;  // the names in the folder's order
  std::unordered_set<std::string_view> names_;  // views of inOrder_
  void MapOtherCases() const;
  // The first entry, in the folder's order, of each name in lower case and
  // of each re-cased name; filled at the first row that is no exact name.
  mutable bool casesMapped_ = false;
  mutable std::unordered_map<std::string, std::string> byLowerCase_;
  mutable std::unordered_map<std::string, std::string> byShownName_;
};

}  // namespace dw
