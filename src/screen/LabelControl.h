#pragma once
// The control made for one label when its screen is first shown: its tag is
// the label's value code without quotes, its caption the text shown. View is
// the window control that draws it, once one is made; the record passes its
// caption and visibility on to it.
#include <string>

namespace dw {

namespace platform {
class Control;
}

struct LabelControl {
  std::string Tag;
  std::string Caption;
  bool Visible = true;
  platform::Control* View = nullptr;

  void SetCaption(std::string text);
  void SetVisible(bool on);
};

}  // namespace dw
