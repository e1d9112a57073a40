#pragma once
// What the player words call of the radio, the receivers, the phone link and
// the window embedding, none of which drives a device yet. Each starts
// empty: an empty hook does nothing and a value it would give is not used.
// The owner installs its function here; a test may put a spy in its place.
#include <cstdint>
#include <functional>

#include "platform/windows/WindowHandle.h"

namespace dw {

struct TransportHooks {
  // ---- FM/AM radio (the radio installs them) ----
  // One step of the automatic preset search, which queues "next" after each
  // seek; answers true when the search came to its end.
  std::function<bool()> PresetSearchStep;
  std::function<void()> RadioNextPreset;
  std::function<void()> RadioPrevPreset;
  std::function<void()> RadioSeekUp;
  std::function<void()> RadioSeekDown;
  // One frequency step; the flag asks for a scan step.
  std::function<void(bool scan)> RadioFineUp;
  std::function<void(bool scan)> RadioFineDown;

  // ---- XM and Sirius receivers (the receivers install them) ----
  std::function<void()> XMNextChannel;
  std::function<void()> XMPrevChannel;
  std::function<void()> SRNextChannel;
  std::function<void()> SRPrevChannel;
  std::function<void(int32_t channel)> XMTune;
  std::function<void(int32_t channel)> SRTune;

  // ---- Phone link ----
  // The SMS detail screen shows the neighbouring message of its list: up
  // ("prev") the newer one, else the older one.
  std::function<void(bool up)> StepSmsEntry;

  // ---- Window embedding ----
  // Takes another program's window off the screen that embeds it.
  std::function<void(platform::WindowHandle window)> DetachWindow;
};

}  // namespace dw
