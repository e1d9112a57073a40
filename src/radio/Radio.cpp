#include "radio/Radio.h"

#include "shell/App.h"

namespace dw {

// Radio cards are not driven yet.
void StartRadio(int16_t /*flag*/) {}
// Radio cards are not driven yet: there is nothing to stop.
void StopRadio(int16_t /*flag*/) {}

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
