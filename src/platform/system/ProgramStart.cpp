#include "platform/system/ProgramStart.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/ProgramSearch.h"

extern char** environ;

namespace dw::platform {

pid_t StartProgram(const std::string& path, const std::vector<std::string>& args, std::string* why,
                   const std::string& folder) {
  // Only programs start: a folder or a document is refused before the
  // spawn, which would otherwise hand some of them to a shell or an
  // interpreter.
  if (!IsProgram(path, why)) return -1;
  std::vector<std::string> copy = args.empty() ? std::vector<std::string>{path} : args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder change is the child's alone.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Our descriptors are close-on-exec already; this also covers a library's.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    if (why) *why = std::strerror(rc);
    return -1;
  }
  return pid;
}

}  // namespace dw::platform
