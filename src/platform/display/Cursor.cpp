#include "platform/display/Cursor.h"

#include <limits>

#include "platform/display/Display.h"

namespace dw::platform {

int Cursor::ShowCursor(bool show) {
  // The count saturates rather than wrapping, whatever a loop asks.
  if (show && count_ < std::numeric_limits<int>::max()) ++count_;
  if (!show && count_ > std::numeric_limits<int>::min()) --count_;
  Apply();
  return count_;
}

void Cursor::SetArrowInvisible(bool invisible) {
  arrowInvisible_ = invisible;
  Apply();
}

void Cursor::Apply() { display_.ShowPointer(Visible()); }

}  // namespace dw::platform
