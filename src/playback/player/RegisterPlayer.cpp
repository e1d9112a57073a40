/*
 * Binds the default player name to a maker holding loop by reference, so loop must outlive its
 * use.
 */
#include "playback/player/RegisterPlayer.h"

#include "playback/player/MpvPlayer.h"

namespace dw {

void RegisterPlayer(platform::ObjectFactory& factory, platform::EventLoop& loop) {
  factory.Register(kDefaultPlayerName, [&loop] { return std::make_unique<MpvPlayer>(loop); });
}

}  // namespace dw
