#pragma once
// The screens "enter" works on besides its own: the screen shown before the
// keyboard opened over it, and a loaded screen named by its skin file.
#include <string_view>

namespace dw {

class SkinForm;

// The loaded screen of that skin file name; nullptr when none is loaded.
SkinForm* LoadedScreen(std::string_view tag);

// The screen under the keyboard in the screen history (the top one when the
// history holds only one); nullptr when it is not loaded.
SkinForm* CallingScreen();

}  // namespace dw
