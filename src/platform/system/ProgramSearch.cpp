/*
 * Judges whether a path can be run and looks up bare names along PATH. FindOnPath joins each
 * folder with the name, lets IsProgram decide, and uses CurrentFolder to make a relative hit
 * absolute.
 */
#include "platform/system/ProgramSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace dw::platform {
namespace {

std::string Joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(name);
}

}  // namespace

bool IsProgram(const std::string& path, std::string* why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    if (why) *why = "not a program file";
    return false;
  }
  if (::access(path.c_str(), X_OK) != 0) {
    if (why) *why = "not executable";
    return false;
  }
  return true;
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (name.empty() || !path) return name;
  std::string_view rest = path;
  while (true) {
    const size_t colon = rest.find(':');
    // Without a colon the length is npos, which takes all that is left, so the last folder is
    // still tried. "/bin::/opt" gives "/bin", "" (searched as ".") and "/opt".
    const std::string_view folder = rest.substr(0, colon);
    std::string candidate = Joined(folder.empty() ? std::string_view(".") : folder, name);
    // A hit at "./tool" while in /home becomes "/home/./tool".
    if (IsProgram(candidate)) return candidate.front() == '/' ? candidate : Joined(CurrentFolder(), candidate);
    if (colon == std::string_view::npos) return name;
    rest.remove_prefix(colon + 1);
  }
}

std::string CurrentFolder() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

}  // namespace dw::platform
