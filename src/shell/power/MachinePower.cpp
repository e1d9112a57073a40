/*
 * Hands out one shared power service; the reference holds only while app().shutdown.Power is not
 * replaced.
 */
#include "shell/power/MachinePower.h"

#include "platform/power/LogindPower.h"
#include "shell/App.h"

namespace dw {

platform::PowerService& MachinePower() {
  ShutdownState& state = app().shutdown;
  if (!state.Power) state.Power = platform::MakeLogindPower();
  return *state.Power;
}

}  // namespace dw
