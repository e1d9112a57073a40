/*
 * Makes the default player name build an MpvPlayer.
 */
#include "playback/RegisterPlayer.h"

#include "playback/MpvPlayer.h"

namespace dw {

void RegisterPlayer(platform::ObjectFactory& factory, platform::EventLoop& loop) {
  // The loop is captured by reference, so it must outlive this entry's use.
  factory.Register(kDefaultPlayerName, [&loop] { return std::make_unique<MpvPlayer>(loop); });
}

}  // namespace dw
