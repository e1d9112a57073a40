// The frequency the outside radio programs show in their captions.
#include <stdexcept>

#include "radio/Tuning.h"
#include "radio/TuningBackEnd.h"
#include "radio/TuningRaster.h"
#include "shell/App.h"
#include "shell/AppWindows.h"

namespace dw {
namespace {

int16_t FittingFrequency(const std::string& caption) {
  const std::optional<int16_t> freq = CaptionFrequency(caption);
  if (!freq) throw std::out_of_range("the caption's frequency does not fit: " + caption);
  return *freq;
}

}  // namespace

// The Radiator program's caption shows "101.10 FM - ..." or a station's
// name "Alpha - ...".
int16_t GetRadiatorFrequency() {
  std::string caption = appwindows::GetWindowCaption(appwindows::FindAppWindow("!TApplication! - Rad"));
  if (const size_t fm = caption.find("FM"); fm != std::string::npos) caption.resize(fm > 0 ? fm - 1 : 0);
  if (const size_t dash = caption.find(" - "); dash != std::string::npos) {
    const std::string name = caption.substr(0, dash);
    const auto& stations = Radio().RadiatorStations;
    for (auto it = stations.rbegin(); it != stations.rend(); ++it)
      if (it->Name == name) return it->Frequency;
    return 0;
  }
  return FittingFrequency(caption);
}

int16_t GetRadioWindowFrequency() { return FittingFrequency(appwindows::GetTopLevelCaption(Radio().RadioWindow)); }

}  // namespace dw
