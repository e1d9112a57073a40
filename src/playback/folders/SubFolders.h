#pragma once
// Lists a folder and every folder below it, breadth first, for the folder
// search. Each folder comes once however links loop back, and the walk
// stops at a bound so a huge or endless tree cannot hold the screen.
#include <cstddef>
#include <string>
#include <vector>

namespace dw {

class SubFolders {
 public:
  // A listed folder: its key ("K0" for the root, then "K2", "K3", ...) and
  // its path, ending in "/".
  struct Entry {
    std::string key;
    std::string path;
  };
  // The most folders one walk lists.
  static constexpr size_t kMaxFolders = 100000;

  // Starts afresh: no folders listed.
  void PathLogInit();
  // Lists strPARENT and everything below it; nothing when it is not a
  // folder. Sub-folders of a folder come in name order (any case), so the
  // list is the same on every run.
  void LogPath(const std::string& strPARENT);
  // The folders listed, the root first.
  const std::vector<Entry>& pathNames() const { return pathNames_; }
  // Lets go of the list.
  void Terminate();

  // The walk's bound (tests lower it).
  size_t maxFolders = kMaxFolders;

 private:
  std::vector<Entry> pathNames_;
};

// Name order without regard to case, ties broken by the bytes so the order
// is total.
bool NameLessNoCase(const std::string& a, const std::string& b);

// The names of the entries directly in folder, split into folders and
// everything else, in the order the file system gives them. Both empty when
// folder cannot be read.
void ListFolderEntries(const std::string& folder, std::vector<std::string>* folders,
                       std::vector<std::string>* files);

// The names of the folders directly in folder, in name order without regard
// to case (the file system's own order is arbitrary). Empty when folder
// cannot be read.
std::vector<std::string> SortedSubFolderNames(const std::string& folder);

}  // namespace dw
