#include "shell/DebugLog.h"

#include "platform/Runtime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"

namespace dw {
namespace {

std::tm SystemLocalTime() {
  std::time_t t = std::time(nullptr);
  std::tm out{};
  ::localtime_r(&t, &out);
  return out;
}

// A trace line of a receiver is written only while its own switch is on.
bool AdmittedByFilters(std::string_view text, const ShellState& s) {
  if (!s.srdebug && text.find("SR--->") != std::string_view::npos) return false;
  if (!s.xmdebug && text.find("XM--->") != std::string_view::npos) return false;
  if (!s.hddebug && text.find("HD--->") != std::string_view::npos) return false;
  return true;
}

// Appends line to the file in one write and closes it again. Anything but
// an ordinary file (a folder, a pipe) is left alone; a failure loses the
// entry and nothing else.
void AppendToFile(const std::string& path, const std::string& line) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  ::close(fd);
}

}  // namespace

std::string DebugLogLine(const std::tm& when, std::string_view text) {
  // The general date form: the date alone at exactly midnight.
  const bool midnight = when.tm_hour == 0 && when.tm_min == 0 && when.tm_sec == 0;
  char stamp[128];
  size_t n = std::strftime(stamp, sizeof stamp, midnight ? "%x" : "%x %X", &when);
  std::string line(stamp, n);
  line += ": ";
  line.reserve(line.size() + text.size());
  // Control characters are spelled out, so an outside text cannot end the
  // line and forge entries of its own.
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 32) {
      line += "\\x";
      line += kHex[b >> 4];
      line += kHex[b & 0x0F];
    } else {
      line += c;
    }
  }
  return line;
}

// The local time of the platform clock (a test's fake clock moves it).
static std::tm PlatformLocalTime(platform::Runtime& runtime) {
  const platform::LocalDateTime t = runtime.GetClock().Local();
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  std::tm normalised = tm;
  if (std::mktime(&normalised) != -1) tm.tm_wday = normalised.tm_wday, tm.tm_yday = normalised.tm_yday;
  return tm;
}

void WriteDebugLog(std::string_view text) {
  const App& a = app();
  if (!a.shell.debugmode) return;
  if (!AdmittedByFilters(text, a.shell)) return;
  // Before the folders are settled there is no log file to write to.
  if (a.files.mypath.empty()) return;
  const std::tm when = a.log.now ? a.log.now() : a.runtime ? PlatformLocalTime(*a.runtime) : SystemLocalTime();
  AppendToFile(LogFilePath("debug.txt"), DebugLogLine(when, text) + "\r\n");
}

void RotateDebugLog() {
  const ShellState& s = app().shell;
  auto value = s.Variables.Get("debugfresh");
  bool fresh = value && num::ParseSwitch(*value, s.DecimalComma).value_or(false);
  if (!fresh || !s.debugmode || app().files.mypath.empty()) return;
  const std::string old = LogFilePath("debug.old");
  ::unlink(old.c_str());  // a missing debug.old is no failure
  ::rename(LogFilePath("debug.txt").c_str(), old.c_str());  // nor a missing debug.txt
}

}  // namespace dw
