#include "screen/ScreenTextBox.h"

#include <cstddef>

#include "screen/frmSkin.h"

namespace dw {

platform::TextBox* TextBoxAt(const frmSkin& screen, int index) {
  if (index < 0 || static_cast<size_t>(index) >= screen.txt.size()) return nullptr;
  return screen.txt[static_cast<size_t>(index)];
}

}  // namespace dw
