#pragma once
// Which tuner device the radio drives, by the "radiodevice" setting: "sim"
// the simulated tuner (stations from the config folder's radiosim.ini), ""
// the first radio tuner of the system, anything else that device's path.
#include <memory>
#include <string>

#include "radio/device/RadioDevice.h"

namespace dw {

// The device, or none (told in one log line when tell is set): the radio
// then acts as with a missing tuner library.
std::shared_ptr<RadioDevice> MakeRadioDevice(const std::string& setting, bool tell = true);

}  // namespace dw
