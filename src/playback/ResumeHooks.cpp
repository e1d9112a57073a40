/*
 * Keeps one shared set of radio calls, built on first use.
 */
#include "playback/ResumeHooks.h"

#include "radio/Radio.h"

namespace dw {

ResumeHooks::ResumeHooks() {
  // Without dw:: the name would mean the member being set.
  StartRadio = [](bool ta) { dw::StartRadio(ta); };
  XMActive = [] { dw::XMActive(); };
  SRActive = [] { dw::SRActive(); };
}

}  // namespace dw

namespace dw {

ResumeHooks& resumeHooks() {
  static ResumeHooks hooks;
  return hooks;
}

// Assigns in place, so references already handed out stay valid.
void ResetResumeHooks() { resumeHooks() = ResumeHooks{}; }

}  // namespace dw
