/*
 * Answers steady and local time from the system, or a fixed local time when one was given, and
 * turns text into a local time after checking it against the calendar.
 */
#include "platform/loop/SystemClock.h"

#include <cstdio>
#include <ctime>
#include <thread>

namespace dw::platform {

SteadyTime SystemClock::Now() const { return std::chrono::steady_clock::now(); }

LocalDateTime SystemClock::Local() const {
  if (fixedLocal_) return *fixedLocal_;
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The remainder is negative before 1970; adding 1000 below turns -1 into 999.
  const auto ms = std::chrono::duration_cast<Millis>(now.time_since_epoch()).count() % 1000;
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min,         tm.tm_sec,     static_cast<int>(ms < 0 ? ms + 1000 : ms)};
}

void SystemClock::SleepFor(std::chrono::nanoseconds d) {
  if (d > std::chrono::nanoseconds::zero()) std::this_thread::sleep_for(d);
}

std::optional<LocalDateTime> ParseLocalDateTime(const std::string& text) {
  LocalDateTime t;
  int used = 0;
  // %n stores how many characters were read and is not counted in the 6, so text left over after
  // the seconds is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                  &t.second, &used) != 6 ||
      static_cast<std::size_t>(used) != text.size())
    return std::nullopt;
  // The calendar says whether the day exists (no 31 April).
  std::tm check{};
  check.tm_year = t.year - 1900;
  check.tm_mon = t.month - 1;
  check.tm_mday = t.day;
  // Noon keeps a daylight-saving shift of an hour from changing the day.
  check.tm_hour = 12;
  // mktime normalises its argument: 31 April comes back as 1 May, which no longer matches this
  // copy.
  const std::tm asked = check;
  if (t.year < 1900 || t.month < 1 || t.month > 12 || t.hour > 23 || t.minute > 59 || t.second > 59 ||
      std::mktime(&check) == -1 || check.tm_mday != asked.tm_mday || check.tm_mon != asked.tm_mon)
    return std::nullopt;
  return t;
}

}  // namespace dw::platform
