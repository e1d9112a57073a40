#pragma once
// What the player, track and mixer label codes ask of the source playing:
// the source flags and the tuned satellite channel (the player adapter
// through RequiredPlayer).
// Each code tests the flags in an order of its own; the first that holds
// decides, and with none the player's music is the source.
#include <cstdint>
#include <string>

#include "playback/player/PlayerCalls.h"

namespace dw {

struct ChannelInfo;

bool VideoSource();
bool RadioSource();
bool XMSource();
bool SiriusSource();

// The tuned channel's record (the entry at the current channel index), or
// entry 0 of the line-up with tunedCopy; raises when the line-up has no
// such entry.
const ChannelInfo& TunedChannel(bool xm, bool tunedCopy = false);

// Milliseconds as whole seconds, a half going to the even second.
int64_t WholeSeconds(int64_t ms);
// Whole minutes and the seconds left, each at least two digits ("125:10"):
// minutes are not carried into hours.
std::string MinutesSeconds(int64_t seconds);

}  // namespace dw
