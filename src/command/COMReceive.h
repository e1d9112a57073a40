#pragma once
// Texts from other programs, as the main window's hook hands them over:
// tuner reports, requests for label and indicator values (answered to the
// requester's window) and commands for Exec, with the shutdown hand-off.
#include <string>

namespace dw {

// Handles one received text (its terminating character already dropped).
void COMReceive(std::string& Text);

}  // namespace dw
