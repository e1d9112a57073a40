#pragma once
// An editable text control. The text is UTF-8; the caret (SelStart) and the
// selection length count characters, not bytes. Typed characters replace the
// selection; Backspace, Delete, Left, Right, Home and End edit and move.
#include <string>

#include "platform/forms/TextControl.h"

namespace dw::platform {

class TextBox : public TextControl {
 public:
  using TextControl::TextControl;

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
  // How each line of the text sits in the box's width.
  Alignment Align() const { return align_; }
  void SetAlign(Alignment a);
  // The reading direction: a right-to-left box sits at the right edge. The
  // characters keep their order (no bidirectional reordering).
  bool RightToLeft() const { return rightToLeft_; }
  void SetRightToLeft(bool on);
  // A locked box keeps its text against typing.
  bool Locked() const { return locked_; }
  void SetLocked(bool on) { locked_ = on; }
  // 0: no limit; in characters.
  void SetMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }

  // Draws the back and the text, and the caret at the insertion point while
  // the box has the focus of the active form (one caret on the desktop, as
  // typed keys go to one place). The caret is steady: a blink would wake the
  // idle program twice a second.
  void Paint(Surface& target) const override;
  bool ShowsCaret() const;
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
  bool rightToLeft_ = false;
  Alignment align_ = Alignment::Left;
  bool locked_ = false;
  int maxLength_ = 0;
};

}  // namespace dw::platform
