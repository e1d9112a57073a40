#pragma once
// Keys for the outside program shown in or over a screen. (Placing that
// program's window over its screen is PlaceAppWindow, SourceScreens.h.)
#include <string>

namespace dw {

// Types keys in the send-keys notation into the navigation program while
// it is the navigation screen's program, else into ExtAppWnd when that
// window has a caption; waits until they are delivered. Nothing otherwise.
void SendKeysToApp(const std::string& keys);

}  // namespace dw
