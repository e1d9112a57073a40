/*
 * Edits a UTF-8 string through a caret and a selection counted in characters, which become byte
 * offsets only where the string is cut or the caret is drawn. Typed characters, Backspace, Delete
 * and SetSelText all go through Replace, which applies the length limit, swaps the selection for
 * the new text, puts the caret after it and runs OnChange. SetText replaces the whole string
 * without that limit.
 */
#include "platform/forms/TextBox.h"

#include <algorithm>

#include "platform/forms/Form.h"
#include "platform/pixels/PixelLoops.h"
#include "platform/text/TextPainter.h"

namespace dw::platform {

namespace {
// Virtual-key numbers the box edits with.
constexpr int kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkRight = 39, kVkDelete = 46;

// Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the other bytes counts
// characters.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of character n (clamped to the end).
std::size_t ByteOffset(const std::string& s, int n) {
  // In "aéb", where é takes two bytes, n = 2 gives offset 3, and any n past the end gives the
  // size, 4.
  std::size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
  }
  return i;
}

int CharCount(std::string_view s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
}

std::string Utf8(int code) {
  std::string out;
  const auto u = static_cast<unsigned>(code);
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    // Three bytes reach up to 0xFFFF, the highest code KeyPress lets through. The euro sign,
    // 0x20AC, becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}
}  // namespace

void TextBox::SetText(std::string text) {
  text_ = std::move(text);
  selStart_ = Length();
  selLength_ = 0;
  Changed();
  if (OnChange) OnChange();
}

int TextBox::Length() const { return CharCount(text_); }

void TextBox::SetSelStart(int pos) {
  selStart_ = std::clamp(pos, 0, Length());
  selLength_ = 0;
  Changed();
}

void TextBox::SetSelLength(int length) {
  selLength_ = std::clamp(length, 0, Length() - selStart_);
  Changed();
}

std::string TextBox::SelText() const {
  const std::size_t a = ByteOffset(text_, selStart_), b = ByteOffset(text_, selStart_ + selLength_);
  return text_.substr(a, b - a);
}

void TextBox::SetSelText(std::string_view text) { Replace(text); }

void TextBox::Replace(std::string_view with) {
  if (maxLength_ > 0) {
    // The selected characters are about to go, so their places count as free: a limit of 10 with 9
    // characters, 3 of them selected, leaves room for 4. Longer input is cut after a whole
    // character.
    const int room = maxLength_ - (Length() - selLength_);
    if (room <= 0) return;
    if (CharCount(with) > room) with = with.substr(0, ByteOffset(std::string(with), room));
  }
  const std::size_t a = ByteOffset(text_, selStart_), b = ByteOffset(text_, selStart_ + selLength_);
  text_.replace(a, b - a, with);
  selStart_ += CharCount(with);
  selLength_ = 0;
  Changed();
  if (OnChange) OnChange();
}

void TextBox::SetAlign(Alignment a) {
  align_ = a;
  Changed();
}

void TextBox::SetRightToLeft(bool on) {
  rightToLeft_ = on;
  SetAlign(on ? Alignment::Right : Alignment::Left);
}

void TextBox::Paint(Surface& target) const {
  FillRect(target, Bounds(), ArgbFromColour(BackColour()));
  TextStyle style{Font(), ForeColour(), align_, multiLine_, std::nullopt};
  if (ShowsCaret()) style.caret = ByteOffset(text_, selStart_ + selLength_);
  PaintText(target, Bounds(), text_, style);
}

bool TextBox::ShowsCaret() const { return HasFocus() && Owner().HasFocus(); }

void TextBox::KeyDown(int& keyCode, int shift) {
  // The base call gets the key by reference, so the switch acts on whatever value it leaves there.
  Control::KeyDown(keyCode, shift);
  switch (keyCode) {
    // With a selection, Left goes to its start and Right to its end; otherwise they move one
    // character, and SetSelStart stops them at the ends of the text.
    case kVkLeft: SetSelStart(selLength_ > 0 ? selStart_ : selStart_ - 1); break;
    case kVkRight: SetSelStart(selLength_ > 0 ? selStart_ + selLength_ : selStart_ + 1); break;
    case kVkHome: SetSelStart(0); break;
    case kVkEnd: SetSelStart(Length()); break;
    case kVkDelete:
      if (locked_) break;
      // With nothing selected, the character after the caret is selected so that Replace removes
      // it. At the end of the text the length stays 0 and nothing changes.
      if (selLength_ == 0) selLength_ = std::min(1, Length() - selStart_);
      if (selLength_ > 0) Replace("");
      break;
    default: break;
  }
}

void TextBox::KeyPress(int& keyAscii) {
  Control::KeyPress(keyAscii);
  if (keyAscii == 0 || locked_) return;
  if (keyAscii == 8) {  // Backspace
    if (selLength_ == 0 && selStart_ > 0) {
      // Backspace steps back over one character and selects it, so Replace leaves the caret where
      // that character began.
      --selStart_;
      selLength_ = 1;
    }
    if (selLength_ > 0) Replace("");
    return;
  }
  if (keyAscii == 13) {
    if (multiLine_) Replace("\r\n");
    return;
  }
  if (keyAscii < 32 || keyAscii > 0xFFFF) return;  // other control characters
  if (keyAscii >= 0xD800 && keyAscii <= 0xDFFF) return;  // half of a pair, not a character
  Replace(Utf8(keyAscii));
}

}  // namespace dw::platform
