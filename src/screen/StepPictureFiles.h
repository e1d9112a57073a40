#pragma once
// Step pictures of a slider: a style line such as "vol*.bmp" names a set
// of pictures, "*" standing for the step number.
#include <cstdint>
#include <string>

namespace dw {

// The style text with every "*" replaced by the number.
std::string StepPictureName(const std::string& style, int32_t number);

// True when a file exists for the path, "*" in its last component matching
// any run of characters (letter case aside), as the set's pictures do; a
// path without "*" must name an existing file.
bool StepPicturesExist(const std::string& path);

}  // namespace dw
