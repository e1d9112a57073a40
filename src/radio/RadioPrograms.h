#pragma once
// The outside radio programs and tuner helpers (back ends 0, 3, 4 and 5):
// started without a shell from their folder, then waited for until their
// window shows.
#include <chrono>
#include <string>
#include <vector>

#include "platform/windows/WindowHandle.h"

namespace dw {

// Starts the program file (found without regard to case) with its
// arguments; false when it could not start (told in the log).
bool StartRadioProgram(const std::string& path, const std::vector<std::string>& args);
// Looks for the window spec every 100 ms on the steady clock, letting the
// loop run between looks, for at most limit; 0 when it did not show.
platform::WindowHandle WaitForRadioWindow(const std::string& spec,
                                          std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace dw
