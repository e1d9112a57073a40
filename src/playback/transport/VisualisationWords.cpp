/*
 * Starts, stops and steers the visualisation window shown within a screen. The screen's AppName
 * holds the state: empty for none, a name for one shown in the screen, and "FULL" before the name
 * for one shown full screen. VisuWord moves between these states and keeps the player's StartVis
 * and StopVis in step with them. The other words find the AVS window by its caption and send it
 * keys. Window handles are looked up anew for each word, and a handle of 0 means not found.
 */
#include "playback/transport/VisualisationWords.h"

#include <algorithm>

#include "command/words/ScreenChangeSteps.h"
#include "platform/loop/EventLoop.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "platform/windows/WindowRegistry.h"
#include "playback/source/SourceScreens.h"
#include "playback/mixer/VolumeArgsWords.h"
#include "playback/transport/TransportSources.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/Step.h"

namespace dw {
namespace {

using namespace transport;

constexpr std::string_view kVisualisationWordsStep = "Exec";
constexpr const char* kVisClass = "Winamp Gen";
constexpr const char* kVisCaption = "AVS";
constexpr int kVisualisationAltKey = 18;
constexpr int kVisualisationEnterKey = 13;
constexpr int kNextPresetKey = 89;  // Y
constexpr int kPrevPresetKey = 85;  // U

// Does nothing for a handle of 0 or when no hook is set, so callers pass on the result of a search
// without testing it.
void Detach(platform::WindowHandle window) {
  const auto& detach = app().player.Transport.DetachWindow;
  if (window && detach) Step(kVisualisationWordsStep, [&] { detach(window); });
}

// The first child of window with that caption (and class, when one is
// given); 0 when none.
platform::WindowHandle ChildWindow(platform::WindowHandle window, const char* caption, const char* className) {
  if (!window) return 0;
  platform::WindowRegistry& windows = appwindows::WindowList();
  for (platform::WindowHandle child : windows.Children(window)) {
    if (windows.Caption(child) != caption) continue;
    const std::vector<std::string> classes = windows.ClassNames(child);
    // With a null className the caption alone decides; otherwise one of the child's classes must
    // equal it as well.
    if (!className || std::find(classes.begin(), classes.end(), className) != classes.end()) return child;
  }
  return 0;
}

void StopVis() {
  WithPlayer([](PlayerAdapter& p) { p.StopVis(); });
}

StageResult VisuWord(std::string&, ScreenHandle Screen, bool&) {
  SkinForm* form = Screen.Get();
  if (!form) return StageResult::Done;
  if (form->AppName.starts_with("FULL")) {
    // Shown full screen: the window leaves the screen and the word ends.
    form->AppName.erase(0, 4);
    platform::WindowHandle window = 0;
    // The search needs the bare name, so the prefix was cut off first: "FULLMilkDrop" is looked up
    // as "MilkDrop". The name is cleared only after the search.
    Step(kVisualisationWordsStep, [&] { window = appwindows::FindAppWindow(form->AppName); });
    Detach(window);
    StopVis();
    form->AppName.clear();
    return StageResult::Done;
  }
  if (form->AppName.empty()) {
    // A screen that is not visible starts nothing and its name stays empty, so the next "visu"
    // tries again.
    if (form->Window().Visible()) {
      form->AppName = app().shell.visuname;
      WithPlayer([](PlayerAdapter& p) { p.StartVis(); });
    }
  } else {
    // The two known visualisations leave in different ways: the AVS window is detached from the
    // screen, while MilkDrop's is closed. For any other name only the player's StopVis is called.
    if (form->AppName == "!Winamp Gen!AVS") {
      platform::WindowHandle window = 0;
      Step(kVisualisationWordsStep, [&] { window = appwindows::FindAppWindow(form->AppName); });
      Detach(window);
    } else if (form->AppName == "MilkDrop") {
      Step(kVisualisationWordsStep, [&] { appwindows::CloseAppWindow(form->AppName); });
    }
    StopVis();
    form->AppName.clear();
  }
  Step(kVisualisationWordsStep, [] {
    if (app().runtime) app().runtime->Loop().DoEvents();
  });
  // The screen may have gone while the loop ran.
  form = Screen.Get();
  if (!form) return StageResult::Done;
  // Handles like this one are taken from the form just fetched again, not from the pointer held
  // before the loop ran.
  Step(kVisualisationWordsStep, [&] { appwindows::SetNotTopMost(WindowId(*form)); });
  RefreshIssuingScreen(Screen);
  // The refresh can take the screen away too, so the form is asked for once more before the
  // visualisation's window is placed in it.
  if ((form = Screen.Get())) Step(kVisualisationWordsStep, [&] { PlaceAppWindow(*form); });
  return StageResult::Done;
}

StageResult PresetKey(int virtualKey) {
  // The key goes to the AVS child of the noted visualisation window, whichever screen issued the
  // word. Without such a child nothing is sent.
  const platform::WindowHandle avs = ChildWindow(app().screen.Services.shell.VisuWnd, kVisCaption, nullptr);
  if (avs) Step(kVisualisationWordsStep, [&] { appwindows::PostKey(avs, virtualKey); });
  return StageResult::Done;
}

StageResult FullAvsWord(std::string&, ScreenHandle Screen, bool&) {
  // An AVS window inside the issuing screen is detached before the search below, which looks for
  // the same class and caption in the window list and not among the screen's children.
  if (const SkinForm* form = Screen.Get()) Detach(ChildWindow(WindowId(*form), kVisCaption, kVisClass));
  const platform::WindowHandle top = appwindows::WindowList().FindExact(kVisClass, kVisCaption);
  if (!top) return StageResult::Done;
  Step(kVisualisationWordsStep, [&] { appwindows::SetForeground(top); });
  // Alt+Enter: the visualisation's own full-screen key.
  if (const platform::WindowHandle avs = ChildWindow(top, kVisCaption, nullptr)) {
    // Alt is a key event for the whole desktop, while Enter is posted to the AVS child itself. The
    // release is a step of its own, so it follows even when the posting is lost.
    Step(kVisualisationWordsStep, [] { appwindows::KeyEvent(kVisualisationAltKey, true); });
    Step(kVisualisationWordsStep, [&] { appwindows::PostKey(avs, kVisualisationEnterKey); });
    Step(kVisualisationWordsStep, [] { appwindows::KeyEvent(kVisualisationAltKey, false); });
  }
  return StageResult::Done;
}

}  // namespace

void RegisterVisualisationWords(WordTable& words) {
  words.Add("visu", VisuWord);
  words.Add("nextavs", [](std::string&, ScreenHandle, bool&) { return PresetKey(kNextPresetKey); });
  words.Add("prevavs", [](std::string&, ScreenHandle, bool&) { return PresetKey(kPrevPresetKey); });
  words.Add("fullavs", FullAvsWord);
}

}  // namespace dw
