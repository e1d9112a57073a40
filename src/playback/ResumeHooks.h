#pragma once
// The radio services the resume calls to bring back a radio source. Each
// starts as the radio's own function; a test may replace one to watch the
// calls, and puts the defaults back with ResetResumeHooks.
#include <functional>

namespace dw {

struct ResumeHooks {
  // Starts the FM/AM radio; ta True when the traffic switch asks for it.
  std::function<void(bool ta)> StartRadio;
  // Make XM or Sirius the active source.
  std::function<void()> XMActive;
  std::function<void()> SRActive;

  // Every hook at its default.
  ResumeHooks();
};

// The hooks the resume calls (kept beside the resume, not in App, so that the
// state headers every file includes stay as they are).
ResumeHooks& resumeHooks();
void ResetResumeHooks();

}  // namespace dw
