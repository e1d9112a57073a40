/*
 * Copies the program's changing files to and from the Horm folder of the save drive, and holds
 * that drive's volume between DismountHormVolume and ReleaseHormVolume. Copying, restoring and
 * dismounting all turn the letter into a folder through HormDriveFolder first. DismountHormVolume
 * leaves its handle and outcome in app().sleep, where ReleaseHormVolume finds them, so the two
 * belong together as a pair.
 */
#include "shell/power/Horm.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"
#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

namespace fs = std::filesystem;

constexpr int kLockTries = 10;
constexpr auto kLockPause = std::chrono::milliseconds(100);
// The settings files copied are a few kilobytes; far larger is not one.
constexpr size_t kMaxCopiedBytes = size_t{64} << 20;

// One file over another through the atomic writer: a copy cut short leaves
// the old file whole. False when the source cannot be read or the target
// not written.
bool CopyOver(const fs::path& from, const fs::path& to) {
  const platform::RegularFileRead read = platform::ReadRegularFile(from.string(), kMaxCopiedBytes);
  if (read.outcome != platform::RegularFileRead::Outcome::Read) return false;
  return platform::WriteFileAtomic(to.string(), read.bytes);
}

// The regular files of a folder; none when it cannot be read.
std::vector<fs::path> FilesOf(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // The error_code forms do not throw. A folder that cannot be opened gives the end iterator at
  // once; an error while advancing ends the loop, and the files found so far are returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, which the loop tests: an entry whose type cannot be read is passed over
    // without ending the listing.
    std::error_code typeError;
    if (it->is_regular_file(typeError)) files.push_back(it->path());
  }
  return files;
}

bool IsIniFile(const fs::path& file) { return text::IEquals(file.extension().string(), ".ini"); }

void PauseBeforeRetry() {
  if (app().runtime) app().runtime->Loop().Sleep(kLockPause);
  else std::this_thread::sleep_for(kLockPause);
}

}  // namespace

std::optional<std::string> HormDriveFolder(const std::string& letter) {
  // "D" goes on as "D:/"; "" and "D:" are refused here, before anything is looked up.
  if (text::CharCount(letter) != 1) return std::nullopt;
  const std::string drive = letter + ":/";
  const std::string folder = paths::MapDrive(drive, app().shell.drivemap);
  // An unmapped letter stays a drive, which Linux does not have.
  if (text::IEquals(folder, drive) || !paths::FolderExists(folder)) return std::nullopt;
  return folder;
}

bool CopyFiles(const std::string& letter) {
  const auto drive = HormDriveFolder(letter);
  if (!drive) {
    WriteDebugLog("HORM: HORM save drive does not exist, check hormdrive in dw.ini");
    return false;
  }
  WriteDebugLog("HORM: CopyFiles");
  const fs::path horm = fs::path(*drive) / "Horm";
  std::error_code ec;
  // A folder already there is no error. Failure is not checked here: the copies below then fail
  // one by one.
  fs::create_directories(horm / "Cache", ec);
  for (const fs::path& file : FilesOf(CacheFolder()))
    if (IsIniFile(file)) CopyOver(file, horm / "Cache" / file.filename());
  CopyOver(WinampPlaylistPath(), horm / "winamp.m3u");
  CopyOver(LogFilePath("debug.txt"), horm / "debug_shutdown.txt");
  return true;
}

bool RestoreFiles(const std::string& letter) {
  const auto drive = HormDriveFolder(letter);
  if (!drive) {
    WriteDebugLog("HORM: Restore drive does not exist at this time, resumedelay?");
    return false;
  }
  WriteDebugLog("HORM: RestoreFiles");
  const fs::path horm = fs::path(*drive) / "Horm";
  // Takes every regular file in the folder, not just the ini files; a missing folder gives an
  // empty list and the cache stays as it is.
  for (const fs::path& file : FilesOf(horm / "Cache")) CopyOver(file, fs::path(CacheFolder()) / file.filename());
  CopyOver(horm / "winamp.m3u", WinampPlaylistPath());
  return true;
}

void DismountHormVolume(const std::string& letter) {
  SleepState& s = app().sleep;
  s.HormMounted = true;
  // Dropped before the new open, so the test below cannot mistake a handle from an earlier call
  // for this one's.
  s.HormHandle.reset();
  const auto drive = HormDriveFolder(letter);
  if (drive && s.OpenVolume) s.HormHandle = s.OpenVolume(*drive);
  if (!s.HormHandle) {
    WriteDebugLog("HORM: unable to get volume " + letter + ": handle");
    return;
  }
  const std::string volume = "HORM: Volume " + letter + ":";
  WriteDebugLog(volume + " has valid handle");
  // After a failed lock the handle stays in HormHandle, so ReleaseHormVolume still tries the
  // unlock and closes it.
  if (!LockVolume(*s.HormHandle)) {
    WriteDebugLog(volume + " wont lock, something has access");
    return;
  }
  WriteDebugLog(volume + " is locked");
  if (DismountVolume(*s.HormHandle)) {
    WriteDebugLog(volume + " is dismounted");
    s.HormMounted = false;
  } else {
    WriteDebugLog(volume + " wont dismount");
  }
}

void ReleaseHormVolume() {
  SleepState& s = app().sleep;
  // A volume let go is no reason to refuse the next hibernation.
  s.HormMounted = false;
  if (!s.HormHandle) return;
  WriteDebugLog(UnlockVolume(*s.HormHandle) ? "HORM: Volume is unlocked" : "HORM: Volume unlock failed");
  s.HormHandle.reset();
}

bool LockVolume(platform::SaveVolume& volume) {
  for (int attempt = 1; attempt <= kLockTries; ++attempt) {
    if (volume.Lock()) return true;
    // The pause follows the tenth failure too, so giving up takes about 10 x 100 ms = 1 s.
    PauseBeforeRetry();
  }
  return false;
}

bool DismountVolume(platform::SaveVolume& volume) { return volume.Dismount(); }

bool UnlockVolume(platform::SaveVolume& volume) { return volume.Unlock(); }

}  // namespace dw
