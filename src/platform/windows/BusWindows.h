#pragma once
// Windows that programs announced over the local bus. Such a window has no
// pixels of ours: each action is told to its program as one text ("@hide",
// "@move X Y W H" ...), and its place and visibility are what it was last
// told.
#include <functional>
#include <map>

#include "platform/bus/BusServer.h"
#include "platform/windows/WindowBackEnd.h"

namespace dw::platform {

class BusWindows : public WindowBackEnd {
 public:
  // bus answers the bus of the moment (none while the program has none).
  explicit BusWindows(std::function<BusServer*()> bus);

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
  // A bus window has no stacking of ours: raising and lowering tell nothing.
  void Raise(std::uint64_t) override {}
  void Lower(std::uint64_t) override {}
  void SetOpacity(std::uint64_t id, std::optional<int> alpha, bool clickThrough) override;
  void Clip(std::uint64_t, const Rect&) override {}
  void SetForeground(std::uint64_t id) override;
  // Which program is in front is not known over the bus.
  std::uint64_t Foreground() override { return 0; }
  void TypeKeys(std::uint64_t id, const std::string& keys) override;
  // Told as "@post MESSAGE WPARAM".
  void PostMessage(std::uint64_t id, int message, std::int64_t wParam) override;

 private:
  struct Known {
    Rect bounds;
  };
  void Tell(std::uint64_t id, const std::string& text);

  std::function<BusServer*()> bus_;
  // What each window was last told; windows whose program left are dropped
  // whenever the windows are listed.
  std::map<std::uint64_t, Known> known_;
};

}  // namespace dw::platform
