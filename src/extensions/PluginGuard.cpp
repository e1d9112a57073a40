#include "extensions/PluginGuard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {

namespace {

constexpr const char* kGuardMemberNames[] = {
    "load",         "create",          "Enabled",           "Initialize", "Properties", "processcommand", "IndicatorClick",
    "returnlabel",  "ReturnSlider",    "ReturnIndicator",   "ReturnIndicatorEx", "SetSlider", "destroy",
};
constexpr int kGuardMemberCount = static_cast<int>(sizeof kGuardMemberNames / sizeof kGuardMemberNames[0]);

// Fixed places, so the handler reads only memory filled before the call.
constexpr int kGuardSlotCount = 256;
constexpr size_t kGuardFileBytes = 4096;
constexpr size_t kGuardNameBytes = 80;
struct PluginGuardTexts {
  char file[kGuardFileBytes];
  char name[kGuardNameBytes];
};
PluginGuardTexts gGuardTexts[kGuardSlotCount];
std::atomic<int> gGuardSlotsUsed{0};

char gGuardDebugPath[kGuardFileBytes];
std::atomic<int> gGuardCrashFd{-1};
std::atomic<int> gGuardWarnSeconds{5};
std::atomic<int> gGuardLimitSeconds{0};

// The call in progress.
std::atomic<int> gCallSlot{-1};
std::atomic<int> gCallMember{0};
std::atomic<int64_t> gCallStart{0};
std::atomic<uint64_t> gCallSerial{0};
std::atomic<uint64_t> gNextCallSerial{0};
std::atomic<uint64_t> gWarnedSerial{0};  // the last call the watchdog warned of

constexpr int kGuardedSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction gGuardOldActions[sizeof kGuardedSignals / sizeof kGuardedSignals[0]];
bool gGuardHandlersInstalled = false;

// Appends to a fixed buffer without allocating; cut at its end.
struct GuardLine {
  char text[kGuardFileBytes + 256];
  size_t size = 0;
  void Add(const char* s) {
    while (*s && size < sizeof text) text[size++] = *s++;
  }
};

void GuardWriteAll(int fd, const GuardLine& line) {
  size_t done = 0;
  while (done < line.size) {
    const ssize_t n = ::write(fd, line.text + done, line.size - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void GuardAppendToDebugLog(const GuardLine& line) {
  if (!gGuardDebugPath[0]) return;
  // Only calls safe in a signal handler here; O_NONBLOCK keeps a FIFO put
  // in the log's place from holding the dying program, and a FIFO that
  // opens is not written.
  const int fd = ::open(gGuardDebugPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) GuardWriteAll(fd, line);
  ::close(fd);
}

const char* GuardMemberText(int member) {
  return member >= 0 && member < kGuardMemberCount ? kGuardMemberNames[member] : "?";
}

void PluginCrashHandler(int signal, siginfo_t*, void*) {
  const int slot = gCallSlot.load();
  if (slot >= 0 && slot < kGuardSlotCount) {
    const PluginGuardTexts& texts = gGuardTexts[slot];
    const char* member = GuardMemberText(gCallMember.load());
    GuardLine fatal;
    fatal.Add("FATAL: plug-in ");
    fatal.Add(texts.name);
    fatal.Add(" crashed in ");
    fatal.Add(member);
    fatal.Add("\n");
    GuardAppendToDebugLog(fatal);
    const int crashFd = gGuardCrashFd.load();
    if (crashFd >= 0) {
      GuardLine mark;
      mark.Add(texts.file);
      mark.Add("\t");
      mark.Add(texts.name);
      mark.Add("\t");
      mark.Add(member);
      mark.Add("\n");
      GuardWriteAll(crashFd, mark);
      ::fsync(crashFd);
    }
  }
  // The program dies as it would have without us.
  for (size_t i = 0; i < sizeof kGuardedSignals / sizeof kGuardedSignals[0]; ++i)
    if (kGuardedSignals[i] == signal) ::sigaction(signal, &gGuardOldActions[i], nullptr);
  ::raise(signal);
}

void InstallPluginCrashHandlers() {
  if (gGuardHandlersInstalled) return;
  gGuardHandlersInstalled = true;
  // A crash by stack overflow leaves no stack to run the handler on.
  static char alternateStack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = PluginCrashHandler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < sizeof kGuardedSignals / sizeof kGuardedSignals[0]; ++i)
    ::sigaction(kGuardedSignals[i], &action, &gGuardOldActions[i]);
}

// ---- The watchdog ----

// Never destroyed: the thread may still be running while the program exits.
struct PluginWatchdog {
  std::mutex lock;
  std::condition_variable wake;
  bool stop = false;
  std::thread thread;
};
PluginWatchdog& ThePluginWatchdog() {
  static auto* watchdog = new PluginWatchdog;
  return *watchdog;
}

void RunPluginWatchdog() {
  PluginWatchdog& w = ThePluginWatchdog();
  std::unique_lock lock(w.lock);
  while (!w.stop) {
    w.wake.wait_for(lock, std::chrono::milliseconds(500));
    if (w.stop) break;
    lock.unlock();
    CheckPluginCall(PluginGuardNow());
    lock.lock();
  }
}

void CopyGuardText(char* to, size_t size, const std::string& from) {
  const size_t n = std::min(from.size(), size - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

constexpr size_t kMaxCrashMarkLine = 4096;
// One line a crash: far more than any run leaves behind.
constexpr size_t kMaxCrashFileBytes = size_t{4} << 20;
const char* const kGuardWarning = "WARNING! Plugin Manager: ";

// The crash file opened for appending, an ordinary file only (a FIFO in its
// place would hold the start-up): its descriptor, or -1 with why.
int OpenCrashFileForAppend(const std::string& path, std::string& why) {
  platform::RegularFile file(path, platform::RegularFile::Access::AppendCreate);
  if (!file.IsOpen())
    why = file.GetStatus() == platform::RegularFile::Status::NotRegular ? "it is not an ordinary file"
                                                                        : std::strerror(file.OpenErrno());
  return file.Release();
}

// The crash file's bytes: none for a missing file, and none with one
// WARNING for anything but an ordinary file of at most kMaxCrashFileBytes.
std::optional<std::string> ReadCrashFile(const std::string& path) {
  platform::RegularFileRead read = platform::ReadRegularFile(path, kMaxCrashFileBytes);
  if (read.outcome == platform::RegularFileRead::Outcome::Read) return std::move(read.bytes);
  if (read.outcome == platform::RegularFileRead::Outcome::Refused)
    WriteDebugLog(std::string(kGuardWarning) + path + " is not an ordinary file of at most " +
                  std::to_string(kMaxCrashFileBytes >> 20) + " MB that can be read; it is ignored.");
  return std::nullopt;
}

}  // namespace

int PluginGuardSeconds(const std::string& text, int fallback) {
  const std::string_view trimmed = text::TrimSpaces(text);
  if (trimmed.empty() || trimmed.size() > 6) return fallback;
  int value = 0;
  for (char c : trimmed) {
    if (c < '0' || c > '9') return fallback;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The coarse monotonic clock: the watchdog counts whole seconds, so a few
// milliseconds of resolution lose nothing, and it is read from memory the
// kernel keeps, where the fine clock asks the time source on every call (on
// a virtual machine that is most of a plug-in call's own cost).
int64_t PluginGuardNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void StartPluginGuard(const PluginGuardSettings& settings) {
  CopyGuardText(gGuardDebugPath, sizeof gGuardDebugPath, settings.debugFile);
  gGuardWarnSeconds = settings.hangWarnSeconds;
  gGuardLimitSeconds = settings.hangLimitSeconds;
  std::string why;
  const int crashFd = settings.crashFile.empty() ? -1 : OpenCrashFileForAppend(settings.crashFile, why);
  if (!settings.crashFile.empty() && crashFd < 0)
    WriteDebugLog(std::string(kGuardWarning) + "cannot open " + settings.crashFile + ": " + why +
                  "; a plug-in that crashes is not remembered.");
  if (const int old = gGuardCrashFd.exchange(crashFd); old >= 0) ::close(old);
  InstallPluginCrashHandlers();
  StopPluginGuard();
  if (!settings.watchdog) return;
  PluginWatchdog& w = ThePluginWatchdog();
  {
    std::lock_guard guard(w.lock);
    w.stop = false;
  }
  w.thread = std::thread(RunPluginWatchdog);
}

void StopPluginGuard() {
  PluginWatchdog& w = ThePluginWatchdog();
  if (!w.thread.joinable()) return;
  {
    std::lock_guard guard(w.lock);
    w.stop = true;
  }
  w.wake.notify_all();
  w.thread.join();
}

int PluginGuardSlot(const std::string& file) {
  // A library is loaded once per run; the plug-in tables of tests come and go.
  const int used = std::min(gGuardSlotsUsed.load(), kGuardSlotCount);
  for (int i = 0; i < used; ++i)
    if (file.size() < kGuardFileBytes && file == gGuardTexts[i].file) return i;
  const int slot = gGuardSlotsUsed.fetch_add(1);
  if (slot >= kGuardSlotCount) {
    gGuardSlotsUsed = kGuardSlotCount;
    WriteDebugLog(std::string(kGuardWarning) + "more than " + std::to_string(kGuardSlotCount) +
                  " plug-in libraries; a crash in " + file + " cannot be named.");
    return -1;
  }
  CopyGuardText(gGuardTexts[slot].file, kGuardFileBytes, file);
  CopyGuardText(gGuardTexts[slot].name, kGuardNameBytes, file);
  return slot;
}

void NamePluginGuardSlot(int slot, const std::string& name) {
  if (slot < 0 || slot >= kGuardSlotCount) return;
  CopyGuardText(gGuardTexts[slot].name, kGuardNameBytes, name);
}

namespace {
// Counted for every call, recorded or not; only the loop thread calls.
int& PluginCallNesting() {
  static int nesting = 0;
  return nesting;
}
}  // namespace

int PluginCallDepth() { return PluginCallNesting(); }

// The record is written by the loop thread alone and read by the watchdog
// and the crash handler. It is written as a sequence lock: the slot is set
// to -1 first, then the fields, then the slot again with release order, so
// a reader that finds the same slot and serial before and after reading the
// fields has one call's record. On this machine these are plain stores: a
// plug-in call costs no locked instruction and one clock read.
namespace {
void WriteCallRecord(int slot, int member, int64_t start, uint64_t serial) {
  gCallSlot.store(-1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  gCallMember.store(member, std::memory_order_relaxed);
  gCallStart.store(start, std::memory_order_relaxed);
  gCallSerial.store(serial, std::memory_order_relaxed);
  gCallSlot.store(slot, std::memory_order_release);
}
}  // namespace

GuardedPluginCall::GuardedPluginCall(int slot, PluginCallMember member)
    : slot_(slot),
      outerSlot_(gCallSlot.load(std::memory_order_relaxed)),
      outerMember_(gCallMember.load(std::memory_order_relaxed)),
      outerStart_(gCallStart.load(std::memory_order_relaxed)),
      outerSerial_(gCallSerial.load(std::memory_order_relaxed)),
      serial_(0) {
  ++PluginCallNesting();
  if (slot_ < 0) return;
  serial_ = gNextCallSerial.load(std::memory_order_relaxed) + 1;
  gNextCallSerial.store(serial_, std::memory_order_relaxed);
  WriteCallRecord(slot_, static_cast<int>(member), PluginGuardNow(), serial_);
}

GuardedPluginCall::~GuardedPluginCall() {
  --PluginCallNesting();
  if (slot_ < 0) return;
  const int member = gCallMember.load(std::memory_order_relaxed);
  const int64_t start = gCallStart.load(std::memory_order_relaxed);
  WriteCallRecord(outerSlot_, outerMember_, outerStart_, outerSerial_);
  if (gWarnedSerial.load(std::memory_order_acquire) != serial_) return;
  const int64_t seconds = (PluginGuardNow() - start) / 1'000'000'000;
  WriteDebugLog(std::string("Plugin Manager: ") + gGuardTexts[slot_].name + " returned from " +
                GuardMemberText(member) + " after " + std::to_string(seconds) + " s");
}

void CheckPluginCall(int64_t nowNs) {
  const int slot = gCallSlot.load(std::memory_order_acquire);
  if (slot < 0 || slot >= kGuardSlotCount) return;
  const int member = gCallMember.load(std::memory_order_relaxed);
  const int64_t start = gCallStart.load(std::memory_order_relaxed);
  const uint64_t serial = gCallSerial.load(std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_acquire);
  // It changed while read.
  if (gCallSlot.load(std::memory_order_relaxed) != slot || gCallSerial.load(std::memory_order_relaxed) != serial)
    return;
  const int64_t seconds = (nowNs - start) / 1'000'000'000;
  const int limit = gGuardLimitSeconds.load();
  if (limit > 0 && seconds >= limit) {
    // The record stays: the crash handler names and marks the plug-in.
    ::raise(SIGABRT);
    return;
  }
  const int warn = gGuardWarnSeconds.load();
  if (warn <= 0 || seconds < warn || gWarnedSerial.load(std::memory_order_relaxed) == serial) return;
  gWarnedSerial.store(serial, std::memory_order_release);
  // An ordinary debug log line, written with one write() of its own: the
  // loop thread, which owns the log, is the one that hangs.
  const std::time_t wallClock = std::time(nullptr);
  std::tm local{};
  localtime_r(&wallClock, &local);
  const std::string entry = DebugLogLine(local, std::string(kGuardWarning) + gGuardTexts[slot].name +
                                                    " has not returned from " + GuardMemberText(member) + " for " +
                                                    std::to_string(seconds) + " s") +
                            "\n";
  GuardLine line;
  line.Add(entry.c_str());
  GuardAppendToDebugLog(line);
}

PluginCrashMarks ReadPluginCrashMarks(const std::string& path) {
  PluginCrashMarks marks;
  const std::optional<std::string> bytes = ReadCrashFile(path);
  if (!bytes) return marks;
  size_t malformed = 0;
  std::string line;
  bool overlong = false, hasNul = false;
  auto takeLine = [&] {
    const size_t tab1 = line.find('\t');
    const size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (overlong || hasNul || tab2 == std::string::npos || tab1 == 0) {
      if (!line.empty() || overlong) ++malformed;
    } else {
      const std::string file = line.substr(0, tab1);
      const std::string name = text::ToLower(line.substr(tab1 + 1, tab2 - tab1 - 1));
      const std::string member = line.substr(tab2 + 1);
      if (member == "load" || member == "create") marks.files.insert(file);
      else if (!name.empty()) marks.names[name] = member;
      else ++malformed;
    }
    line.clear();
    overlong = hasNul = false;
  };
  for (const char c : *bytes) {
    if (c == '\n') {
      takeLine();
      continue;
    }
    if (c == '\0') hasNul = true;
    if (line.size() < kMaxCrashMarkLine) line.push_back(c);
    else overlong = true;
  }
  if (!line.empty() || overlong) takeLine();
  if (malformed > 0)
    WriteDebugLog(std::string(kGuardWarning) + path + " has " + std::to_string(malformed) +
                  " line(s) that are not \"<file>\\t<name>\\t<member>\"; they are ignored.");
  return marks;
}

bool ForgetPluginCrash(const std::string& path, const std::string& name) {
  const std::optional<std::string> bytes = ReadCrashFile(path);
  if (!bytes) return true;
  const std::string lower = text::ToLower(name);
  std::string kept, line;
  bool dropped = false;
  auto keepLine = [&] {
    const size_t tab1 = line.find('\t');
    const size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
    const bool names = tab2 != std::string::npos && text::ToLower(line.substr(tab1 + 1, tab2 - tab1 - 1)) == lower;
    if (names) dropped = true;
    else if (line.size() <= kMaxCrashMarkLine) kept += line + "\n";  // an overlong line was never read
    else dropped = true;
    line.clear();
  };
  for (const char c : *bytes) {
    if (c == '\n') keepLine();
    else if (line.size() <= kMaxCrashMarkLine) line.push_back(c);
  }
  if (!line.empty()) keepLine();
  if (!dropped) return true;
  std::string error;
  if (platform::WriteFileAtomic(path, kept, &error)) {
    // The file under the name is a new one: crashes from now on go to it.
    if (gGuardCrashFd.load() < 0) return true;
    std::string why;
    const int fd = OpenCrashFileForAppend(path, why);
    if (const int old = gGuardCrashFd.exchange(fd); old >= 0) ::close(old);
    return true;
  }
  WriteDebugLog(std::string(kGuardWarning) + "cannot write " + path + ": " + error);
  return false;
}

}  // namespace dw
