#pragma once
// The process entry's side of the start-up: the instance test, the loader
// and the restart in the same process.
#include <string>
#include <string_view>

namespace dw {

class InstanceLock;

// The whole command line as one text (arguments joined by blanks).
std::string JoinCommandLine(int argc, char** argv);
// The process's command line, kept for the restart in the same process.
void SetCommandLine(std::string commandLine);
const std::string& CommandLine();
// The switch ("/2", "/Q") stands anywhere in the command line, any case.
bool CommandLineHas(std::string_view switchText);

// The instance test: false when another copy holds the lock and the command
// line lacks "/2" (the process then ends at once, writing nothing). With
// "/2" the lock is taken when it is free.
// When no lock can be taken at all (no private runtime folder), the start
// is refused in the same way, with the reason on stderr and in the log,
// rather than run unguarded.
bool TakeInstanceLock(InstanceLock& lock);
// Writes the reason a start is refused to stderr and, when it is on, to the
// debug log.
void ReportStartRefused(const std::string& why);

// The process entry after the instance test: installs the shutdown and
// loads the loader, whose handler runs the start-up. Needs the platform
// runtime in app().runtime.
void Main();

// Loads the loader window and runs the start-up (no instance test): the
// second half of Main, and the restart in the same process.
void LoadLoader();

}  // namespace dw
