#include "shell/MouseCursor.h"

#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr int kMaxShowSteps = 1000;

}  // namespace

void UseArrowCursor(const std::string& file) {
  if (!app().runtime) return;
  app().runtime->GetCursor().SetArrowInvisible(text::IEquals(file, "null.cur"));
}

void ShowMouseCursor() {
  platform::Runtime* runtime = app().runtime;
  if (!runtime) return;
  for (int step = 0; step < kMaxShowSteps; ++step) {
    if (runtime->GetCursor().ShowCursor(true) >= 0) return;
    runtime->Loop().DoEvents();
    runtime = app().runtime;  // a handler may have closed the platform
    if (!runtime) return;
  }
}

}  // namespace dw
