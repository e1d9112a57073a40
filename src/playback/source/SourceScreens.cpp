#include "playback/source/SourceScreens.h"

namespace dw {

// TV mode is not built yet.
void TVEnter(frmSkin& /*screen*/) {}

// Reading favorites.ini into the browser list is not built yet.
void LoadFavorites() {}

}  // namespace dw
