#pragma once
// Installs what the words "showcontrols" and "hidecontrols" do for the video
// screen: the video form's own steps when its controls come and go.

namespace dw {

void InstallVideoScreenHooks();

}  // namespace dw
