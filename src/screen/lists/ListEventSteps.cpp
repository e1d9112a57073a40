/*
 * Runs the pieces of a list event as separate guarded steps, each member handing its work through
 * Do to Step under the handler's name, with free helpers for row ranges and titles.
 */
#include "screen/lists/ListEventSteps.h"

#include "command/Exec.h"
#include "draw/TouchWheel.h"
#include "playback/MediaTitle.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {

void ListEventSteps::Idle(const std::string& reason) {
  Do([&] {
    if (const auto& seen = app().screen.Lists.IdleInput) seen(s_, reason);
    s_.HandleIdle(reason);
  });
}

void ListEventSteps::Raise(const std::string& text) {
  Do([&] { Exec("\"" + text + "\"", s_.Handle()); });
}

void ListEventSteps::LinkWheel(TouchList& list) {
  Do([&] {
    s_.CurrControl = &list;
    // CurrControl is already set, so a screen without a wheel still changes its current list.
    if (!s_.TW) return;
    // The range goes first, so the value meets this list's Max, not the previous list's.
    s_.TW->SetMax(list.Max());
    s_.TW->SetValue(list.Value());
  });
}

void ListEventSteps::ProgramInFront() {
  Do([&] {
    const auto& place = app().screen.Touch.PlaceBehindApp;
    if (!s_.AppName.empty() && place) place(s_.hWnd(), s_.AppName);
  });
}

bool IsRowOf(const TouchList* list, int Index) { return list && Index >= 0 && Index <= list->Max(); }

int32_t LastRowInView(const TouchList& list) {
  const int64_t last = int64_t{list.TopLine()} + list.Lines();
  return last < list.Max() ? static_cast<int32_t>(last) : list.Max();
}

std::string MediaTitle(const std::string& path, bool readTags, const std::string& format, int16_t showExtensions) {
  if (const auto& title = app().screen.Lists.GetMediaTitle) return title(path, readTags, format, showExtensions);
  return GetMediaTitle(path, readTags, format, showExtensions);
}

bool ListEventSteps::Do(const std::function<void()>& step) { return Step(handler_, step); }

}  // namespace dw
