#pragma once
// Makes the player adapter known to the object factory under the name the
// start-up asks for with the default player setting.
#include "platform/loop/EventLoop.h"
#include "platform/system/ObjectFactory.h"

namespace dw {

inline constexpr const char* kDefaultPlayerName = "Winamp.player";

// Registers the libmpv adapter as "Winamp.player" (any case); each Create
// makes a new, not yet started adapter on loop.
void RegisterPlayer(platform::ObjectFactory& factory, platform::EventLoop& loop);

}  // namespace dw
