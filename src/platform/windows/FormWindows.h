#pragma once
// Our own forms as windows of the registry: what other programs' windows
// are asked to do, done to a form of the desktop.
#include <functional>

#include "platform/forms/Desktop.h"
#include "platform/windows/WindowBackEnd.h"

namespace dw::platform {

class FormWindows : public WindowBackEnd {
 public:
  // desktop answers the desktop of the moment (none before the platform is
  // open); raiseDisplay brings the program's display window to the front.
  FormWindows(std::function<Desktop*()> desktop, std::function<void()> raiseDisplay);

  std::vector<std::uint64_t> TopLevel() override;
  bool Alive(std::uint64_t id) override;
  std::string Caption(std::uint64_t id) override;
  std::vector<std::string> ClassNames(std::uint64_t id) override;
  std::optional<Rect> Bounds(std::uint64_t id) override;
  void Move(std::uint64_t id, const Rect& to) override;
  void Show(std::uint64_t id) override;
  void Hide(std::uint64_t id) override;
  void Close(std::uint64_t id) override;
  void SetTopMost(std::uint64_t id, bool on) override;
  void Raise(std::uint64_t id) override;
  void Lower(std::uint64_t id) override;
  void PlaceBehind(std::uint64_t id, std::uint64_t other) override;
  void SetOpacity(std::uint64_t id, std::optional<int> alpha, bool clickThrough) override;
  void Clip(std::uint64_t id, const Rect& inside) override;
  void Repaint(std::uint64_t id) override;
  void SetForeground(std::uint64_t id) override;
  std::uint64_t Foreground() override;
  // The keys reach the form's own key handlers, as typed keys would.
  void TypeKeys(std::uint64_t id, const std::string& keys) override;
  void PostKey(std::uint64_t id, int virtualKey) override;

 private:
  Form* Get(std::uint64_t id) const;

  std::function<Desktop*()> desktop_;
  std::function<void()> raiseDisplay_;
};

}  // namespace dw::platform
