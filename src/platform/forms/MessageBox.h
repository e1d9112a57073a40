#pragma once
// The message box: a modal box with one OK button. On a real display it is
// drawn as a form over everything and waits for the user while timers and
// other events go on running; headless (and in tests) the text goes to the
// log and stderr and the call returns at once. Tests may install a recorder,
// which then takes every box instead.
#include <functional>
#include <string>
#include <string_view>

namespace dw::platform {

class Desktop;

enum class MessageIcon { None, Critical, Warning, Information };

class MessageBox {
 public:
  using Recorder = std::function<void(const std::string& text, const std::string& title, MessageIcon icon)>;

  // The desktop to draw on; nullptr (the default) means headless.
  void SetDesktop(Desktop* desktop) { desktop_ = desktop; }
  void SetRecorder(Recorder recorder) { recorder_ = std::move(recorder); }
  // Returns when the box is closed (at once when headless or recorded).
  void Show(std::string_view text, std::string_view title, MessageIcon icon = MessageIcon::None);

 private:
  void ShowModal(const std::string& text, const std::string& title);

  Desktop* desktop_ = nullptr;
  Recorder recorder_;
};

}  // namespace dw::platform
