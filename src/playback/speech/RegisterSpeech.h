#pragma once
// Makes the espeak-ng engine known to the object factory under both names
// the start-up asks for: whichever "sapi5" says, one engine speaks.
#include "platform/loop/EventLoop.h"
#include "platform/system/ObjectFactory.h"

namespace dw {

// Each Create starts (or reuses) the engine with the voice of the
// "speechvoice" setting and answers none, with one warning, when it
// cannot start.
void RegisterSpeech(platform::ObjectFactory& factory, platform::EventLoop& loop);

}  // namespace dw
