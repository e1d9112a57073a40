#pragma once
// The navigation program's link as the rest of the program reaches it.
#include <string>

namespace dw {

class MapMonkeyLinkForm;

// The link form (loaded or not).
MapMonkeyLinkForm& MapMonkeyForm();

// Puts the link into the hooks that reach it: the dispatcher's link flag,
// "mm;" requests and "close" on its screen; the GPS poll's sentences; the
// window placement of "mmembed" and "mmdetach"; the load after its screen
// is shown; the unload at shutdown.
void InstallMapMonkeyLink();

}  // namespace dw
