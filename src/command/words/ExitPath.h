#pragma once
// "exit", "cancel" and "esc": one screen back, or on the main menu the
// configured exit mode (shut down, hibernate, reboot, power off, or the exit
// menu).
#include <string>

#include "command/CommandHandlers.h"
#include "shell/ScreenHandle.h"

namespace dw {

// Off the main menu: "exit" from exit_menu.skin shuts down; otherwise the
// history is popped and its newest command runs from the exit test. On the
// main menu by exitmode: "0" shuts down, "1" to "3" become "hibernate",
// "reboot", "poweroff", "4" opens "menu;exit_menu.skin" (or shuts down from
// exit_menu.skin); these go on to the ";" test.
ExitPathNext TakeExitPathCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
