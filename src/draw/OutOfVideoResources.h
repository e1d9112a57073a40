#pragma once
// The message box that asks the user for a lower screen limit when a
// picture for a screen could not be made.
namespace dw {

void ShowOutOfVideoResources();

}  // namespace dw
