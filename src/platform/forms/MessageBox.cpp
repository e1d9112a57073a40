/*
 * Sends a message to an installed recorder and nowhere else, or to the log and stderr and, when a
 * desktop is set, also to a form on it. ShowModal builds that form from three labels, disables the
 * other enabled forms and runs the event loop itself until a click, a key, an unload or a quit
 * request ends the wait. Afterwards it enables those forms again and unloads the box if it is
 * still there.
 */
#include "platform/forms/MessageBox.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "platform/forms/Desktop.h"
#include "platform/forms/Label.h"
#include "platform/system/Log.h"
#include "platform/pixels/PixelLoops.h"

namespace dw::platform {

namespace {
constexpr int kVkReturn = 13, kVkEscape = 27, kVkSpace = 32;
constexpr uint32_t kFaceColour = 0xF0F0F0, kEdgeColour = 0x808080;
// How long one nested wait runs before it looks at the quit flag again.
constexpr auto kModalSlice = std::chrono::seconds(1);

const char* IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Critical: return "critical";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Information: return "information";
    default: return "";
  }
}
}  // namespace

void MessageBox::Show(std::string_view text, std::string_view title, MessageIcon icon) {
  const std::string t(text), caption(title);
  if (recorder_) {
    recorder_(t, caption, icon);
    return;
  }
  std::string line = "MessageBox: " + caption;
  if (icon != MessageIcon::None) line += std::string(" (") + IconName(icon) + ")";
  line += ": " + t;
  WritePlatformLog(line);
  std::cerr << line << '\n';
  if (desktop_) ShowModal(t, caption);
}

void MessageBox::ShowModal(const std::string& text, const std::string& title) {
  Desktop& desktop = *desktop_;
  EventLoop& loop = desktop.Loop();
  // A desktop smaller than 480 by 180 shrinks the box to fit. On 1024 by 768 the box keeps its
  // full size and sits at 272, 294.
  const int w = std::min(480, desktop.Width()), h = std::min(180, desktop.Height());
  Form& box = desktop.CreateForm("MessageBox", title);
  const FormHandle handle = box.Handle();
  box.SetBackColour(kFaceColour);
  // Sizing the new window gives it its whole picture in the back colour.
  box.SetBounds((desktop.Width() - w) / 2, (desktop.Height() - h) / 2, w, h);
  FrameRect(box.Picture(), Rect{0, 0, w, h}, 1, ArgbFromColour(kEdgeColour));
  box.SetTopMost(true);

  auto& caption = box.Add<Label>("lblTitle");
  caption.SetBounds(12, 8, w - 24, 24);
  caption.SetTransparentBack(true);
  caption.SetFont(FontSpec{"Arial", 12, true});
  caption.SetCaption(title);
  auto& message = box.Add<Label>("lblText");
  // At the full height of 180 the text gets 84 rows, from 40 to 124, which leaves a gap before the
  // button at 132.
  message.SetBounds(12, 40, w - 24, h - 96);
  message.SetTransparentBack(true);
  message.SetWordWrap(true);
  message.SetFont(FontSpec{"Arial", 11});
  message.SetCaption(text);
  auto& ok = box.Add<Label>("lblOK");
  ok.SetBounds((w - 96) / 2, h - 48, 96, 36);
  ok.SetBackColour(0xE0E0E0);
  ok.SetAlign(Alignment::Center);
  ok.SetFont(FontSpec{"Arial", 12});
  ok.SetCaption("OK");

  // The handlers below hold this local by reference, so they must not run once this function has
  // returned.
  bool closed = false;
  ok.OnClick = [&closed] { closed = true; };
  box.OnKeyDown = [&closed](int& key, int) {
    if (key == kVkReturn || key == kVkEscape || key == kVkSpace) closed = true;
  };
  box.OnUnload = [&closed] { closed = true; };

  // Modal: the other forms take no input while the box is open.
  std::vector<FormHandle> disabled;
  // Only forms that were enabled are noted, so one that was disabled before stays disabled
  // afterwards. Handles are kept instead of pointers because a form may be unloaded during the
  // wait.
  for (const auto& f : desktop.ZOrder())
    if (f->Handle() != handle && f->Enabled()) {
      f->SetEnabled(false);
      disabled.push_back(f->Handle());
    }
  box.Show();
  while (!closed && !loop.QuitRequested()) loop.RunUntil([&] { return closed || loop.QuitRequested(); }, kModalSlice);
  for (FormHandle f : disabled)
    if (Form* form = desktop.Get(f)) form->SetEnabled(true);
  // The box may itself have been unloaded during the wait, so it is touched only while its handle
  // still finds a form.
  if (desktop.Get(handle)) {
    box.OnUnload = nullptr;
    desktop.Unload(handle);
  }
}

}  // namespace dw::platform
