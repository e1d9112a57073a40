/*
 * Maps handle numbers to live contexts through one process-wide table guarded by a mutex. Each
 * constructor sets its target before registering, and the destructor removes the entry, so lookups
 * find a context only between the two.
 */
#include "platform/pixels/DeviceContext.h"

#include <mutex>
#include <unordered_map>

namespace dw::platform {
namespace {
struct Registry {
  std::mutex lock;
  std::unordered_map<Hdc, DeviceContext*> live;
  Hdc last = 0;
};

// Built at first use, so a context made during static initialisation still finds a working table.
Registry& Contexts() {
  static Registry registry;
  return registry;
}
}  // namespace

DeviceContext::DeviceContext(Surface& target) : target_(&target) { Register(); }

// owned_ is declared before target_ and so is initialised first; swapping the members would make
// target_ read an unbuilt pointer.
DeviceContext::DeviceContext(int width, int height, uint32_t fill)
    : owned_(std::make_unique<Surface>(width, height, fill)), target_(owned_.get()) {
  Register();
}

DeviceContext::DeviceContext(AdoptTag, Surface&& pixels)
    : owned_(std::make_unique<Surface>(std::move(pixels))), target_(owned_.get()) {
  Register();
}

std::unique_ptr<DeviceContext> DeviceContext::Adopt(Surface&& pixels) {
  return std::unique_ptr<DeviceContext>(new DeviceContext(AdoptTag{}, std::move(pixels)));
}

void DeviceContext::Register() {
  Registry& r = Contexts();
  std::lock_guard<std::mutex> hold(r.lock);
  // Next unused number; 0 stays "none" even after the counter wraps.
  do {
    ++r.last;
  } while (r.last == 0 || r.live.count(r.last) != 0);
  handle_ = r.last;
  r.live[handle_] = this;
}

DeviceContext::~DeviceContext() {
  Registry& r = Contexts();
  std::lock_guard<std::mutex> hold(r.lock);
  r.live.erase(handle_);
}

// The lock covers the lookup only: the caller must keep the context from being destroyed while
// using the pointer.
DeviceContext* DeviceContext::Find(Hdc handle) {
  if (handle == 0) return nullptr;
  Registry& r = Contexts();
  std::lock_guard<std::mutex> hold(r.lock);
  auto it = r.live.find(handle);
  return it == r.live.end() ? nullptr : it->second;
}

Surface* DeviceContext::SurfaceOf(Hdc handle) {
  DeviceContext* dc = Find(handle);
  return dc ? &dc->Target() : nullptr;
}

}  // namespace dw::platform
