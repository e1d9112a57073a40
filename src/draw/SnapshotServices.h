#pragma once
// Puts the real overlay window in the gesture window's place, its still and
// transitions behind the screen commands' CopyCat and HideEx, and its
// unloading into the shutdown. The step after a screen change hides a
// still left up through the overlay's Hide().
namespace dw {

void InstallSnapshotServices();

}  // namespace dw
