#pragma once
// SIGTERM and SIGINT end dwphone in order: every loop asks StopRequested()
// between its short waits.

namespace dwphone {

void InstallStopSignals();
bool StopRequested();

}  // namespace dwphone
