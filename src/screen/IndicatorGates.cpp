#include "screen/IndicatorGates.h"

#include <cstdint>
#include <iterator>
#include <unordered_map>

namespace dw {

namespace {

// More gates than this are pruned of unloaded screens before one is added.
constexpr size_t kPruneAbove = 64;

std::unordered_map<std::uint64_t, IndicatorGate>& Gates() {
  static std::unordered_map<std::uint64_t, IndicatorGate> gates;
  return gates;
}

void DropUnloaded() {
  auto& gates = Gates();
  for (auto it = gates.begin(); it != gates.end();)
    it = ScreenHandle(it->first).Loaded() ? std::next(it) : gates.erase(it);
}

}  // namespace

IndicatorGate& IndicatorGateOf(ScreenHandle screen) {
  auto& gates = Gates();
  if (gates.size() > kPruneAbove && !gates.count(screen.Id())) DropUnloaded();
  return gates[screen.Id()];
}

void ResetIndicatorGates() { Gates().clear(); }

}  // namespace dw
