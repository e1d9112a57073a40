#pragma once
// Finding a program file the way a command line names it: a path as it
// stands, or a bare name on PATH.
#include <string>

namespace dw::platform {

// A regular file we may execute; otherwise false, with why in *why when
// asked (a missing file, a folder, a file that is not executable).
bool IsProgram(const std::string& path, std::string* why = nullptr);

// The first program of that name in PATH's folders, made absolute (an empty
// entry is the current folder); the name as it stands when none has it.
std::string FindOnPath(const std::string& name);

// The process's working folder; "/" when it cannot be read.
std::string CurrentFolder();

}  // namespace dw::platform
