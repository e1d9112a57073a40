/*
 * Opens and closes the configured device ports through the numbered port calls, and hands those
 * calls to the command handlers as hooks. A port number of 0 or below means no device and is
 * passed over. Failures never stop the sequence, so one absent device does not keep the others
 * from opening.
 */
#include "navigation/serial/DevicePorts.h"

#include <cstdint>
#include <string>

#include "command/CommandState.h"
#include "navigation/serial/ComDeviceNames.h"
#include "navigation/serial/CommPorts.h"
#include "navigation/serial/ReplayDevice.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

void OpenDevicePort(int16_t port, const char* settings) {
  if (port <= 0) return;
  const std::string name = CommPortName(port);
  // Logged is set when the device has already reported its failed open, so a missing replay file
  // is not logged twice. The shared record must be read before CommSetLine, which overwrites it
  // when the port is not open.
  if (CommOpen(port, name, settings) != 0 && !CommLastError().Logged) {
    const CommErrorRecord& why = CommLastError();
    WriteDebugLog("ERROR: OpenComPorts: port " + std::to_string(port) + " (" + ComDevicePath(name) +
                  "): " + why.Source + ": " + why.ErrorText);
  }
  CommSetLine(port, kCommLineDtr, true);
}

// A restart of a silent device: its trouble shows as silence again.
void OpenDevicePortQuietly(int16_t port, const char* settings) {
  if (port <= 0) return;
  // A port still open is not reopened: CommOpen answers -1 and just DTR is raised again.
  CommOpen(port, CommPortName(port), settings);
  CommSetLine(port, kCommLineDtr, true);
}

void CloseDevicePort(int16_t port) {
  if (port > 0) CommClose(port);
}

}  // namespace

void OpenComPorts() {
  const ShellState& s = app().shell;
  OpenDevicePort(s.tcomport, kBoardPortSettings);
  OpenDevicePort(s.vcomport, kBoardPortSettings);
  OpenDevicePort(s.gpsport, kGpsPortSettings);
}

void CloseComPorts() {
  const ShellState& s = app().shell;
  CloseDevicePort(s.tcomport);
  CloseDevicePort(s.vcomport);
  CloseDevicePort(s.gpsport);
}

void OpenGpsPort(int16_t port) { OpenDevicePortQuietly(port, kGpsPortSettings); }

void OpenBoardPort(int16_t port) { OpenDevicePortQuietly(port, kBoardPortSettings); }

// Must run before a "sim:" device is opened, since an unregistered prefix falls through to the
// terminal device.
void InstallSerialPorts() {
  CommandHooks& hooks = app().command.Hooks;
  hooks.CommOpen = [](int16_t port, const std::string& device, const std::string& settings) {
    CommOpen(port, device, settings);
  };
  hooks.CommClose = [](int16_t port) { CommClose(port); };
  hooks.CommSetLine = [](int16_t port, int16_t line, bool on) { CommSetLine(port, line, on); };
  // Machines without a receiver or sensor board replay a file instead.
  AddSerialDeviceKind(kReplayDevicePrefix, MakeReplayDevice);
}

}  // namespace dw
