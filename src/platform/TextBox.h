#pragma once
// An editable text control. The text is UTF-8; the caret (SelStart) and the
// selection length count characters, not bytes. Typed characters replace the
// selection; Backspace, Delete, Left, Right, Home and End edit and move.
#include <string>

#include "platform/Control.h"
#include "platform/FontSpec.h"

namespace dw::platform {

class TextBox : public Control {
 public:
  using Control::Control;

  const std::string& Text() const { return text_; }
  // Puts the caret at the end and clears the selection. Runs OnChange.
  void SetText(std::string text);
  // Characters in the text.
  int Length() const;
  int SelStart() const { return selStart_; }
  // Clamped to the text; clears the selection.
  void SetSelStart(int pos);
  int SelLength() const { return selLength_; }
  // Clamped to what follows the caret.
  void SetSelLength(int length);
  // The selected text; replacing it puts the new text in its place.
  std::string SelText() const;
  void SetSelText(std::string_view text);

  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool on) { multiLine_ = on; }
  // A locked box keeps its text against typing.
  bool Locked() const { return locked_; }
  void SetLocked(bool on) { locked_ = on; }
  // 0: no limit; in characters.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }
  const FontSpec& Font() const { return font_; }
  void SetFont(FontSpec font);
  uint32_t ForeColour() const { return fore_; }
  void SetForeColour(uint32_t colour);
  uint32_t BackColour() const { return back_; }
  void SetBackColour(uint32_t colour);

  // Draws the back and the text; the caret is drawn with the drawing layer's
  // text measure.
  void Paint(Surface& target) const override;
  bool TakesFocus() const override { return true; }
  void KeyDown(int& keyCode, int shift) override;
  void KeyPress(int& keyAscii) override;

  Handler OnChange;

 private:
  void Replace(std::string_view with);

  std::string text_;
  int selStart_ = 0;
  int selLength_ = 0;
  bool multiLine_ = false;
  bool locked_ = false;
  int maxLength_ = 0;
  FontSpec font_;
  uint32_t fore_ = 0;
  uint32_t back_ = 0xFFFFFF;
};

}  // namespace dw::platform
