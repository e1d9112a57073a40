#pragma once
// The two polls of the screen refresh: the hardware monitors and the
// temperature board (PollSensors), the voltage board (PollVoltageSensors).
// Neither waits for a board; each takes at most 1024 bytes of what the
// driver has queued.
#include "navigation/sensors/MonitorRecords.h"

namespace dw {

// While not hibernated: refreshes the monitor records, then reads the
// temperature board ("tcomport"). A board silent for more than 10 s on the
// steady clock shows no data and its port is opened again, every 10 s while
// it stays silent.
void PollSensors();
// While not hibernated: reads the voltage board ("vcomport"). Silence keeps
// the readings and never restarts the port.
void PollVoltageSensors();

// The monitor records as of now (the hwmon tree read at most once a second).
MBMRecord ReadMBMData();
SpeedFanRecord ReadSpeedFanMemory();

}  // namespace dw
