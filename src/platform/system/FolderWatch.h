#pragma once
// Tells which entries of some folders changed (created, removed, renamed,
// written, their times or modes set), through the kernel's inotify, so a
// caller that keeps an answer about files there can look again only then
// instead of asking the file system on every tick. Nothing blocks: the
// changes are read when asked for.
#include <string>
#include <vector>

namespace dw::platform {

class FolderWatch {
 public:
  FolderWatch();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // False when the system gives no watch (no inotify, or its limit is
  // reached): the caller must then look itself.
  bool Works() const { return fd_ >= 0; }
  // Watches the entries of folder; false when it cannot (no such folder).
  bool Add(const std::string& folder);
  // Drops every watch.
  void Clear();
  // The names of the entries that changed since the last call, each once;
  // "" stands for a change of a watched folder itself (removed, renamed)
  // or for changes the kernel could not queue, after which anything may
  // have changed.
  std::vector<std::string> TakeChanges();
  // Takes the changes and tells whether one may touch an entry named in
  // names (ASCII letters compared in lower case when anyCase, names then
  // given in lower case), a watched folder itself, or, for no names, anything.
  bool TakeChangeOf(const std::vector<std::string>& names, bool anyCase = false);

 private:
  int fd_ = -1;
  std::vector<int> watches_;
};

}  // namespace dw::platform
