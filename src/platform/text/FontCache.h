#pragma once
// The one place fonts are opened: a face is looked up (fontconfig) and
// opened (FreeType) once per family, size, bold and italic, and shared by
// everything that measures or draws with it, together with the glyphs it
// has rendered. Underline and strikethrough are drawn over the same face.
#include <memory>

#include "platform/text/Font.h"
#include "platform/text/FontSpec.h"

namespace dw::platform {

class FontCache {
 public:
  // The font for spec, or nullptr when none can be opened (which is
  // remembered too: a missing family is not looked up again).
  static std::shared_ptr<Font> Get(const FontSpec& spec);
  // Faces opened so far (at most kMostFaces).
  static std::size_t OpenFaces();
  // Closes every face; fonts handed out stay usable.
  static void Clear();

  // A skin uses a handful; past this many the cache starts afresh.
  static constexpr std::size_t kMostFaces = 64;
};

}  // namespace dw::platform
