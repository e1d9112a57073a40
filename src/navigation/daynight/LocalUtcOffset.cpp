/*
 * Asks the C library for the UTC offset of a date's local noon, and separately checks whether the
 * TZ setting names a zone that can be found.
 */
#include "navigation/daynight/LocalUtcOffset.h"

#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <string_view>

namespace dw {
namespace {

constexpr const char* kZoneInfoFolder = "/usr/share/zoneinfo/";

bool IsZoneFile(const std::string& path) {
  // A folder such as "America" exists too but is no zone, hence the test for a regular file.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

double UtcOffsetHoursAt(int year, int month, int day) {
  ::tzset();
  std::tm noon{};
  noon.tm_year = year - 1900;
  noon.tm_mon = month - 1;
  noon.tm_mday = day;
  noon.tm_hour = 12;
  // A negative value lets mktime decide whether daylight saving holds on that date.
  noon.tm_isdst = -1;
  const std::time_t t = std::mktime(&noon);
  if (t == static_cast<std::time_t>(-1)) return 0;
  std::tm local{};
  if (!::localtime_r(&t, &local)) return 0;
  // The library counts seconds east of UTC: 19800 becomes 5.5.
  return static_cast<double>(local.tm_gmtoff) / 3600.0;
}

std::optional<std::string> UnknownTimeZone(const char* tz) {
  if (!tz || !*tz) return std::nullopt;
  std::string_view name(tz);
  if (name.front() == ':') name.remove_prefix(1);
  if (name.empty()) return std::nullopt;
  // A digit marks the text as a rule, which is accepted without being parsed.
  for (char c : name)
    if (std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  if (name.front() == '/') {
    if (IsZoneFile(std::string(name))) return std::nullopt;
    return "the file it names does not exist";
  }
  // A name that climbs out of the zone folder is no zone of it.
  if (name.find("..") == std::string_view::npos && IsZoneFile(kZoneInfoFolder + std::string(name)))
    return std::nullopt;
  return std::string("no zone of that name under ") + kZoneInfoFolder;
}

}  // namespace dw
