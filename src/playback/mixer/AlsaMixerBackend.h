#pragma once
// The mixer on ALSA's simple mixer interface. The master is the element
// "Master" (else the first with a playback volume); the sources are the
// other playback-volume elements in ALSA's order, but the treble and bass
// elements, which are the master's tone controls. alsa-lib's own error
// messages never reach stderr: those of a failed open are summed up in its
// reason, any others are dropped.
#include <memory>
#include <string>

#include "playback/mixer/MixerBackend.h"

namespace dw {

// Opens the mixer of an ALSA control device ("default", "hw:0", or any
// name the ALSA configuration defines); none when it does not open, with
// why (when asked): alsa-lib's first message and how many followed.
std::shared_ptr<MixerBackend> OpenAlsaMixer(const std::string& device, std::string* why = nullptr);

// The component type ALSA's element names stand for: "PCM" and "Wave" are
// wave-out, "Line" line-in, "CD", "Synth" and "MIDI", "Aux", "Analog" and
// "Video" their kinds; any other name 0.
uint32_t ComponentTypeOfElement(const std::string& name);

}  // namespace dw
