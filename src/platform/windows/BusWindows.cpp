/*
 * Carries out window operations by sending a text action to the program behind an id, and answers
 * queries from the bus. The bus is asked for again at each use, so it may come and go; without
 * one, queries come back empty and actions are dropped. Move alone records something, in known_,
 * which Bounds reads and TopLevel prunes.
 */
#include "platform/windows/BusWindows.h"

namespace dw::platform {

BusWindows::BusWindows(std::function<BusServer*()> bus) : bus_(std::move(bus)) {}

std::vector<std::uint64_t> BusWindows::TopLevel() {
  BusServer* bus = bus_ ? bus_() : nullptr;
  std::vector<std::uint64_t> out = bus ? bus->Windows() : std::vector<std::uint64_t>{};
  // Taking the next iterator from erase keeps the walk valid. Without a bus every entry is
  // dropped.
  for (auto it = known_.begin(); it != known_.end();)
    it = (bus && bus->IsWindow(it->first)) ? std::next(it) : known_.erase(it);
  return out;
}

bool BusWindows::Alive(std::uint64_t id) {
  BusServer* bus = bus_ ? bus_() : nullptr;
  return bus && bus->IsWindow(id);
}

std::string BusWindows::Caption(std::uint64_t id) {
  BusServer* bus = bus_ ? bus_() : nullptr;
  return bus ? bus->WindowCaption(id) : std::string();
}

std::vector<std::string> BusWindows::ClassNames(std::uint64_t id) {
  BusServer* bus = bus_ ? bus_() : nullptr;
  if (!bus || !bus->IsWindow(id)) return {};
  return {bus->WindowClass(id)};
}

std::optional<Rect> BusWindows::Bounds(std::uint64_t id) {
  if (!Alive(id)) return std::nullopt;
  auto it = known_.find(id);
  // A live window that was never moved gives a default Rect; nullopt is kept for a window that is
  // not there.
  return it == known_.end() ? Rect{} : it->second.bounds;
}

void BusWindows::Tell(std::uint64_t id, const std::string& text) {
  if (BusServer* bus = bus_ ? bus_() : nullptr) bus->SendAction(id, text);
}

void BusWindows::Move(std::uint64_t id, const Rect& to) {
  if (!Alive(id)) return;
  // Recorded without waiting for an answer, so Bounds reports the place asked for, not one the
  // program confirmed.
  known_[id].bounds = to;
  Tell(id, "@move " + std::to_string(to.x) + " " + std::to_string(to.y) + " " + std::to_string(to.w) + " " +
               std::to_string(to.h));
}

void BusWindows::Show(std::uint64_t id) { Tell(id, "@show"); }
void BusWindows::Hide(std::uint64_t id) { Tell(id, "@hide"); }
void BusWindows::Close(std::uint64_t id) { Tell(id, "@close"); }
void BusWindows::SetTopMost(std::uint64_t id, bool on) { Tell(id, on ? "@topmost 1" : "@topmost 0"); }
void BusWindows::SetForeground(std::uint64_t id) { Tell(id, "@foreground"); }
void BusWindows::TypeKeys(std::uint64_t id, const std::string& keys) { Tell(id, "@keys " + keys); }
void BusWindows::PostMessage(std::uint64_t id, int message, std::int64_t wParam) {
  Tell(id, "@post " + std::to_string(message) + " " + std::to_string(wParam));
}

void BusWindows::SetOpacity(std::uint64_t id, std::optional<int> alpha, bool clickThrough) {
  // Click-through counts only together with an alpha: 128 with it sends "@opacity 128 1", but
  // nullopt sends "@opacity 255 0" even when clickThrough is true.
  Tell(id, "@opacity " + std::to_string(alpha.value_or(255)) + (alpha && clickThrough ? " 1" : " 0"));
}

}  // namespace dw::platform
