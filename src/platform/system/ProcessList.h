#pragma once
// Other processes of this user: found by the file name of their program,
// asked for that program's path, and asked to end. Only processes running
// under our own user id are looked at, so nothing here can touch another
// user's program.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace dw::platform {

// The lowest pid of our user whose program's file name (the last part of
// /proc/<pid>/exe) equals name without regard to ASCII case; 0 when none,
// when name is empty or when /proc cannot be read. A script runs as its
// interpreter, so it is found by the interpreter's name, not its own.
pid_t FindOwnProcessByExeName(std::string_view name);

// The program file a process of ours runs ("" for another user's process,
// one that has ended, or a kernel thread). A program replaced on disk since
// it started still answers its old path.
std::string OwnProcessExePath(pid_t pid);

// Asks a process to end (SIGTERM). False when it is not there or not ours.
bool AskProcessToEnd(pid_t pid);

}  // namespace dw::platform
