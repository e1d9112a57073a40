#pragma once
// What the list handlers of a screen call in subsystems that are not built
// yet, or reach through a replaceable service. Each starts empty: an empty
// tuning service tunes nothing; an empty title or phone service falls back
// to the owning subsystem's own function. The subsystem that owns a service
// installs it.
#include <cstdint>
#include <functional>
#include <string>

namespace dw {

class SkinForm;

struct ListEventServices {
  // Tunes the FM/AM radio to a frequency (FM in 10 kHz units); force tunes
  // even when that frequency is already set. Empty: no radio, nothing tuned.
  std::function<void(int32_t frequency, bool force)> RadioTune;
  // Tunes the XM or the Sirius receiver to a channel. Empty: no receiver.
  std::function<void(int16_t channel)> XMTune;
  std::function<void(int16_t channel)> SRTune;
  // A media file's title (see GetMediaTitle). Empty: GetMediaTitle itself.
  std::function<std::string(const std::string& path, bool readTags, const std::string& format,
                            int16_t showExtensions)>
      GetMediaTitle;
  // Makes a phone list entry the selected one. Empty: SelectPhoneListEntry.
  std::function<void(int32_t& index)> SelectPhoneListEntry;
  // Told of the reason a list handler passes to the screen's idle handling,
  // just before it does; tests watch the handlers through it.
  std::function<void(const SkinForm& screen, const std::string& reason)> IdleInput;
};

}  // namespace dw
