#pragma once
// The control made for one label when its screen is first shown: its tag is
// the label's value code without quotes, its caption the text shown. View is
// the window control that draws it, once one is made; the record passes its
// caption and visibility on to it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace dw {

namespace platform {
class Control;
}

struct LabelControl {
  // A longer caption is cut here with one "WARNING! " line: no screen shows
  // more, and every layout and compose would walk the rest.
  static constexpr std::size_t kMostCaptionBytes = 64 * 1024;

  std::string Tag;
  std::string Caption;
  bool Visible = true;
  platform::Control* View = nullptr;
  // How many times a caption was written; every write redraws the label.
  uint64_t CaptionWrites = 0;

  void SetCaption(std::string text);
  void SetVisible(bool on);
};

}  // namespace dw
