#include "navigation/mapmonkey/MapMonkeyState.h"

#include <memory>

namespace dw {
namespace {

std::unique_ptr<MapMonkeyState>& MapMonkeyStateSlot() {
  static std::unique_ptr<MapMonkeyState> state = std::make_unique<MapMonkeyState>();
  return state;
}

}  // namespace

MapMonkeyState& mapMonkeyState() { return *MapMonkeyStateSlot(); }

void ResetMapMonkeyState() {
  // The old link goes first: its object stops listening before anything new exists.
  MapMonkeyStateSlot().reset();
  MapMonkeyStateSlot() = std::make_unique<MapMonkeyState>();
}

}  // namespace dw
