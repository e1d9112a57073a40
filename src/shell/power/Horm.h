#pragma once
// HORM: a machine whose system disk is write-protected resumes one
// hibernation image again and again, so the program's changing files are
// kept on a separate save volume, named by its drive letter (`hormdrive`)
// and mapped to a folder through `drivemap`. Before sleeping the cache
// folder's ini files, the player's play list and the debug log are copied
// to its Horm folder and the volume is locked; after waking it is released
// and the files are copied back.
#include <optional>
#include <string>

#include "platform/system/SaveVolume.h"

namespace dw {

// The folder the drive letter maps to, when it exists; nullopt for an
// unmapped letter or a missing folder.
std::optional<std::string> HormDriveFolder(const std::string& letter);

// Copies the cache folder's "*.ini" files to Horm/Cache, the play list file
// to Horm/winamp.m3u and debug.txt to Horm/debug_shutdown.txt, overwriting;
// a copy that fails is skipped. False when the drive does not exist.
bool CopyFiles(const std::string& letter);
// Copies Horm/Cache back over the cache folder and Horm/winamp.m3u over the
// play list file. False when the drive does not exist.
bool RestoreFiles(const std::string& letter);

// Opens, locks and dismounts the save volume, keeping it open (and so
// locked) in HormHandle. HormMounted stays true unless the dismount
// succeeded.
void DismountHormVolume(const std::string& letter);
// Unlocks and closes the volume held; clears HormMounted.
void ReleaseHormVolume();

// The lock is asked for up to 10 times, 100 ms apart.
bool LockVolume(platform::SaveVolume& volume);
bool DismountVolume(platform::SaveVolume& volume);
bool UnlockVolume(platform::SaveVolume& volume);

}  // namespace dw
