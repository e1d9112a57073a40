#include "screen/LabelControl.h"

#include "draw/ScrollLabel.h"
#include "platform/forms/Label.h"
#include "shell/DebugLog.h"

namespace dw {

namespace {

// Cuts text to at most kMostCaptionBytes, never inside a UTF-8 character.
// Answers whether anything was cut.
bool CutToMost(std::string& text) {
  if (text.size() <= LabelControl::kMostCaptionBytes) return false;
  std::size_t end = LabelControl::kMostCaptionBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return true;
}

}  // namespace

void LabelControl::SetCaption(std::string text) {
  const std::size_t given = text.size();
  if (CutToMost(text)) {
    if (text == Caption) return;  // the same long text again: said once already
    WriteDebugLog("WARNING! Label text of " + std::to_string(given) + " bytes cut to " +
                  std::to_string(text.size()));
  }
  if (auto* label = dynamic_cast<platform::Label*>(View)) label->SetCaption(text);
  if (auto* scroller = dynamic_cast<ScrollLabel*>(View)) scroller->SetCaption(text);
  Caption = std::move(text);
  ++CaptionWrites;
}

void LabelControl::SetVisible(bool on) {
  Visible = on;
  if (View) View->SetVisible(on);
}

}  // namespace dw
