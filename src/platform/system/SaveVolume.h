#pragma once
// The volume that keeps the program's changing files across a hibernation
// of a machine whose system disk is write-protected. It is locked so that
// nothing changes it while the machine sleeps, dismounted, and unlocked
// after waking. Linux has no volume lock nor a dismount a program may ask
// for: FolderSaveVolume flushes the folder's file system instead; tests put
// a simulated volume in its place.
namespace dw::platform {

class SaveVolume {
 public:
  virtual ~SaveVolume() = default;
  // One request each; true on success.
  virtual bool Lock() = 0;
  virtual bool Dismount() = 0;
  virtual bool Unlock() = 0;
};

}  // namespace dw::platform
