/*
 * Finds loaded screens by skin file name. CallingScreen takes the name from the screen history and
 * passes it to LoadedScreen, so a history entry whose screen is no longer loaded gives nullptr.
 */
#include "command/words/KeyboardCallingScreen.h"

#include <optional>

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "skin/ScreenList.h"

namespace dw {

SkinForm* LoadedScreen(std::string_view tag) {
  const int slot = FindScreen(tag);
  if (slot < 0 || static_cast<size_t>(slot) >= app().screen.Screens.size()) return nullptr;
  return app().screen.Screens[static_cast<size_t>(slot)].Get();
}

SkinForm* CallingScreen() {
  const ScreenHistory& history = app().command.History;
  const std::optional<ScreenHistoryEntry> second = history.Second();
  return LoadedScreen(second ? second->Screen : history.Top().Screen);
}

}  // namespace dw
