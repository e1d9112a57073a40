#pragma once
// The text of one list row: three letters of type, then the value, then
// optionally a line feed and the text the row shows. A row has a display text
// only when its first line feed comes after at least one character of value;
// otherwise everything after the type is the value and is also what it shows.
#include <string>
#include <string_view>

namespace dw {

struct ItemParts {
  std::string_view type;   // the first three characters (fewer in a short text)
  std::string_view value;  // what GetItem, Text and GoIn use
  std::string_view desc;   // what the row shows: the display text, else the value
  bool hasDesc = false;
};

ItemParts SplitItem(std::string_view item);

// The value cut after its first "." ("012.News" gives "News"); a value
// without "." is returned whole. Drops leading numbers such as channel numbers.
std::string_view StripNumber(std::string_view value);

// The ten folder-like types, compared without regard to case: folders,
// shortcuts and library or iPod categories. Every other row is file-like.
bool IsFolderType(std::string_view type);

// The text written in a line of a list file: every line feed becomes "||"
// and carriage returns too, so that one item stays one line.
std::string ItemToLine(std::string_view item);
// The reverse: every "||" becomes a line feed.
std::string LineToItem(std::string_view line);

}  // namespace dw
