#pragma once
// Starting another program: posix_spawn with an argument vector (never a
// shell), an empty signal mask and default signal actions (the program
// blocks its stop signals for its own loop), and only descriptors 0 to 2.
#include <sys/types.h>

#include <string>
#include <vector>

namespace dw::platform {

// The child's pid, or -1 with why it could not start (a missing file, one
// that is not a program ...). args[0] is the program's own name.
pid_t StartProgram(const std::string& path, const std::vector<std::string>& args, std::string* why = nullptr);

}  // namespace dw::platform
