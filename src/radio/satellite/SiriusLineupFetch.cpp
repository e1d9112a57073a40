// The Sirius line-up fetch: the power-up starts it with the first channel,
// the antenna report pauses and resumes it, and this step carries it from
// one channel to the next and ends it.
#include "radio/satellite/SiriusLineupFetch.h"

#include "radio/receivers/SatelliteRadio.h"
#include "radio/satellite/ChannelEvents.h"
#include "radio/satellite/ChannelListItems.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr const char* kSiriusFetchStep = "SROnChannelData";

void EndSiriusFetch(const ChannelSide& side, SiriusControl& sirius) {
  RadioState& r = app().radio;
  r.SRFetchRunning = false;
  Step(kSiriusFetchStep, [&] { sirius.RequestChannel(sirius.FetchEndChannel()); });
  if (r.SRLineupComplete) return;
  r.SRLineupComplete = true;
  SideDebugLog(side, "Radio FULL Channel Fetch done");
  if (TouchList* list = ServiceChannelList(side)) list->SortList();
  SortLineup(side);
}

}  // namespace

void ContinueSiriusFetch(const ChannelSide& side, int32_t channel) {
  RadioState& r = app().radio;
  if (!r.SRFetchRunning) return;
  r.SRFetchChannel = channel;
  SiriusControl* sirius = SiriusRadio();
  if (!sirius) return;
  int32_t last = 0;
  if (!Step(kSiriusFetchStep, [&] { last = sirius->LastLineupChannel(); })) return;
  if (channel == last) {
    EndSiriusFetch(side, *sirius);
    return;
  }
  // While the signal is acquired the fetch waits: the antenna report asks
  // for the channel after the one kept here when the signal is back, so
  // asking now as well would run two fetches side by side.
  if (r.SRFetchPaused) return;
  Step(kSiriusFetchStep, [&] { sirius->RequestNextChannel(channel, 1); });
  r.SRFetchChannel = 0;
}

}  // namespace dw
