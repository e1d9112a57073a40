#pragma once
// Suspend and resume: the resume in progress, and the save volume that
// keeps the changing files across a hibernation (HORM).
#include <functional>
#include <memory>
#include <string>

#include "platform/system/FolderSaveVolume.h"
#include "platform/system/SaveVolume.h"

namespace dw {

struct SleepState {
  // RunState.Resuming: a resume runs; a second one only logs.
  bool Resuming = false;
  // A dismount of the save volume began and has not succeeded; "hibernate"
  // then refuses to sleep.
  bool HormMounted = false;
  // The opened save volume, held (and so locked) across the sleep; none
  // when it could not be opened or after the wake.
  std::unique_ptr<platform::SaveVolume> HormHandle;
  // Opens the save volume in that folder; nullptr when it cannot. The
  // folder's own (FolderSaveVolume) unless a test put another here.
  std::function<std::unique_ptr<platform::SaveVolume>(const std::string& folder)> OpenVolume =
      [](const std::string& folder) -> std::unique_ptr<platform::SaveVolume> {
    return platform::FolderSaveVolume::Open(folder);
  };
};

}  // namespace dw
