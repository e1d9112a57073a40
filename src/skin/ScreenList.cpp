#include "skin/ScreenList.h"

#include "screen/frmSkin.h"
#include "shell/App.h"

namespace dw {

int FindScreen(std::string_view name) {
  const ScreenState& s = app().screen;
  if (s.CurScreen.empty()) return -1;
  for (int i = static_cast<int>(s.Screens.size()) - 1; i >= 0; --i) {
    const frmSkin* screen = s.Screens[static_cast<size_t>(i)].Get();
    if (screen && screen->Tag == name) return i;
  }
  return -1;
}

}  // namespace dw
