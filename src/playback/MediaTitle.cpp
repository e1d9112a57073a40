#include "playback/MediaTitle.h"

namespace dw {

// Titles from tags and file names are not built yet: no title is known.
std::string GetMediaTitle(const std::string& /*path*/, bool /*readTags*/, const std::string& /*format*/,
                          int16_t /*showExtensions*/) {
  return {};
}

}  // namespace dw
