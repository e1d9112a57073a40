#include "shell/Helpers.h"

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <thread>
#include <bit>
#include <cwchar>
#include <cwctype>

#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Letter case follows Unicode whatever the process's locale is; without a
// UTF-8 locale on the machine only ASCII letters change case.
locale_t CaseLocale() {
  static const locale_t loc = [] {
    locale_t l = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!l) l = ::newlocale(LC_CTYPE_MASK, "C.utf8", locale_t{});
    return l;
  }();
  return loc;
}

char32_t ToUpperChar(char32_t c) {
  if (c < 0x80) return static_cast<char32_t>(text::ToUpperAscii(static_cast<char>(c)));
  locale_t l = CaseLocale();
  return l ? static_cast<char32_t>(::towupper_l(static_cast<wint_t>(c), l)) : c;
}

char32_t ToLowerChar(char32_t c) {
  if (c < 0x80) return static_cast<char32_t>(text::ToLowerAscii(static_cast<char>(c)));
  locale_t l = CaseLocale();
  return l ? static_cast<char32_t>(::towlower_l(static_cast<wint_t>(c), l)) : c;
}

// The text after k characters.
std::string_view AfterChars(std::string_view s, size_t k) {
  size_t i = 0;
  while (k-- > 0 && i < s.size()) text::DecodeUtf8At(s, i);
  return s.substr(i);
}

// A key that orders like a case-insensitive comparison in the process's
// collation (LC_COLLATE): the lower-cased text, transformed once so that
// sorting compares plain wide strings.
std::wstring SortKey(std::string_view s, bool keyAfterLineFeed) {
  if (keyAfterLineFeed) {
    size_t lf = s.find('\n');
    if (lf != std::string_view::npos) s = s.substr(lf + 1);
  }
  std::wstring folded;
  folded.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t start = i;
    auto cp = text::DecodeUtf8At(s, i);
    // A byte that is not UTF-8 sorts as the Latin-1 character of that value.
    char32_t c = cp ? *cp : static_cast<unsigned char>(s[start]);
    if (c == 0) c = 1;  // a NUL would end the transformed key early
    folded += static_cast<wchar_t>(ToLowerChar(c));
  }
  size_t n = std::wcsxfrm(nullptr, folded.c_str(), 0);
  if (n == static_cast<size_t>(-1)) return folded;
  std::wstring key(n, L'\0');
  std::wcsxfrm(key.data(), folded.c_str(), n + 1);
  return key;
}

// Sorts a[first..last] by keys with the library's sort: the way out when
// the partition sort meets an input shaped against its middle pivot.
void SortByKeys(std::vector<std::string>& a, std::vector<std::wstring>& keys, size_t first, size_t last) {
  std::vector<size_t> order(last - first + 1);
  for (size_t k = 0; k < order.size(); ++k) order[k] = first + k;
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return keys[x] < keys[y]; });
  std::vector<std::string> movedA;
  std::vector<std::wstring> movedKeys;
  movedA.reserve(order.size());
  movedKeys.reserve(order.size());
  for (size_t k : order) {
    movedA.push_back(std::move(a[k]));
    movedKeys.push_back(std::move(keys[k]));
  }
  for (size_t k = 0; k < order.size(); ++k) {
    a[first + k] = std::move(movedA[k]);
    keys[first + k] = std::move(movedKeys[k]);
  }
}

// The partition sort over a[first..last] with keys[] moving alongside.
// Recurses into the smaller part and loops over the larger, so the depth
// stays logarithmic; after depthLeft rounds (inputs such as an organ pipe,
// which make the middle pivot quadratic) the rest is sorted by SortByKeys.
void SortRange(std::vector<std::string>& a, std::vector<std::wstring>& keys, std::ptrdiff_t first,
               std::ptrdiff_t last, int depthLeft) {
  while (first < last) {
    if (depthLeft-- <= 0) {
      SortByKeys(a, keys, static_cast<size_t>(first), static_cast<size_t>(last));
      return;
    }
    const std::wstring pivot = keys[static_cast<size_t>((first + last) / 2)];
    std::ptrdiff_t i = first, j = last;
    do {
      while (keys[static_cast<size_t>(i)] < pivot) ++i;
      while (keys[static_cast<size_t>(j)] > pivot) --j;
      if (i <= j) {
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
        std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - first < last - i) {
      if (first < j) SortRange(a, keys, first, j, depthLeft);
      first = i;
    } else {
      if (i < last) SortRange(a, keys, i, last, depthLeft);
      last = j;
    }
  }
}

}  // namespace

