#include "platform/system/FolderSaveVolume.h"

#include <fcntl.h>
#include <unistd.h>

namespace dw::platform {

std::unique_ptr<FolderSaveVolume> FolderSaveVolume::Open(const std::string& folder) {
  // Close-on-exec: a program started later must not hold the volume.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<FolderSaveVolume>(new FolderSaveVolume(fd));
}

FolderSaveVolume::~FolderSaveVolume() { ::close(fd_); }

bool FolderSaveVolume::Lock() { return ::syncfs(fd_) == 0; }

}  // namespace dw::platform
