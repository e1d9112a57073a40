#pragma once
// The save volume on Linux: the folder is held open for as long as the
// volume is; its lock writes everything pending on the folder's file system
// to disk (syncfs), its dismount and unlock ask nothing more and succeed.
#include <memory>
#include <string>

#include "platform/system/SaveVolume.h"

namespace dw::platform {

class FolderSaveVolume : public SaveVolume {
 public:
  // nullptr when the folder cannot be opened.
  static std::unique_ptr<FolderSaveVolume> Open(const std::string& folder);
  ~FolderSaveVolume() override;
  FolderSaveVolume(const FolderSaveVolume&) = delete;
  FolderSaveVolume& operator=(const FolderSaveVolume&) = delete;

  bool Lock() override;
  bool Dismount() override { return true; }
  bool Unlock() override { return true; }

 private:
  explicit FolderSaveVolume(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace dw::platform
