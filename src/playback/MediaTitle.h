#pragma once
// The title of a media file, made from its tags or its file name.
#include <cstdint>
#include <string>

namespace dw {

// format with "%artist%", "%album%", "%tracknumber%", "%genre%", "%year%"
// and "%title%" filled from the file's tags (readTags, with `useid3` above
// 0) or from its file name; showExtensions 1 keeps the extension of a title
// made from the file name, 0 drops it, -1 follows `showextensions`.
std::string GetMediaTitle(const std::string& path, bool readTags, const std::string& format, int16_t showExtensions);

}  // namespace dw
