#pragma once
// The title of a media file made from its name alone: the folders and,
// when asked, the extension removed, cut after "titlesafter".
#include <string>
#include <string_view>

namespace dw {

struct FileNameTitleRules {
  // Removes the extension (from the last "." of the name on).
  bool cutExtension = false;
  // A name ending in ".." keeps its dots even when the extension is cut.
  bool keepTrailingDots = false;
  // The "titlesafter" text: while the title holds it, the title becomes
  // what follows the first character of it; then "_" shows as " ". "" for
  // none (underscores stay).
  std::string_view titlesAfter;
};

// The title before its outer blanks are removed: the media title falls back
// to this form when its format gives nothing.
std::string UntrimmedFileNameTitle(std::string_view path, const FileNameTitleRules& rules);
// The title with leading and trailing blanks removed.
std::string FileNameTitle(std::string_view path, const FileNameTitleRules& rules);

}  // namespace dw
