#pragma once
// Lists a folder's names with the system's own call into a buffer on the
// stack. A directory stream (opendir) takes a 32 KiB buffer from the heap
// for every listing, and the listings here are many and short: the
// case-insensitive path walk lists a folder for each name not found as
// written, and every file save lists its folder for copies a crashed save
// left.
#include <cstddef>
#include <cstring>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace dw::platform {

// Calls `each(name)` for every entry of the folder open at `folderFd` but
// "." and "..", until it answers false. Entries removed or added meanwhile
// may be seen or not, as with readdir. The folder stays open.
template <typename Each>
void ForEachFolderName(int folderFd, Each&& each) {
  alignas(8) char buffer[4096];
  for (;;) {
    const long got = ::syscall(SYS_getdents64, folderFd, buffer, sizeof buffer);
    if (got <= 0) return;
    for (long at = 0; at < got;) {
      dirent64 entry;
      std::memcpy(&entry, buffer + at, offsetof(dirent64, d_name));
      const char* name = buffer + at + offsetof(dirent64, d_name);
      at += entry.d_reclen;
      const std::string_view view(name);
      if (view == "." || view == "..") continue;
      if (!each(name)) return;
    }
  }
}

// Opens a folder to list it; -1 when it is none or cannot be read. Only a
// folder opens (a FIFO or device of that name is refused without waiting).
inline int OpenFolderToList(const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

}  // namespace dw::platform
