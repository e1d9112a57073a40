#pragma once
// The list file a list is saved to and loaded from. Lines end in CR LF.
// Line 1 is the selected index; every further line is one whole item text
// (type, value, display text) with its line feed written as "||". The plain
// form has no index line and every line is the value of an "LST" row.
// Blank lines are skipped when reading.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// The file's text for items (never empty) and the selection.
std::string ListFileText(const std::vector<std::string>& items, int32_t selection);

struct ListFileContent {
  int32_t index = 0;                // 0 in the plain form and for an empty file
  std::vector<std::string> items;   // exactly the rows read; may be empty
};

// lines as read from the file. A Windows path in a file or shortcut row
// ("SNGC:\Music\a.mp3") has its drive letter and "\" mapped.
ListFileContent ParseListFile(const std::vector<std::string>& lines, bool plain);

// The number the index line starts with, rounded; blanks around it allowed,
// no number reads 0, numbers past the 32-bit range stop at its ends.
int32_t ListIndex(std::string_view line);

}  // namespace dw
