#pragma once
// The loader window: a small box in the middle of the screen with a version
// line and a status line, shown while the start-up runs (never with "/Q").
// Its load handler runs the whole start-up; loading it again (a restart in
// the same process) runs the start-up again.
#include <string>

#include "platform/forms/FormHandle.h"

namespace dw {

namespace platform {
class Desktop;
class Form;
class Label;
}  // namespace platform

class LoaderForm {
 public:
  // The built-in look, in pixels.
  static constexpr int kWidth = 419;
  static constexpr int kHeight = 169;

  // Makes the hidden window with its built-in picture and two labels.
  explicit LoaderForm(platform::Desktop& desktop);
  // Unloads the window when the start-up has not done so.
  ~LoaderForm();
  LoaderForm(const LoaderForm&) = delete;
  LoaderForm& operator=(const LoaderForm&) = delete;

  // The start-up sequence (the load handler).
  void Form_Load();

  // The window; nullptr once it is unloaded.
  platform::Form* Window() const;
  platform::Label& VersionLabel() const { return *versionLabel_; }
  platform::Label& StatusLabel() const { return *statusLabel_; }
  // Puts a caption in the status line and, unless repaint is false,
  // repaints it at once.
  void SetStatus(const std::string& caption, bool repaint = true);
  // Repaints the status line at once (while the window is visible).
  void RepaintStatus();
  // Places the window in the middle of the screen.
  void Centre();
  // Shows the window, without taking the focus.
  void Show();
  void Unload();

 private:
  platform::Desktop& desktop_;
  platform::FormHandle handle_;
  platform::Label* versionLabel_ = nullptr;
  platform::Label* statusLabel_ = nullptr;
};

// The version date, 18 April 2009, in the user's short date form.
std::string VersionDateText();

// The loader's look from the skin folder's loader.skin: picture and size,
// and the two labels' places, colours, fonts and alignment. A missing file
// keeps the built-in look; the first failure ends the reading and keeps
// what was applied.
void LoadLoaderSkin(LoaderForm& loader);

}  // namespace dw
