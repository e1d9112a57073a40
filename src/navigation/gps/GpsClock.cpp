/*
 * Turns the time and date text of a receiver line into a UTC moment and brings the system clock in
 * line with it. RmcUtc checks shape, digits and ranges before it converts; SetClockFromGps
 * compares whole minutes and calls the clock setter held in the GPS state when they differ.
 * Without a setter it does nothing.
 */
#include "navigation/gps/GpsClock.h"

#include <cstring>
#include <string>

#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

std::optional<int> TwoDigits(std::string_view text, size_t at) {
  if (at + 2 > text.size()) return std::nullopt;
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
  return (a - '0') * 10 + (b - '0');
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table; RmcUtc checks that before it calls.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// "hhmmss" with nothing after it but decimals of the second.
bool TimeShape(std::string_view time) {
  // Accepts "123519" and "123519.25"; "12351" and "123519Z" fail.
  if (time.size() < 6) return false;
  if (time.size() == 6) return true;
  if (time[6] != '.') return false;
  for (size_t i = 7; i < time.size(); ++i)
    if (time[i] < '0' || time[i] > '9') return false;
  return true;
}

}  // namespace

std::optional<std::time_t> RmcUtc(std::string_view time, std::string_view date) {
  if (!TimeShape(time) || date.size() != 6) return std::nullopt;
  const auto hour = TwoDigits(time, 0), minute = TwoDigits(time, 2), second = TwoDigits(time, 4);
  const auto day = TwoDigits(date, 0), month = TwoDigits(date, 2), year = TwoDigits(date, 4);
  if (!hour || !minute || !second || !day || !month || !year) return std::nullopt;
  if (*hour > 23 || *minute > 59 || *second > 59 || *month < 1 || *month > 12) return std::nullopt;
  const int fullYear = 2000 + *year;
  if (*day < 1 || *day > DaysInMonth(fullYear, *month)) return std::nullopt;
  std::tm tm{};
  tm.tm_year = fullYear - 1900;
  tm.tm_mon = *month - 1;
  tm.tm_mday = *day;
  tm.tm_hour = *hour;
  tm.tm_min = *minute;
  tm.tm_sec = *second;
  // timegm reads the fields as UTC; mktime would shift the moment by the machine's time zone.
  return ::timegm(&tm);
}

// Seconds alone do not trigger a set: 12:35:02 against 12:35:58 is left alone, while 12:35:59
// against 12:36:00 is set.
void SetClockFromGps(std::time_t utc) {
  GpsState& gps = app().navigation.gps;
  platform::SystemClockSetter* clock = gps.ClockSetter.get();
  if (!clock) return;
  // The same date and minute: the clock already agrees closely enough.
  if (utc / 60 == clock->UtcNow() / 60) return;
  const int error = clock->SetUtc(utc);
  // ClockWarned is not cleared here, so later failures stay silent, though later calls still try
  // to set the clock.
  if (error == 0 || gps.Poll.ClockWarned) return;
  gps.Poll.ClockWarned = true;
  WriteDebugLog("WARNING! GPS: the clock cannot be set from the receiver (" + std::string(std::strerror(error)) +
                "); \"gpstime\" needs the program to hold CAP_SYS_TIME");
}

}  // namespace dw
