#pragma once
// A checked reference to a screen. The screen list, the dispatcher and every
// handler keep screens by handle: a handle answers its screen only while
// that screen is loaded. Unloading hides a screen at once and frees it when
// the event loop has unwound, so a handler further up the stack may finish
// with the screen it holds. Handles are never reused within a run.
#include <cstdint>
#include <stdexcept>

namespace dw {

class SkinForm;

// Raised on the use of a handle whose screen is unloaded.
struct ScreenGone : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScreenHandle {
 public:
  ScreenHandle() = default;
  explicit ScreenHandle(std::uint64_t id) : id_(id) {}

  std::uint64_t Id() const { return id_; }
  // Names some screen, loaded or not.
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const ScreenHandle&) const = default;

  // The screen while it is loaded; nullptr once it is unloaded, and for the
  // empty handle.
  SkinForm* Get() const;
  bool Loaded() const { return Get() != nullptr; }
  // The screen; raises ScreenGone when it is not loaded.
  SkinForm& operator*() const;
  SkinForm* operator->() const { return &**this; }

 private:
  std::uint64_t id_ = 0;
};

// A new, hidden, empty screen (its window made, its tables holding their
// empty element 0). Needs the platform runtime.
ScreenHandle NewScreen();
// Unloads a screen: releases it from the screen tables, hides its window at
// once and frees it when the event loop has unwound. False when it is not
// loaded.
bool UnloadScreen(ScreenHandle screen);

}  // namespace dw
