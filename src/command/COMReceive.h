#pragma once
// Texts from other programs, as the main window's hook hands them over:
// tuner reports, requests for label and indicator values (answered to the
// requester's window) and commands for Exec, with the shutdown hand-off.
#include <functional>
#include <string>

namespace dw {

// Handles one received text (its terminating character already dropped).
void COMReceive(std::string& Text);

// Runs work as another program's request: a shutdown asked for meanwhile
// (MainWindow.Tag "SDK", then "BYE") is held until work has returned, and then
// handed to the main window's timer with the command queue cleared.
void RunForOtherProgram(const std::function<void()>& work);

}  // namespace dw
