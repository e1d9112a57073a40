/*
 * Collects folder changes from one non-blocking inotify descriptor. Add registers folders, the
 * kernel queues their events, and TakeChanges empties that queue into a list of distinct names.
 * TakeChangeOf and Clear both go through TakeChanges, so a change reported by one call is gone for
 * the next.
 */
#include "platform/system/FolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dw::platform {

namespace {
// IN_ONLYDIR makes adding fail for a path that is not a folder.
constexpr uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY |
                                   IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
}

FolderWatch::FolderWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderWatch::Add(const std::string& folder) {
  if (fd_ < 0 || folder.empty()) return false;
  const int wd = ::inotify_add_watch(fd_, folder.c_str(), kEntryChanges);
  if (wd < 0) return false;
  // inotify returns the same descriptor for a folder already watched, so it is stored once.
  if (std::find(watches_.begin(), watches_.end(), wd) == watches_.end()) watches_.push_back(wd);
  return true;
}

void FolderWatch::Clear() {
  for (const int wd : watches_) ::inotify_rm_watch(fd_, wd);
  watches_.clear();
  // What the dropped watches queued is of no more interest.
  TakeChanges();
}

std::vector<std::string> FolderWatch::TakeChanges() {
  std::vector<std::string> names;
  if (fd_ < 0) return names;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    // An empty queue ends the loop with EAGAIN; an interrupted read is tried again.
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    // Events vary in length: a 16-byte header, then len bytes of name padded with NULs. With len
    // 16 the next event starts 32 bytes on.
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof(inotify_event);
      // A removed watch (IN_IGNORED) follows a folder's own removal, which
      // its IN_DELETE_SELF already told.
      if (!(event.mask & IN_IGNORED)) {
        const bool self = (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW)) != 0 || event.len == 0;
        const std::string entry = self ? std::string() : std::string(name, ::strnlen(name, event.len));
        if (std::find(names.begin(), names.end(), entry) == names.end()) names.push_back(entry);
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
    }
  }
  return names;
}

bool FolderWatch::TakeChangeOf(const std::vector<std::string>& names, bool anyCase) {
  bool touched = false;
  for (std::string changed : TakeChanges()) {
    if (anyCase)
      for (char& c : changed)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // An empty name may mean lost events, so it matches whatever the caller asked about.
    touched = touched || changed.empty() || names.empty() ||
              std::find(names.begin(), names.end(), changed) != names.end();
  }
  return touched;
}

}  // namespace dw::platform
