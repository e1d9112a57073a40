/*
 * Looks up a screen's text box by index, testing the sign before the unsigned cast.
 */
#include "screen/ScreenTextBox.h"

#include <cstddef>

#include "screen/SkinForm.h"

namespace dw {

platform::TextBox* TextBoxAt(const SkinForm& screen, int index) {
  if (index < 0 || static_cast<size_t>(index) >= screen.txt.size()) return nullptr;
  return screen.txt[static_cast<size_t>(index)];
}

}  // namespace dw
