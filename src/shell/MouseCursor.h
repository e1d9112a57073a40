#pragma once
// The mouse pointer as the shell, the main window and the exit path drive
// it: the arrow's picture from the cursor files, and making it visible.
#include <string>

namespace dw {

// Makes the program folder's cursor file the arrow's picture: "null.cur" is
// the invisible arrow, any other ("normal.cur") the normal one.
void UseArrowCursor(const std::string& file);

// Raises the pointer's show count one step at a time, letting pending
// events run between steps, until it is 0 or more. Bounded: a count that
// something keeps lowering cannot hold the caller.
void ShowMouseCursor();

// Raises (show) or lowers the pointer's show count one request at a time,
// letting pending events run between them, until it is 0 or more (show) or
// below 0; at most limit requests. False when the count was not reached.
bool StepMouseCursor(bool show, int limit);

}  // namespace dw
