/*
 * Finds the folder for the control socket: the runtime folder if it is private to the user, else a
 * per-user folder under the temporary one. Either must pass the same check before its path is
 * given out.
 */
#include "ControlFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace dwphone {
namespace {

// A real folder (not a link to one) of ours that no one else may enter.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  // lstat looks at a link itself, so a link to a private folder fails S_ISDIR.
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

std::string FallbackFolder(bool create) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
  const std::string folder = base + "/dwphone-" + std::to_string(::getuid());
  // The result is not needed: the folder may already exist, and the caller's check decides whether
  // it can be used.
  if (create) ::mkdir(folder.c_str(), 0700);
  return folder;
}

}  // namespace

std::string ControlSocketPath(bool create, std::string* why) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/' && IsPrivateFolder(runtime)) return std::string(runtime) + "/" + kControlSocketName;
  const std::string folder = FallbackFolder(create);
  if (IsPrivateFolder(folder)) return folder + "/" + kControlSocketName;
  if (why) *why = "neither $XDG_RUNTIME_DIR nor " + folder + " is a folder of this user's own with mode 0700";
  return "";
}

}  // namespace dwphone
