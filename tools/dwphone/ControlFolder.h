#pragma once
// Where the control socket "dwphone.sock" lies: $XDG_RUNTIME_DIR when it is
// a folder of this user's own closed to others (mode 0700), else
// ${TMPDIR:-/tmp}/dwphone-<uid>, made with mode 0700 when create is set and
// used only when it is ours and closed to others.
#include <string>

namespace dwphone {

inline constexpr const char* kControlSocketName = "dwphone.sock";

// The socket's path; "" with *why said when no folder can be used.
std::string ControlSocketPath(bool create, std::string* why);

}  // namespace dwphone
