#pragma once
// The loaded screens, owned here and found by handle, and the screens
// unloaded while a handler may still stand in them, kept until the event
// loop has unwound.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "shell/ScreenHandle.h"

namespace dw {

namespace platform {
class Desktop;
}

class ScreenRegistry {
 public:
  ScreenRegistry();
  ~ScreenRegistry();
  ScreenRegistry(const ScreenRegistry&) = delete;
  ScreenRegistry& operator=(const ScreenRegistry&) = delete;

  // A new screen with its window on the desktop.
  ScreenHandle Create(platform::Desktop& desktop);
  // The loaded screen of a handle, or nullptr.
  SkinForm* Get(ScreenHandle handle) const;
  // Hides the screen's window and frees the screen once the loop has
  // unwound. False for a screen that is not loaded.
  bool Unload(ScreenHandle handle);
  // Screens loaded now.
  std::size_t Count() const { return live_.size(); }

 private:
  // The screen's window was unloaded (by Unload or by anyone else).
  void WindowUnloaded(ScreenHandle handle);

  std::map<std::uint64_t, std::unique_ptr<SkinForm>> live_;
  std::shared_ptr<std::vector<std::unique_ptr<SkinForm>>> unloaded_;
};

}  // namespace dw
