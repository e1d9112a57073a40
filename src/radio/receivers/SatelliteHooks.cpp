#include "radio/receivers/SatelliteHooks.h"

#include "radio/Radio.h"
#include "shell/App.h"

namespace dw {
namespace {

// Until the hand-over to the source is built, a channel change only moves
// the tuned channel on and keeps the one before for "recall".
void NoteChannelChange(int32_t RadioState::*current, int32_t RadioState::*previous, int32_t channel) {
  RadioState& r = app().radio;
  r.*previous = r.*current;
  r.*current = channel;
}

SatelliteSideHooks DefaultSatelliteHooks(bool sirius) {
  SatelliteSideHooks h;
  h.Active = sirius ? std::function<void()>([] { SRActive(); }) : std::function<void()>([] { XMActive(); });
  // The line-up and favourites caches are not kept yet.
  h.LoadIn = [] {};
  h.SaveOut = [] {};
  h.OnChannelActive = sirius ? std::function<void(int32_t)>([](int32_t channel) {
    NoteChannelChange(&RadioState::SRCurrentTunedChannel, &RadioState::SRPreviousChannel, channel);
  })
                             : std::function<void(int32_t)>([](int32_t channel) {
                                 NoteChannelChange(&RadioState::XMCurrentTunedChannel, &RadioState::XMPreviousChannel,
                                                   channel);
                               });
  // The line-up is not filled from the channel and song texts yet.
  h.OnChannelData = [](int32_t, const std::string&) {};
  h.OnChannelChanged = [](int32_t, const std::string&) {};
  h.OnSongChanged = [](int32_t, const std::string&) {};
  return h;
}

}  // namespace

SatelliteHooks::SatelliteHooks() : XM(DefaultSatelliteHooks(false)), SR(DefaultSatelliteHooks(true)) {}

}  // namespace dw
