#include "platform/system/StartupTrace.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dw::platform {
namespace {

using TraceClock = std::chrono::steady_clock;

constexpr auto kShortest = std::chrono::microseconds(100);

// Processor time of the calling thread (or of the whole process) in
// milliseconds: beside the wall time it tells work from waiting (for a
// worker, a lock or, on a busy machine, a free core).
double CpuMs(clockid_t clock) {
  timespec t{};
  if (::clock_gettime(clock, &t) != 0) return 0;
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }

struct Entry {
  std::string name;
  TraceClock::time_point start;
  TraceClock::duration length{};
  double cpuStart = 0;
  double cpu = 0;
  int depth = 0;
  bool mark = false;
};

// Milliseconds from exec to now as the kernel counts them: the process's
// start in clock ticks since boot against the boot clock. Ticks are 10 ms
// coarse; the figure only says what loading the program cost before main.
double MillisSinceExec() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  // Fields after the name start with the state (field 3); the start time is field 22.
  for (int k = 3; k < 22 && fields >> field;) ++k;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return -1;
  timespec now{};
  if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double hz = static_cast<double>(::sysconf(_SC_CLK_TCK));
  if (hz <= 0) return -1;
  return (now.tv_sec + now.tv_nsec / 1e9 - static_cast<double>(ticks) / hz) * 1000.0;
}

void ToStderr(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }

struct Recorder {
  bool on = false;
  TraceClock::time_point origin = TraceClock::now();
  double execToOrigin = -1;
  std::thread::id owner = std::this_thread::get_id();
  std::vector<Entry> entries;
  int depth = 0;
  StartupTrace::Sink sink = nullptr;

  Recorder() {
    const char* v = std::getenv("DW_TRACE_START");
    on = v && *v && std::string(v) != "0";
    if (on) execToOrigin = MillisSinceExec();
  }

  bool Records() const { return on && std::this_thread::get_id() == owner; }

  void Print(std::string_view line) const { (sink ? sink : ToStderr)(line); }

  static double Ms(TraceClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

  void PrintAll(std::string_view endPoint) const {
    char line[512];
    Print("start-up steps (ms since main; duration; processor time of the step's thread; nested steps indented):");
    if (execToOrigin >= 0) {
      std::snprintf(line, sizeof line, "  exec to main: about %.0f ms (the kernel's 10 ms ticks)", execToOrigin);
      Print(line);
    }
    int hidden = 0;
    for (const Entry& e : entries) {
      // Steps inside steps run by the thousand (a skin's lines): the ones
      // too short to matter are counted, not listed.
      if (!e.mark && e.depth > 0 && e.length < kShortest) {
        ++hidden;
        continue;
      }
      const std::string indent(static_cast<std::size_t>(2 * e.depth), ' ');
      if (e.mark)
        std::snprintf(line, sizeof line, "%9.3f                      %s* %s", Ms(e.start - origin), indent.c_str(),
                      e.name.c_str());
      else
        std::snprintf(line, sizeof line, "%9.3f %9.3f %9.3f  %s%s", Ms(e.start - origin), Ms(e.length), e.cpu,
                      indent.c_str(), e.name.c_str());
      Print(line);
    }
    if (hidden) {
      std::snprintf(line, sizeof line, "  (%d nested steps of less than 0.1 ms not listed)", hidden);
      Print(line);
    }
    // The largest steps of the outermost level that has more than one.
    std::vector<const Entry*> top;
    for (int level = 0; level < 4 && top.size() < 2; ++level) {
      top.clear();
      for (const Entry& e : entries)
        if (!e.mark && e.depth == level) top.push_back(&e);
    }
    std::sort(top.begin(), top.end(), [](const Entry* a, const Entry* b) { return a->length > b->length; });
    std::string largest = "  largest:";
    for (std::size_t k = 0; k < top.size() && k < 3; ++k) {
      std::snprintf(line, sizeof line, "%s %s %.3f ms", k ? "," : "", top[k]->name.c_str(), Ms(top[k]->length));
      largest += line;
    }
    Print(largest);
    std::snprintf(line, sizeof line, "%9.3f                      %.*s", Ms(TraceClock::now() - origin),
                  static_cast<int>(endPoint.size()), endPoint.data());
    Print(line);
    // A page touched first costs a fault (tens of microseconds on a
    // virtual machine): large fresh buffers show here.
    rusage all{}, own{};
    ::getrusage(RUSAGE_SELF, &all);
    ::getrusage(RUSAGE_THREAD, &own);
    std::snprintf(line, sizeof line,
                  "  since exec: processor time %.1f ms on this thread, %.1f ms on all threads; page faults %ld on "
                  "this thread, %ld on all",
                  ThreadCpuMs(), CpuMs(CLOCK_PROCESS_CPUTIME_ID), own.ru_minflt + own.ru_majflt,
                  all.ru_minflt + all.ru_majflt);
    Print(line);
  }
};

Recorder& Rec() {
  static Recorder recorder;
  return recorder;
}

}  // namespace

bool StartupTrace::On() { return Rec().on; }

StartupTrace::Span::Span(std::string_view name) {
  Recorder& r = Rec();
  if (!r.Records()) return;
  index_ = static_cast<int>(r.entries.size());
  r.entries.push_back(Entry{std::string(name), TraceClock::now(), {}, ThreadCpuMs(), 0, r.depth, false});
  ++r.depth;
}

StartupTrace::Span::~Span() {
  if (index_ < 0) return;
  Recorder& r = Rec();
  // Finish came in between (or a test reset): nothing to close.
  if (!r.Records() || index_ >= static_cast<int>(r.entries.size())) return;
  Entry& e = r.entries[static_cast<std::size_t>(index_)];
  e.length = TraceClock::now() - e.start;
  e.cpu = ThreadCpuMs() - e.cpuStart;
  --r.depth;
}

void StartupTrace::Mark(std::string_view what) {
  Recorder& r = Rec();
  if (!r.Records()) return;
  r.entries.push_back(Entry{std::string(what), TraceClock::now(), {}, 0, 0, r.depth, true});
}

void StartupTrace::Finish(std::string_view endPoint) {
  Recorder& r = Rec();
  if (!r.Records()) return;
  r.PrintAll(endPoint);
  r.on = false;
  r.entries.clear();
  r.entries.shrink_to_fit();
}

void StartupTrace::ResetForTest(bool on, Sink sink) {
  Recorder& r = Rec();
  r.on = on;
  r.sink = sink;
  r.origin = TraceClock::now();
  r.execToOrigin = -1;
  r.owner = std::this_thread::get_id();
  r.entries.clear();
  r.depth = 0;
}

}  // namespace dw::platform
