/*
 * Points the two control callbacks at the video form, looked up through app() whenever one runs,
 * then installs the outside player and backdrop.
 */
#include "playback/video/VideoScreenHooks.h"

#include "playback/video/MpvOutsidePlayer.h"
#include "playback/video/VideoBackdrop.h"
#include "shell/App.h"

namespace dw {

void InstallVideoScreenHooks() {
  ControlsHooks& controls = app().command.Controls;
  controls.VideoControlsShown = [] { app().screen.frmMP.ControlsShown(); };
  controls.VideoControlsHidden = [] { app().screen.frmMP.ControlsHidden(); };
  InstallOutsideVideoPlayer();
  InstallVideoBackdrop();
}

}  // namespace dw
