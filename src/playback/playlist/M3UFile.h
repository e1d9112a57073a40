#pragma once
// The M3U play list format as the program writes and reads it. Written:
// "#EXTM3U" first, then for every entry "#EXTINF:0,<title>" when it has a
// title and its path line; every line ends in CR LF. Read: "#EXTINF" lines
// give the title of the next path line (the text after their first ","),
// other lines beginning with "#" are comments, blank lines name nothing,
// every other line is one entry's path.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct M3UEntry {
  std::string path;
  std::string title;  // "" when the list gave none
  bool operator==(const M3UEntry&) const = default;
};

// A value as one line of a line-based file: CR and LF become blanks, so a
// title or path can never split its line or add an entry.
std::string OneLine(std::string_view text);

// Appends one entry's lines to a list's text.
void AppendM3UEntry(std::string& out, std::string_view path, std::string_view title);

// The bytes the whole text of these entries takes, at most (to reserve).
size_t M3USize(const std::vector<std::string>& paths, const std::vector<std::string>& titles);

// The whole text of a list of these entries (titles past the end of titles
// count as empty).
std::string M3UText(const std::vector<std::string>& paths, const std::vector<std::string>& titles);

// The entries of a list's lines, in order; blanks around a line are ignored.
// Titles are taken only with takeTitles (else "#EXTINF" lines are comments).
// Paths are given as written: mapping "\" and relative names is the caller's.
std::vector<M3UEntry> ParseM3U(const std::vector<std::string>& lines, bool takeTitles);

}  // namespace dw