bool IsOrdinaryFile(const std::string& path) {
  if (!paths::FileExists(path)) return false;
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string::npos ? std::string_view(path)
                                                     : std::string_view(path).substr(slash + 1);
  return name.empty() || name.front() != '.';
}

std::string ReadFileLine(const std::string& path, int n) {
  const std::string missing = n >= 1 ? "OVER" : "";
  auto found = paths::Resolve(path);
  if (!found || !IsOrdinaryFile(*found)) return missing;
  if (n < 0) return {};
  auto lines = text::ReadLines(*found);
  if (!lines) return missing;
  if (n == 0) return lines->empty() ? std::string() : lines->back();
  if (static_cast<size_t>(n) > lines->size()) return "OVER";
  return (*lines)[static_cast<size_t>(n) - 1];
}

std::string FolderOfPath(std::string_view path) {
  std::string_view p = path;
  if (!p.empty() && p.back() == '/') p.remove_suffix(1);
  size_t slash = p.rfind('/');
  // The root is its own folder.
  if (slash == std::string_view::npos) return (!path.empty() && path.front() == '/') ? "/" : "";
  return std::string(p.substr(0, slash + 1));
}

void ChangeDirTo(std::string_view path) {
  const std::string p = paths::MapDrive(path, app().shell.drivemap);
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return;
  auto folder = paths::Resolve(slash == 0 ? std::string("/") : p.substr(0, slash));
  if (!folder || !paths::FolderExists(*folder)) return;
  if (::chdir(folder->c_str()) != 0) return;  // the current folder stays as it was
}

std::string ProperCase(std::string_view text) {
  if (app().shell.noformat) return std::string(text);
  std::string out;
  out.reserve(text.size());
  bool upperNext = true;  // the first character, and any after a blank
  for (size_t i = 0; i < text.size();) {
    size_t start = i;
    auto cp = text::DecodeUtf8At(text, i);
    if (!cp) {
      out.append(text.substr(start, i - start));
      upperNext = false;
      continue;
    }
    text::AppendUtf8(out, upperNext ? ToUpperChar(*cp) : ToLowerChar(*cp));
    upperNext = *cp == U' ';
  }
  return out;
}

void QuickSortStrings(std::vector<std::string>& a, std::ptrdiff_t first, std::ptrdiff_t last,
                      bool keyAfterLineFeed) {
  const auto size = static_cast<std::ptrdiff_t>(a.size());
  if (first < 0 || last >= size || first >= last) return;
  std::vector<std::wstring> keys(a.size());
  for (std::ptrdiff_t k = first; k <= last; ++k)
    keys[static_cast<size_t>(k)] = SortKey(a[static_cast<size_t>(k)], keyAfterLineFeed);
  // Twice the depth a balanced sort needs.
  const int depth = 2 * (std::bit_width(static_cast<size_t>(last - first + 1)) + 1);
  SortRange(a, keys, first, last, depth);
}

void QuickSortStrings(std::vector<std::string>& a, bool keyAfterLineFeed) {
  QuickSortStrings(a, 0, static_cast<std::ptrdiff_t>(a.size()) - 1, keyAfterLineFeed);
}

size_t ScaleDraw(uint64_t value, uint64_t span, size_t count) {
  if (value > span) value = span;
  const auto scaled = static_cast<unsigned __int128>(value) * count / (static_cast<unsigned __int128>(span) + 1);
  return static_cast<size_t>(scaled);
}

void ShuffleArray(std::vector<std::string>& a) { ShuffleArray(a, app().shell.Random); }

int32_t TimeToSeconds(std::string_view text) {
  double seconds;
  if (text::CharCount(text) == 8)
    seconds = num::LeadingNumber(text) * 3600 + num::LeadingNumber(AfterChars(text, 3)) * 60 +
              num::LeadingNumber(AfterChars(text, 6));
  else
    seconds = num::LeadingNumber(text) * 60 + num::LeadingNumber(AfterChars(text, 3));
  return num::ToInt32(seconds).value_or(0);
}

void WaitSeconds(double seconds) {
  if (!(seconds > 0)) return;
  // Bounded: a wait longer than a day is cut to a day.
  const double capped = seconds < 86400.0 ? seconds : 86400.0;
  const auto total = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(capped));
  if (app().runtime) app().runtime->Loop().PumpFor(total, std::chrono::milliseconds(50));
  else std::this_thread::sleep_for(total);
}

bool FileExists(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return true;
  const int error = errno;
  if (error == ENOENT || error == ENOTDIR) return false;
  WriteDebugLog("File Exists Error Number: " + std::to_string(error) + " " + std::strerror(error));
  return false;
}

}  // namespace dw
