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

// What the instance test decides.
enum class InstanceCheck {
  Start,
  // Another copy holds the lock and the command line lacks "/2": the
  // process ends at once, writing nothing, with status 0.
  AnotherCopyRuns,
  // No lock can be taken at all (no private runtime folder): the start is
  // refused, with the reason on stderr and in the log, and status 1, rather
  // than run unguarded.
  Refused,
};
// The instance test. With "/2" the lock is taken when it is free, and the
// program starts either way.
InstanceCheck TakeInstanceLock(InstanceLock& lock);
// The process's exit status for a start the instance test stopped.
int ExitStatusOf(InstanceCheck check);
// Writes the reason a start is refused to stderr and, when it is on, to the
// debug log.
void ReportStartRefused(const std::string& why);

// The process entry after the instance test: installs the shutdown and
// loads the loader, whose handler runs the start-up. Needs the platform
// runtime in app().runtime.
void Main();

// Loads the loader window and runs the start-up (no instance test): the
// second half of Main, and the restart in the same process. What the
// first frame does not need runs when the loop is next idle.
void LoadLoader();

}  // namespace dw
