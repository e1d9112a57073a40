/*
 * Answers which source is playing from flags in the shared program state, finds the tuned
 * satellite channel's record, and turns player times into label text.
 */
#include "values/PlayingSource.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "radio/ChannelInfo.h"
#include "radio/Radio.h"
#include "shell/App.h"
#include "shell/Text.h"

namespace dw {

namespace {

}  // namespace

bool VideoSource() { return app().touchlist.VideoIsActive; }
bool RadioSource() { return app().radio.RadioIsActive; }
bool XMSource() { return app().radio.XMIsActive; }
bool SiriusSource() { return app().radio.SRIsActive; }

const ChannelInfo& TunedChannel(bool xm, bool tunedCopy) {
  const RadioState& radio = app().radio;
  const std::vector<ChannelInfo>& lineup = xm ? radio.XMChannels : radio.SRChannels;
  const int64_t index = tunedCopy ? 0
                        : xm ? XMFindChannel(radio.XMCurrentTunedChannel)
                             : SRFindChannel(radio.SRCurrentTunedChannel);
  // An empty line-up raises even for entry 0, so callers get a valid reference or an exception.
  if (index < 0 || static_cast<uint64_t>(index) >= lineup.size()) throw std::out_of_range("no tuned channel");
  return lineup[static_cast<size_t>(index)];
}

// nearbyint follows the current rounding mode, which is half to even by default: 2500 ms gives 2
// and 3500 ms gives 4.
int64_t WholeSeconds(int64_t ms) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(ms) / 1000.0)); }

std::string MinutesSeconds(int64_t seconds) { return text::AtLeastTwoDigits(seconds / 60) + ":" + text::AtLeastTwoDigits(seconds % 60); }

}  // namespace dw
