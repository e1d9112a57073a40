#include "shell/DebugLog.h"

#include "platform/Runtime.h"

#include <unistd.h>

#include <chrono>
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

}  // namespace

namespace {

// Bytes a text byte takes in the log line: control characters are spelled
// out, so an outside text cannot end the line and forge entries of its own.
size_t LoggedBytes(unsigned char b) { return b < 32 ? 4 : 1; }

void AppendLogged(std::string& line, std::string_view text) {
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
}

// How much of the text fits in `room` bytes of log line, cut before a
// UTF-8 character's continuation bytes; the whole text when it all fits.
size_t FittingPrefix(std::string_view text, size_t room) {
  size_t used = 0, i = 0;
  for (; i < text.size(); ++i) {
    used += LoggedBytes(static_cast<unsigned char>(text[i]));
    if (used > room) break;
  }
  if (i == text.size()) return i;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return i;
}

}  // namespace

std::string DebugLogLine(const std::tm& when, std::string_view text) {
  // The general date form: the date alone at exactly midnight.
  const bool midnight = when.tm_hour == 0 && when.tm_min == 0 && when.tm_sec == 0;
  char stamp[128];
  size_t n = std::strftime(stamp, sizeof stamp, midnight ? "%x" : "%x %X", &when);
  std::string line(stamp, n);
  line += ": ";
  // A text longer than a line may be (a runaway expansion) is cut, and the
  // marker says how much was left out.
  const size_t room = kMaxDebugLineBytes - line.size();
  const size_t whole = FittingPrefix(text, room);
  if (whole == text.size()) {
    line.reserve(line.size() + text.size());
    AppendLogged(line, text);
    return line;
  }
  const size_t kept = FittingPrefix(text, room - kDebugLineCutMarkerBytes);
  AppendLogged(line, text.substr(0, kept));
  line += " [cut: " + std::to_string(text.size() - kept) + " more bytes]";
  return line;
}

// The local time of the platform clock (a test's fake clock moves it). The
// weekday and the day of the year come from the calendar, not from mktime,
// which would consult the time zone files for every entry.
static std::tm PlatformLocalTime(platform::Runtime& runtime) {
  using namespace std::chrono;
  const platform::LocalDateTime t = runtime.GetClock().Local();
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
  if (date.ok()) {
    const sys_days d{date};
    tm.tm_wday = static_cast<int>(weekday{d}.c_encoding());
    tm.tm_yday = static_cast<int>((d - sys_days{year{t.year} / January / 1}).count());
  }
  return tm;
}

// Before the folders are settled there is no log file to write to.
bool DebugLogOn() { return app().shell.debugmode && !app().files.mypath.empty(); }

void CloseDebugLog() { app().log.file.Close(); }

namespace {

// One entry, its line end, and what follows it (the shutdown's empty line).
void AppendEntry(std::string_view text, std::string_view after) {
  App& a = app();
  if (!a.shell.debugmode) {
    if (a.log.file.IsOpen()) a.log.file.Close();
    return;
  }
  if (!AdmittedByFilters(text, a.shell)) return;
  if (a.files.mypath.empty()) return;
  const std::tm when = a.log.now ? a.log.now() : a.runtime ? PlatformLocalTime(*a.runtime) : SystemLocalTime();
  std::string line = DebugLogLine(when, text);
  line += '\n';
  line += after;
  a.log.file.Append(LogFilePath("debug.txt"), line);
}

}  // namespace

void WriteDebugLog(std::string_view text) { AppendEntry(text, ""); }

void WriteDebugLogEnd(std::string_view text) { AppendEntry(text, "\n"); }

void RotateDebugLog() {
  const ShellState& s = app().shell;
  auto value = s.Variables.Get("debugfresh");
  bool fresh = value && num::ParseSwitch(*value, s.DecimalComma).value_or(false);
  if (!fresh || !s.debugmode || app().files.mypath.empty()) return;
  CloseDebugLog();  // the entries after the rotation go to a new debug.txt
  const std::string old = LogFilePath("debug.old");
  ::unlink(old.c_str());  // a missing debug.old is no failure
  ::rename(LogFilePath("debug.txt").c_str(), old.c_str());  // nor a missing debug.txt
}

}  // namespace dw
