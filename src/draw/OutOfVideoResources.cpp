/*
 * Names the highest index in Screens as the limit to stay below, so five screens give 4; without a
 * runtime nothing is shown.
 */
#include "draw/OutOfVideoResources.h"

#include <string>

#include "platform/Runtime.h"
#include "shell/App.h"

namespace dw {

void ShowOutOfVideoResources() {
  const int highest = static_cast<int>(app().screen.Screens.size()) - 1;
  const std::string text =
      "You've ran out of video resources! Please set the screen limit a number lower than: " + std::to_string(highest);
  if (app().runtime) app().runtime->Messages().Show(text, "Dashwright");
}

}  // namespace dw
