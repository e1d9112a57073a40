#include "playback/ResumeHooks.h"

#include "radio/Radio.h"

namespace dw {

ResumeHooks::ResumeHooks() {
  // The radio takes its switch as a flag number: True is -1, False 0.
  StartRadio = [](bool ta) { dw::StartRadio(ta ? -1 : 0); };
  XMActive = [] { dw::XMActive(); };
  SRActive = [] { dw::SRActive(); };
}

}  // namespace dw

namespace dw {

ResumeHooks& resumeHooks() {
  static ResumeHooks hooks;
  return hooks;
}

void ResetResumeHooks() { resumeHooks() = ResumeHooks{}; }

}  // namespace dw
