#pragma once
// Puts the real overlay window in the gesture window's place, its still and
// transitions behind the screen commands' CopyCat and HideEx, and its
// unloading into the shutdown.
namespace dw {

void InstallSnapshotServices();

// Takes a still (or a gesture trail) left up off the screen: the step after
// each screen change calls it.
void HideSnapshot();

}  // namespace dw
