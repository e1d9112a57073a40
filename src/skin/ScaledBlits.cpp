#include "skin/ScaledBlits.h"

namespace dw {

// The scaled copy itself is not built yet; nothing is drawn.
void DrawImagePart(platform::Hdc /*dest*/, int32_t /*x*/, int32_t /*y*/, int32_t /*width*/, int32_t /*height*/,
                   platform::Hdc /*src*/, float /*scaleX*/, float /*scaleY*/, int32_t /*mode*/) {}

}  // namespace dw
