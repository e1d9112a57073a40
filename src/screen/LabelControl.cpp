#include "screen/LabelControl.h"

#include "platform/Label.h"

namespace dw {

void LabelControl::SetCaption(std::string text) {
  if (auto* label = dynamic_cast<platform::Label*>(View)) label->SetCaption(text);
  Caption = std::move(text);
}

void LabelControl::SetVisible(bool on) {
  Visible = on;
  if (View) View->SetVisible(on);
}

}  // namespace dw
