/*
 * Turns the "radiodevice" setting into a tuner object that is not yet opened here. The simulated
 * tuner is chosen first, without touching the system's devices; the other choices search for or
 * probe a node through one shared V4l2Io, which the device made then keeps using.
 */
#include "radio/device/RadioDeviceChoice.h"

#include "platform/Runtime.h"
#include "radio/RadioState.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "radio/device/V4l2Io.h"
#include "radio/device/V4l2RadioDevice.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Text.h"

namespace dw {
namespace {

std::shared_ptr<V4l2Io> TunerIo() {
  // A reference, so the object made on first use stays in the radio's state, and one already set
  // there is used instead.
  auto& io = app().radio.TunerIo;
  if (!io) io = std::make_shared<SystemV4l2Io>();
  return io;
}

}  // namespace

std::shared_ptr<RadioDevice> MakeRadioDevice(const std::string& setting, bool tell) {
  const std::string_view name = text::TrimSpaces(setting);
  platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
  if (text::IEquals(name, "sim")) return std::make_shared<SimulatedRadioDevice>(ConfigPath("radiosim.ini"), loop);
  const std::shared_ptr<V4l2Io> io = TunerIo();
  if (name.empty()) {
    std::vector<std::string> refusals;
    // Refusals are gathered only when they will be logged; a null pointer keeps the search quiet.
    const std::string node = FindRadioNode(*io, tell ? &refusals : nullptr);
    for (const std::string& refused : refusals) WriteDebugLog("Radio: " + refused + " is no radio tuner: not used");
    if (!node.empty()) return std::make_shared<V4l2RadioDevice>("", io, loop);
    if (tell) WriteDebugLog("Radio: no radio tuner device found");
    return nullptr;
  }
  const std::string node(name);
  std::string why;
  switch (ProbeRadioNode(*io, node, &why)) {
    case RadioNodeAnswer::Tuner: return std::make_shared<V4l2RadioDevice>(node, io, loop);
    case RadioNodeAnswer::NotATuner:
      if (tell) WriteDebugLog("Radio: " + node + " is no radio tuner (" + why + "): not used");
      return nullptr;
    // Leaves the switch for the log line below, since there is no reason text to add.
    case RadioNodeAnswer::Missing: break;
  }
  if (tell) WriteDebugLog("Radio: no radio tuner device at " + node);
  return nullptr;
}

}  // namespace dw
