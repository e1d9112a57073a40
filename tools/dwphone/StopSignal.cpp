#include "StopSignal.h"

#include <signal.h>

namespace dwphone {
namespace {

volatile sig_atomic_t gStopRequested = 0;

void OnStopSignal(int) { gStopRequested = 1; }

}  // namespace

void InstallStopSignals() {
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  ::sigaction(SIGTERM, &stop, nullptr);
  ::sigaction(SIGINT, &stop, nullptr);
  // A peer gone while we write is an error return, not the end of us.
  ::signal(SIGPIPE, SIG_IGN);
}

bool StopRequested() { return gStopRequested != 0; }

}  // namespace dwphone
