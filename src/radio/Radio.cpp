#include "radio/Radio.h"

#include "shell/App.h"

namespace dw {

// Radio cards are not driven yet.
void StartRadio(int16_t /*flag*/) {}
// The hand-over to the XM source is not built yet.
void XMActive() {}
// The hand-over to the Sirius source is not built yet.
void SRActive() {}
// The hand-over to the XM source is not built yet: there is nothing to stop.
void XMInActive() {}
// The hand-over to the Sirius source is not built yet: there is nothing to stop.
void SRInActive() {}
// Radio cards are not driven yet: there is nothing to stop.
void StopRadio(int16_t /*flag*/) {}
// Channel pictures are not looked up yet: none is found.
std::string XMArtPath(int16_t /*channel*/) { return {}; }
// Channel pictures are not looked up yet: none is found.
std::string SRArtPath(int16_t /*channel*/) { return {}; }

namespace {

int32_t FindChannelIn(const std::vector<ChannelInfo>& lineup, int32_t channel) {
  for (size_t i = 1; i < lineup.size(); ++i)
    if (lineup[i].Number == channel) return static_cast<int32_t>(i);
  return 0;
}

}  // namespace

int32_t XMFindChannel(int32_t channel) { return FindChannelIn(app().radio.XMChannels, channel); }
int32_t SRFindChannel(int32_t channel) { return FindChannelIn(app().radio.SRChannels, channel); }

}  // namespace dw
