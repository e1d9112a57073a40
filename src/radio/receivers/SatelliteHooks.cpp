#include "radio/receivers/SatelliteHooks.h"

#include "radio/Radio.h"
#include "radio/receivers/SatelliteRadio.h"

namespace dw {
namespace {

SatelliteSideHooks DefaultSatelliteHooks(bool sirius) {
  SatelliteSideHooks h;
  h.Active = sirius ? std::function<void()>([] { SRActive(); }) : std::function<void()>([] { XMActive(); });
  // The line-up and favourites caches are not kept yet.
  h.LoadIn = [] {};
  h.SaveOut = [] {};
  h.OnChannelActive = sirius ? std::function<void(int32_t)>(SROnChannelActive)
                             : std::function<void(int32_t)>(XMOnChannelActive);
  // The line-up is not filled from the channel and song texts yet.
  h.OnChannelData = [](int32_t, const std::string&) {};
  h.OnChannelChanged = [](int32_t, const std::string&) {};
  h.OnSongChanged = [](int32_t, const std::string&) {};
  return h;
}

}  // namespace

SatelliteHooks::SatelliteHooks() : XM(DefaultSatelliteHooks(false)), SR(DefaultSatelliteHooks(true)) {}

}  // namespace dw
