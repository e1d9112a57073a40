#pragma once
// The pieces leaving and entering a screen share: the step guard, the name
// tests, and the compound actions both halves of a screen change run.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "playback/source/ScreenChangeHooks.h"
#include "shell/StepCall.h"

namespace dw {

class SkinForm;

namespace sources {

// Runs one step of a screen change: a failing step is skipped and the
// change goes on.
void Guard(const std::function<void()>& step);

// Calls a neighbour under the guard; an empty one does nothing.
template <typename Hook, typename... Args>
void Call(const Hook& hook, Args&&... args) {
  StepCall("ScreenChange", hook, std::forward<Args>(args)...);
}

ScreenChangeHooks& Neighbours();

// name equals one of names (exact).
bool OneOf(std::string_view name, std::initializer_list<std::string_view> names);

// The loaded screen of that skin file name, nullptr when none is loaded.
SkinForm* LoadedScreen(std::string_view name);

// The outside DVD program is closed: the flag goes at once, its window gets
// the close message, the backdrop is unloaded and the pointer shown again
// (unless hidemouse).
void CloseDvdProgram();

// The pointer shown, unless hidemouse keeps it hidden.
void ShowPointer();

// When the player is not stopped: its place saved without keeping the
// remembered one, and the track stopped.
void StopPlayer();

// Music resumes after a screen other than the exit menu, when resumemusic
// is 2 or more.
void ResumeCheck(const std::string& oldTag);
// Whether a resume check of this screen change waits for the film's form
// to go (ResumeCheck found it up); asking clears it.
bool TakeResumeAfterVideo();

// Shows the loaded screen of that name again, in front of what was just
// hidden or unloaded.
void ShowScreenAgain(std::string_view name);

}  // namespace sources
}  // namespace dw
