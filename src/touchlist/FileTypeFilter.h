#pragma once
// Which file names a folder listing shows, from a list's `FileTypes` text:
// extensions separated by "," ("mp3,wma" or ".MP3,.WMA"), each compared
// whole and without regard to case; "*.*" as the whole text means every file.
// A DVD's VIDEO_TS.IFO is always shown.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class FileTypeFilter {
 public:
  explicit FileTypeFilter(std::string_view fileTypes);

  // name holds a "." (the caller lists names without one as folders only).
  bool Shows(std::string_view name) const;

 private:
  bool everyFile_ = false;
  std::vector<std::string> extensions_;  // upper case, without the "."
};

}  // namespace dw
