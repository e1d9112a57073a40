/*
 * Writes local times with strftime and recognises such texts with strptime, both following the
 * process's LC_TIME locale. FileStamp passes a file's modification time to DateTimeText, while
 * IsDateOrTimeText tries ReadsWhole with each accepted format.
 */
#include "values/DateTimeText.h"

#include <sys/stat.h>

#include <ctime>

#include "shell/Paths.h"

namespace dw {

namespace {

// No date or time of any locale is longer; a longer text is not read.
constexpr size_t kLongestDateTime = 128;

bool ReadsWhole(const std::string& text, const char* format) {
  std::tm parts{};
  const char* end = ::strptime(text.c_str(), format, &parts);
  if (!end) return false;
  while (*end == ' ') ++end;
  // Trailing spaces are allowed, but any other leftover rejects the text.
  return *end == '\0';
}

}  // namespace

std::string DateTimeText(const std::tm& when) {
  char stamp[kLongestDateTime];
  const size_t n = std::strftime(stamp, sizeof stamp, "%x %X", &when);
  return std::string(stamp, n);
}

std::string FileStamp(const std::string& path) {
  const auto found = paths::Resolve(paths::ToSlashes(path));
  if (!found) return {};
  struct stat info {};
  if (::stat(found->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  std::tm local{};
  const time_t t = info.st_mtime;
  if (!::localtime_r(&t, &local)) return {};
  return DateTimeText(local);
}

bool IsDateOrTimeText(std::string_view text) {
  if (text.empty() || text.size() > kLongestDateTime || text.front() == ' ') return false;
  const std::string whole(text);
  // strptime stops at the first NUL, so without this test a text could pass on its front part
  // alone.
  if (whole.find('\0') != std::string::npos) return false;
  return ReadsWhole(whole, "%x %X") || ReadsWhole(whole, "%x") || ReadsWhole(whole, "%X");
}

}  // namespace dw
