#pragma once
// The radio's and the receivers' operations the source switch and the
// source volume call. Each starts as the radio's own function; a test may
// replace one to watch the calls.
#include <cstdint>
#include <functional>

namespace dw {

struct SourceHooks {
  // Start or stop the FM/AM radio; the source switch passes False.
  std::function<void(bool flag)> StartRadio;
  std::function<void(bool flag)> StopRadio;
  // Make XM or Sirius the active source, or stop it being one.
  std::function<void()> XMActive;
  std::function<void()> XMInActive;
  std::function<void()> SRActive;
  std::function<void()> SRInActive;
  // Mute or unmute the receiver's own output.
  std::function<void(bool mute)> XMMute;
  std::function<void(bool mute)> SRMute;
  // Ends a running station search unsaved, the presets and the frequency
  // from before it given back.
  std::function<void()> EndPresetSearch;

  // Every hook at its default.
  SourceHooks();
};

}  // namespace dw
