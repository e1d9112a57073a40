#pragma once
// Small helpers many subsystems share. None raises a failure to its caller:
// a step that fails is skipped.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dw {

// True for an ordinary file that is not hidden (its name does not begin
// with ".").
bool IsOrdinaryFile(const std::string& path);

// Line n (1-based) of a text file, or "OVER" when the file ends first;
// n = 0 gives the last line, n < 0 an empty text. A missing, hidden or
// unreadable file (or a folder) gives "OVER" for n >= 1 and "" otherwise.
// Lines end at CR LF, CR or LF.
std::string ReadFileLine(const std::string& path, int n);

// The folder part of a path, keeping its trailing "/": "/music/a.mp3" gives
// "/music/", "/music/" its parent "/", "/" itself; a bare name gives "".
std::string FolderOfPath(std::string_view path);

// Makes the folder of the file at path the current folder ("\" and drive
// letters through the drive map). A path without a separator, or a folder
// that does not exist, changes nothing.
void ChangeDirTo(std::string_view path);

// Upper-cases every character that is first or follows a blank, lower-cases
// the rest (UTF-8 characters, not bytes). Unchanged while `noformat` is on.
std::string ProperCase(std::string_view text);

// Sorts a[first..last] in place, case-insensitively in the user's collation
// order. With keyAfterLineFeed an element's key is its text after the first
// line feed (the whole text when it holds none). Not stable. A range outside
// the array leaves it as it is.
void QuickSortStrings(std::vector<std::string>& a, std::ptrdiff_t first, std::ptrdiff_t last,
                      bool keyAfterLineFeed = false);
void QuickSortStrings(std::vector<std::string>& a, bool keyAfterLineFeed = false);

// The draw of position i..i+count-1 from a generator value: value lies in
// 0..span and maps evenly onto the count positions, never past the last.
size_t ScaleDraw(uint64_t value, uint64_t span, size_t count);

// Permutes a in place: each position takes an element drawn from itself and
// the positions after it.
template <std::uniform_random_bit_generator Generator>
void ShuffleArray(std::vector<std::string>& a, Generator& random) {
  if (a.size() < 2) return;
  const size_t upper = a.size() - 1;
  constexpr uint64_t span = static_cast<uint64_t>(Generator::max() - Generator::min());
  for (size_t i = 0; i < upper; ++i) {
    const uint64_t value = static_cast<uint64_t>(random() - Generator::min());
    std::swap(a[i], a[i + ScaleDraw(value, span, upper - i + 1)]);
  }
}
// The same, drawing from the program's generator.
void ShuffleArray(std::vector<std::string>& a);

// Waits the given seconds (fractions allowed) while timers, input and other
// handlers go on running: the event loop is pumped in 50 ms slices. Measured
// on the steady clock, so a wait across midnight lasts what it was asked.
// Zero or less returns at once; without a platform layer it only sleeps.
void WaitSeconds(double seconds);

// "hh:mm:ss" (exactly 8 characters) or "mm:ss" as whole seconds; parts that
// are not numbers count 0.
int32_t TimeToSeconds(std::string_view text);

}  // namespace dw

namespace dw {

// True when the modification time of the file or folder at path can be read.
// A missing file or folder gives false silently; any other failure (a
// folder that may not be searched, a name too long, a loop of links) gives
// false and the debug log line "File Exists Error Number: <errno> <text>".
bool FileExists(const std::string& path);

}  // namespace dw
