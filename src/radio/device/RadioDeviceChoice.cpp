#include "radio/device/RadioDeviceChoice.h"

#include "platform/Runtime.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Text.h"

namespace dw {

std::shared_ptr<RadioDevice> MakeRadioDevice(const std::string& setting, bool tell) {
  const std::string_view name = text::TrimSpaces(setting);
  if (text::IEquals(name, "sim")) {
    platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
    return std::make_shared<SimulatedRadioDevice>(ConfigPath("radiosim.ini"), loop);
  }
  // The system's radio tuners are not driven yet: none answers.
  if (!tell) return nullptr;
  if (name.empty())
    WriteDebugLog("Radio: no radio tuner device found");
  else
    WriteDebugLog("Radio: no radio tuner device at " + std::string(name));
  return nullptr;
}

}  // namespace dw
