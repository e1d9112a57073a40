/*
 * Builds the file name of one step picture and tells whether a set has a picture at all. The
 * existence test accepts any run of characters for the star, not just a number, so it does not
 * prove that a given step's file is there.
 */
#include "screen/StepPictureFiles.h"

#include <filesystem>
#include <system_error>

#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {

namespace {

// Whole-text match with "*" for any run; no backtracking beyond the last
// star, so the work stays linear in practice and bounded by both lengths.
bool Matches(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes behind it: for
      // "vol*.bmp" and "vol12.bmp" it takes "1", then "2", before the dot fits.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string StepPictureName(const std::string& style, int32_t number) {
  std::string out;
  for (char c : style) {
    if (c == '*') out += std::to_string(number);
    else out += c;
  }
  return out;
}

bool StepPicturesExist(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last.find('*') == std::string::npos) {
    const auto found = paths::Resolve(path);
    return found && paths::FileExists(*found);
  }
  // The slash stays on the folder, so a path directly under the root gives "/" and not an empty
  // text.
  const auto folder = paths::Resolve(slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1));
  if (!folder || !paths::FolderExists(*folder)) return false;
  const std::string pattern = text::ToLower(last);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so an entry whose type cannot be read is passed over without ending the
    // scan.
    std::error_code typeError;
    if (it->is_regular_file(typeError) && Matches(pattern, text::ToLower(it->path().filename().string()))) return true;
  }
  return false;
}

}  // namespace dw
