#pragma once
// The serial ports' share of the program-wide state: the table of ports 1
// to 99, the last failure, and the device seams.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "navigation/serial/SerialDevice.h"
#include "navigation/serial/SerialLineControl.h"

namespace dw {

constexpr int32_t kCommPortCount = 99;

struct CommPortState {
  // The open device's descriptor; -1 when none is open.
  int32_t Handle = -1;
  // Set once the device opened, cleared when it is closed or lost.
  bool PortIsOpen = false;
  // The line settings last read and built.
  LineSettings Dcb;
  // The settings text of the last CommOpen; emptied by a CommClose that
  // succeeds. A port with settings that is not open is opened again by the
  // next CommRead.
  std::string Settings;
  // The device behind the port while it is open.
  std::unique_ptr<SerialDevice> Device;
  // How often a device was opened behind the port: a reader that keeps
  // what the device said tells a fresh device by a change here.
  uint32_t Opens = 0;
};

// The last failure of a port operation, overwritten by every failure.
struct CommErrorRecord {
  int32_t Code = 0;
  std::string Source;
  std::string ErrorText;
  // The device wrote its own log line about this failure.
  bool Logged = false;
};

struct SerialState {
  // Indexed by the port number; entry 0 is never used.
  std::array<CommPortState, kCommPortCount + 1> CommPorts;
  CommErrorRecord CommLastError;
  // The modem lines of terminal devices (tests put a recording one here).
  std::shared_ptr<SerialLineControl> LineControl = MakeIoctlLineControl();
  // Device kinds by the start of their device name ("sim:"); every other
  // name is a terminal device.
  std::map<std::string, SerialDeviceMaker> DeviceKinds;
  // The replay files whose trouble or start was logged: each is logged once
  // a run, however often its port opens again.
  std::set<std::string> ReplayFilesLogged;
};

}  // namespace dw
