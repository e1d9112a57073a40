#include "radio/Radio.h"

namespace dw {

// Radio cards are not driven yet.
void StartRadio(int16_t /*flag*/) {}
// The XM receiver is not driven yet.
void XMActive() {}
// The Sirius receiver is not driven yet.
void SRActive() {}
// The XM receiver is not driven yet: there is nothing to stop.
void XMInActive() {}
// The Sirius receiver is not driven yet: there is nothing to stop.
void SRInActive() {}
// Radio cards are not driven yet: there is nothing to stop.
void StopRadio(int16_t /*flag*/) {}
// The XM receiver is not driven yet: nothing to mute.
void XMMute(bool /*mute*/) {}
// The Sirius receiver is not driven yet: nothing to mute.
void SRMute(bool /*mute*/) {}
// The XM channel texts come with the receiver: none is known yet.
std::string XMFormatChannel(int32_t /*index*/, const std::string& /*format*/) { return {}; }
// The Sirius channel texts come with the receiver: none is known yet.
std::string SRFormatChannel(int32_t /*index*/, const std::string& /*format*/) { return {}; }
// The XM channel list is not built yet.
void XMSearchList() {}
// The Sirius channel list is not built yet.
void SRSearchList() {}
// XM favourites lists are not built yet.
void XMShowFavLists() {}
// Sirius favourites lists are not built yet.
void SRShowFavLists() {}
// No XM channel is tuned while the receiver is not driven.
int16_t XMCurrentChannel() { return 0; }
// No Sirius channel is tuned while the receiver is not driven.
int16_t SRCurrentChannel() { return 0; }
// Channel pictures are not looked up yet: none is found.
std::string XMArtPath(int16_t /*channel*/) { return {}; }
// Channel pictures are not looked up yet: none is found.
std::string SRArtPath(int16_t /*channel*/) { return {}; }

}  // namespace dw
