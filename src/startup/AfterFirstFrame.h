#pragma once
// Start-up work the main menu's first frame does not need (the screens to
// preload, the gesture window). The sequence leaves it here in its order;
// it runs once the loop, after showing that frame, finds nothing waiting
// (a touch or a program's packet that came during the start-up is served
// first), and in any case before the first command, which may look for
// what it makes. Nothing of it shows: the screens load hidden, as before.
#include <functional>
#include <string>

namespace dw {

// Keeps fn to run later as the step of that name.
void LeaveForAfterFirstFrame(std::string name, std::function<void()> fn);
// Runs every step kept, in order, each once. A call from inside one of
// them (a command a preloaded skin runs) returns at once: the steps go on
// in their order.
void RunAfterFirstFrame();
// Hands RunAfterFirstFrame to the loop for its first idle moment.
void RunAfterFirstFrameWhenIdle();
// Forgets the steps kept without running them (a start-up begins anew).
void DropAfterFirstFrame();

}  // namespace dw
