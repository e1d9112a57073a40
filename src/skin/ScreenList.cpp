/*
 * Keeps the loaded screens in numbered slots and decides which one makes way for a new one.
 * PlaceScreen first looks for the screen by tag, then picks a slot to reuse or appends one, and
 * only then runs the caller's load. The choice of slot rests on each screen's ShowTime, the
 * current tag and the keep-loaded list. Slot 0 is found by name but never offered for unloading.
 */
#include "skin/ScreenList.h"

#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "skin/SkinFolderSettings.h"

namespace dw {
namespace {

constexpr std::string_view kGpsScreen = "destinator_gps.skin";

platform::SteadyTime Now() {
  return app().runtime ? app().runtime->GetClock().Now() : std::chrono::steady_clock::now();
}

// A slot that must not be given up even as the fallback.
bool InUse(const SkinForm& screen, const ScreenHandle& handle, const ScreenHandle& issuing) {
  // The issuing handle counts only when it is not empty, so the default argument protects nothing.
  return screen.Tag == app().screen.CurScreen || (issuing && handle == issuing);
}

}  // namespace

int FindScreen(std::string_view name) {
  const ScreenState& s = app().screen;
  if (s.CurScreen.empty()) return -1;
  for (int i = static_cast<int>(s.Screens.size()) - 1; i >= 0; --i) {
    const SkinForm* screen = s.Screens[static_cast<size_t>(i)].Get();
    if (screen && screen->Tag == name) return i;
  }
  return -1;
}

ScreenHandle CurrentScreenHandle() {
  const int index = FindScreen(app().screen.CurScreen);
  const std::vector<ScreenHandle>& screens = app().screen.Screens;
  if (index < 0 || static_cast<size_t>(index) >= screens.size()) return {};
  return screens[static_cast<size_t>(index)].Loaded() ? screens[static_cast<size_t>(index)] : ScreenHandle();
}

SkinForm* CurrentScreen() { return CurrentScreenHandle().Get(); }

bool IsKeptLoaded(std::string_view name) { return ListHolds(app().shell.keeploaded, name); }

int FindScreenToUnload(const ScreenHandle& issuing) {
  const auto& slots = app().screen.Screens;
  if (slots.size() < 2) return -1;
  const SkinForm* first = slots[1].Get();
  if (!first) return 1;

  int result = 1;
  platform::SteadyTime best = first->ShowTime;
  // Slot 1 stays the fallback, but a screen that may not go sets no bar.
  if (first->Tag == kGpsScreen || InUse(*first, slots[1], issuing)) best = Now();

  auto pass = [&]() -> bool {  // true when an empty slot ended the search
    for (size_t i = 2; i < slots.size(); ++i) {
      const SkinForm* screen = slots[i].Get();
      if (!screen) {
        result = static_cast<int>(i);
        return true;
      }
      // Strictly earlier, so on a tie the lower slot stays chosen. With slot 1 shown at 10:00,
      // slot 2 at 9:00 and slot 3 at 9:30, slot 2 wins.
      if (screen->ShowTime < best && screen->Tag != kGpsScreen && !IsKeptLoaded(screen->Tag) &&
          !InUse(*screen, slots[i], issuing)) {
        best = screen->ShowTime;
        result = static_cast<int>(i);
      }
    }
    return false;
  };
  if (pass()) return result;
  // With a keep-loaded list, slot 1 is chosen only when nothing else qualifies.
  if (app().shell.keeploaded.size() > 1 && result == 1) {
    // The first pass passed over screens shown after slot 1. Raising the bar to the present lets
    // them compete: with slots 1, 2 and 3 shown at 9:00, 10:00 and 11:00, slot 2 is now chosen.
    best = Now();
    if (pass()) return result;
  }
  // Slot 1 may be left over merely as the starting value, so it is checked once more before it is
  // given up.
  if (result == 1 && InUse(*first, slots[1], issuing)) return -1;
  return result;
}

int PlaceScreen(std::string_view skinFile, const ScreenHandle& issuing,
                const std::function<bool(SkinForm&)>& load) {
  if (int found = FindScreen(skinFile); found >= 0) return found;
  auto& slots = app().screen.Screens;
  const int limit = app().shell.screenlimit;
  int index = -1;
  // Slot 0 is not counted: a limit of 3 is reached at four slots. A limit below 1 lets the list
  // grow freely.
  if (limit >= 1 && static_cast<int>(slots.size()) - 1 >= limit) {
    index = FindScreenToUnload(issuing);
    if (index >= 1) {
      UnloadScreen(slots[static_cast<size_t>(index)]);
      slots[static_cast<size_t>(index)] = ScreenHandle();
    }
  }
  if (index < 1) {
    slots.emplace_back();
    index = static_cast<int>(slots.size()) - 1;
  }
  ScreenHandle screen = NewScreen();
  slots[static_cast<size_t>(index)] = screen;
  bool loaded = false;
  try {
    loaded = load(*screen);
  } catch (...) {
    loaded = false;
  }
  if (loaded && screen.Loaded()) return index;
  // A failed load leaves no gap: the last screen moves into the slot.
  UnloadScreen(screen);
  // If the failed slot is itself the last, it is simply dropped. Otherwise the last screen changes
  // its slot number, so a number saved before the call may no longer fit.
  if (static_cast<size_t>(index) < slots.size()) {
    slots[static_cast<size_t>(index)] = slots.back();
    slots.pop_back();
  }
  return -1;
}

}  // namespace dw
