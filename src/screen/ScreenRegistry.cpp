#include "screen/ScreenRegistry.h"

#include <atomic>

#include "platform/forms/Desktop.h"
#include "platform/loop/EventLoop.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"

namespace dw {

namespace {
// One count for the whole run, so that a handle kept past a fresh App (a
// full restart) never names another screen.
std::uint64_t NextScreenId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

ScreenRegistry::ScreenRegistry() : unloaded_(std::make_shared<std::vector<std::unique_ptr<SkinForm>>>()) {}

ScreenRegistry::~ScreenRegistry() = default;

ScreenHandle ScreenRegistry::Create(platform::Desktop& desktop) {
  const ScreenHandle handle{NextScreenId()};
  std::unique_ptr<SkinForm> screen(new SkinForm(desktop, handle));
  // However the window goes, the screen goes with it.
  screen->Window().OnUnload = [handle] { app().screen.Loaded.WindowUnloaded(handle); };
  live_.emplace(handle.Id(), std::move(screen));
  return handle;
}

SkinForm* ScreenRegistry::Get(ScreenHandle handle) const {
  auto it = live_.find(handle.Id());
  return it == live_.end() ? nullptr : it->second.get();
}

bool ScreenRegistry::Unload(ScreenHandle handle) {
  SkinForm* screen = Get(handle);
  if (!screen) return false;
  platform::Desktop& desktop = screen->Window().GetDesktop();
  // Unloading the window runs WindowUnloaded; a window that is gone already
  // leaves that to us.
  if (!desktop.Unload(screen->hWnd())) WindowUnloaded(handle);
  return true;
}

void ScreenRegistry::WindowUnloaded(ScreenHandle handle) {
  auto it = live_.find(handle.Id());
  if (it == live_.end()) return;
  platform::EventLoop& loop = it->second->Window().GetDesktop().Loop();
  unloaded_->push_back(std::move(it->second));
  live_.erase(it);
  // Freed before the window itself, whose release the desktop defers after
  // this; a registry gone meanwhile took its screens with it.
  std::weak_ptr<std::vector<std::unique_ptr<SkinForm>>> graveyard = unloaded_;
  loop.DeferUntilUnwound([graveyard] {
    if (auto screens = graveyard.lock()) screens->clear();
  });
}

SkinForm* ScreenHandle::Get() const { return id_ ? app().screen.Loaded.Get(*this) : nullptr; }

SkinForm& ScreenHandle::operator*() const {
  SkinForm* screen = Get();
  if (!screen) throw ScreenGone("the screen is unloaded");
  return *screen;
}

ScreenHandle NewScreen() {
  if (!app().runtime) throw std::logic_error("NewScreen: no platform runtime");
  return app().screen.Loaded.Create(app().runtime->GetDesktop());
}

bool UnloadScreen(ScreenHandle screen) { return app().screen.Loaded.Unload(screen); }

}  // namespace dw
