#include "playback/source/SourceScreens.h"

namespace dw {

// TV mode is not built yet.
void TVEnter(frmSkin& /*screen*/) {}

}  // namespace dw
