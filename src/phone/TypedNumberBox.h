#pragma once
// The box a phone screen's number is typed into: a text box tagged
// "number_manual_rozed" (any letter case). Dialling and choosing a text
// message's recipient both read it.
#include <string>

#include "platform/forms/TextBox.h"
#include "screen/SkinForm.h"

namespace dw {

// The screen's first typed-number box; with nonEmpty, the first such box
// that holds text. None on a null screen.
platform::TextBox* TypedNumberBox(SkinForm* screen, bool nonEmpty);

// The box's text as it stands, and the box emptied; "" for no box.
std::string TakeTypedNumber(platform::TextBox* box);

}  // namespace dw
