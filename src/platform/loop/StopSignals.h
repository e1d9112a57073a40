#pragma once
// SIGINT, SIGTERM and SIGHUP as the program sees them: a handler records the request
// and wakes the event loop through a descriptor it watches; long work that
// does not return to the loop (a skin's lines, a queue of commands) asks
// StopRequested() at each bounded step and cuts itself short, so that the
// shutdown starts at the next step, not when the work is done.
namespace dw::platform {

// Blocks the three stop signals in the calling thread: called first thing
// in main(), so that every thread started later inherits the mask and a
// signal waits, instead of killing the process, until InstallStopSignals
// lets the main thread take it.
void BlockStopSignals();

// Installs the handler for SIGINT, SIGTERM and SIGHUP and unblocks them in
// the calling thread. Answers the descriptor that
// turns readable when a signal came (its bytes are to be drained), -1 when
// none could be made; the flag works either way. Called once, before any
// other thread starts.
int InstallStopSignals();

// A stop signal has arrived since the start (or the last ClearStopRequest).
bool StopRequested();
// The last stop signal that arrived (SIGINT, SIGTERM, SIGHUP); 0 when none
// did (also after RequestStop and ClearStopRequest).
int StopSignal();

// Records a request as a signal would (tests; a handler of our own).
void RequestStop();

// Forgets an earlier request (tests; a restart in the same process).
void ClearStopRequest();

// Reads away what the descriptor holds so that it stops being readable.
void DrainStopDescriptor(int fd);

}  // namespace dw::platform
