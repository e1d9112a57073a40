#pragma once
// Guards the program against its plug-ins. A plug-in runs inside our
// process: one that crashes takes the front end down, and one that hangs
// freezes the screen. The guard keeps one record of the plug-in call in
// progress (which plug-in, which member, since when), set before and cleared
// after every call into a plug-in, the library's loading included.
//  - A crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) during a call writes
//    "FATAL: plug-in <name> crashed in <member>" to debug.txt and marks the
//    plug-in in "plugins-crashed" in the cache folder; then the program dies
//    as it would have. The next start keeps a marked plug-in out.
//  - A watchdog thread reads the record every half second and logs a call
//    running longer than `pluginhangwarn` seconds; only when the user sets
//    `pluginhanglimit` does it end a call that long with the crash path.
// The record and the texts the signal handler writes are prepared before a
// call, so the handler neither allocates nor uses stdio.
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace dw {

// The members a call is recorded under; "load" is the library's loading
// (its constructors run then), "create" its dw_plugin_create.
enum class PluginCallMember : uint8_t {
  Load,
  Create,
  Enabled,
  Initialize,
  Properties,
  processcommand,
  IndicatorClick,
  returnlabel,
  ReturnSlider,
  ReturnIndicator,
  ReturnIndicatorEx,
  SetSlider,
  Destroy,
};

struct PluginGuardSettings {
  std::string crashFile;  // "plugins-crashed" in the cache folder
  std::string debugFile;  // debug.txt, or "" when the debug log is off
  int hangWarnSeconds = 5;   // 0: no warning
  int hangLimitSeconds = 0;  // 0: a hanging call is never ended
  bool watchdog = true;      // start the watchdog thread
};

// A seconds setting as the user wrote it: a whole number from 0; anything
// else (empty, "-3", "abc", a huge number) is the fallback.
int PluginGuardSeconds(const std::string& text, int fallback);

// Installs the signal handlers (on an alternate stack), opens the crash file
// for appending and starts the watchdog. Again later: takes the new
// settings.
void StartPluginGuard(const PluginGuardSettings& settings);
// Stops the watchdog (the handlers stay: a crash while shutting down is
// still one).
void StopPluginGuard();

// A place for one plug-in's texts, prepared before any call of it: its file
// and its name (the file's, until the library names itself). -1 when every
// place is taken; calls with -1 are not recorded.
int PluginGuardSlot(const std::string& file);
void NamePluginGuardSlot(int slot, const std::string& name);

// Records a call for its lifetime; calls may nest (a plug-in running a
// command that asks another plug-in), the outer one is recorded again after.
class GuardedPluginCall {
 public:
  GuardedPluginCall(int slot, PluginCallMember member);
  ~GuardedPluginCall();
  GuardedPluginCall(const GuardedPluginCall&) = delete;
  GuardedPluginCall& operator=(const GuardedPluginCall&) = delete;

 private:
  int slot_;
  int outerSlot_;
  int outerMember_;
  int64_t outerStart_;
  uint64_t outerSerial_;
  uint64_t serial_;
};

// How many plug-in calls are in progress on the loop thread (nested calls
// count each): 0 when no plug-in code is on the stack.
int PluginCallDepth();

// One watchdog look at the record at that time of PluginGuardNow's clock
// (nanoseconds): warns once per call past the warning time, raises SIGABRT
// past the limit.
void CheckPluginCall(int64_t nowNs);
// The guard's clock: monotonic, to a few milliseconds.
int64_t PluginGuardNow();

// What the last runs' crashes left: files that crashed while loading or
// creating, and plug-in names (lower case) with the member they crashed in.
struct PluginCrashMarks {
  std::set<std::string> files;
  std::map<std::string, std::string> names;
};
// Reads the crash file; malformed lines are left out with one WARNING.
PluginCrashMarks ReadPluginCrashMarks(const std::string& path);
// Removes every line naming that plug-in (any case), written whole or not
// at all. False when it could not be written.
bool ForgetPluginCrash(const std::string& path, const std::string& name);

}  // namespace dw
