#pragma once
// A screen's text boxes by index, for the words and screen changes that read
// or type into them.
namespace dw {

class SkinForm;
namespace platform {
class TextBox;
}

// The screen's text box of that index; nullptr when it has none there.
platform::TextBox* TextBoxAt(const SkinForm& screen, int index);

}  // namespace dw
