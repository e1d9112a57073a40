#pragma once
// Starting another program: posix_spawn with an argument vector (never a
// shell), an empty signal mask and default signal actions (the program
// blocks its stop signals for its own loop), only descriptors 0 to 2, and
// the child's own working folder (ours stays where it is).
#include <sys/types.h>

#include <string>
#include <vector>

namespace dw::platform {

// The child's pid, or -1 with why it could not start (a missing file, a
// folder, a file that is not a program ...). path is used as it stands (no
// search on PATH); args[0] is the program's own name. A folder that is not
// empty becomes the child's working folder.
pid_t StartProgram(const std::string& path, const std::vector<std::string>& args, std::string* why = nullptr,
                   const std::string& folder = {});

}  // namespace dw::platform
