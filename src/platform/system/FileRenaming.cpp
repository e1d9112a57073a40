/*
 * Renames without replacing and deletes without following links, judging each name by lstat where
 * it has to look.
 */
#include "platform/system/FileRenaming.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dw::platform {

RenameOutcome RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return RenameOutcome::Renamed;
  if (errno == EEXIST) return RenameOutcome::TargetExists;
  if (errno != EINVAL) return RenameOutcome::Failed;
  // A file system that cannot refuse to replace in one step: look first.
  struct stat st {};
  // lstat also finds a dangling link, which rename would replace.
  if (::lstat(to.c_str(), &st) == 0) return RenameOutcome::TargetExists;
  // Only ENOENT shows that the name is free; after another error, such as a denied folder, nothing
  // is renamed.
  if (errno != ENOENT) return RenameOutcome::Failed;
  return ::rename(from.c_str(), to.c_str()) == 0 ? RenameOutcome::Renamed : RenameOutcome::Failed;
}

bool DeleteFileOrLink(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

}  // namespace dw::platform
