#pragma once
// The one way the system starts another program: without a shell, in the
// program's own folder, with the child kept in one table until it ends
// (the event loop reaps it; nothing else waits for it). Windows' "hidden"
// start has no equivalent here: every program starts as it would by itself.
#include <sys/types.h>

#include <string>
#include <string_view>

#include "shell/ProgramLine.h"

namespace dw {

namespace platform {
class ChildTable;
}

// The table of the running program's loop (one of its own before there is
// a loop).
platform::ChildTable& ProgramChildren();

// Starts the program; its pid, or -1 with why it could not start.
pid_t StartProgramLine(const ProgramLine& line, std::string* why = nullptr);
// Returns once the child has ended, looking every 100 ms and letting
// timers, input and other handlers run meanwhile; also when the event loop
// is asked to quit (the child runs on).
void WaitForChild(pid_t pid);
// Starts "program|arguments" (ReadProgramLine) without waiting.
pid_t Shell(std::string_view field, std::string* why = nullptr);
// Starts it and returns once it has ended (WaitForChild). A start that
// fails ends it at once (false).
bool ShellAndWait(std::string_view field);

}  // namespace dw
