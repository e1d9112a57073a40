/*
 * Ties the hook table to the radio code in one place, so the source switch and source volume call
 * through it without including the radio headers.
 */
#include "playback/source/SourceHooks.h"

#include "radio/PresetScan.h"
#include "radio/Radio.h"

namespace dw {

// The dw:: prefix is needed: inside the constructor a bare StartRadio names the member being
// initialised, which hides the free function.
SourceHooks::SourceHooks()
    : StartRadio([](bool flag) { dw::StartRadio(flag); }),
      StopRadio([](bool flag) { dw::StopRadio(flag); }),
      XMActive([] { dw::XMActive(); }),
      XMInActive([] { dw::XMInActive(); }),
      SRActive([] { dw::SRActive(); }),
      SRInActive([] { dw::SRInActive(); }),
      XMMute([](bool mute) { dw::XMMute(mute); }),
      SRMute([](bool mute) { dw::SRMute(mute); }),
      EndPresetSearch([] { dw::EndPresetSearchForStop(); }) {}

}  // namespace dw
