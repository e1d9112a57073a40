#include "command/words/ScreenLoading.h"

#include <vector>

#include "command/CommandFields.h"
#include "command/CommandText.h"
#include "command/words/ScreenChangeSteps.h"
#include "command/words/ScreenPrograms.h"
#include "platform/loop/EventLoop.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "skin/SkinLoader.h"

namespace dw {
namespace {

constexpr const char* kScreenChange = "ONSCREENCHANGE";

// The command memory: "lastscr" runs LastScreen again.
void RememberCommand(const std::string& Cmd) {
  CommandState& cs = app().command;
  if (cs.MainScreen.empty()) cs.MainScreen = "main";
  if (cs.MainScreen != Cmd) {
    cs.LastScreen = cs.MainScreen;
    cs.MainScreen = Cmd;
  }
}

// A screen with forced effects imposes its transition until the next load
// from a screen without them.
void CaptureForcedEffect(const SkinForm* issuing) {
  CommandState& cs = app().command;
  if (issuing && issuing->ForceEffects) {
    cs.ForcedEffect = issuing->Effect;
    cs.ForcedTransTime = issuing->TransTime;
    app().screen.ForceEffectOn = true;
  } else {
    app().screen.ForceEffectOn = false;
  }
}

// "plugin;" window ; program is a load of the waiting screen with the
// program in field 3 and the window in field 4.
std::vector<std::string> PluginAsLoad(const std::vector<std::string>& f) {
  auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
  return {"load", "wait.skin", "", field(2), field(1)};
}

// "dvd" is the DVD screen when the skin has one, else the video screen.
std::string DvdScreen() {
  bool has = true;  // a failing test counts as having it
  Step("Exec", [&] {
    has = paths::Resolve(paths::Join(app().shell.skinpath, "dvd_player.skin")).has_value();
  });
  return has ? "dvd_player.skin" : "video_player.skin";
}

bool HookAnswers(const std::function<bool()>& hook) {
  bool on = false;
  if (hook) Step("Exec", [&] { on = hook(); });
  return on;
}

// A loaded screen is shown again unless it is the issuing screen itself;
// the video screen re-enters itself to switch between film and DVD.
bool ShowsAgain(const std::string& name, const std::string& field1, const SkinForm* issuing) {
  if (!issuing) return true;
  if (issuing->Tag == "video_player.skin") {
    const CommandHooks& h = app().command.Hooks;
    if ((field1 == "dvd" && HookAnswers(h.MPCVideoOn)) ||
        (field1 == "video_player.skin" && HookAnswers(h.MPCDVDOn)))
      return true;
  }
  return name != issuing->Tag;
}

void PumpOnce() {
  if (app().runtime) Step("Exec", [] { app().runtime->Loop().DoEvents(); });
}

// Steps 12 and 13 of the switch: the old screen is covered by its
// snapshot, the new one shown, the old one hidden.
void SwitchScreens(const ScreenHandle& next, const ScreenHandle& issuing) {
  app().screen.ScreenChanging = true;
  if (const SkinForm* old = issuing.Get(); old && old->Effect >= 0) CopyCat();
  Step("Exec", [&] { next->ShowForm(nullptr, true); });
  // The screen shown comes to the front, as a window shown anew does: a
  // screen loaded from a menu must not stay behind the screen the menu was
  // shown over, which only the menu's own hiding would not uncover.
  Step("Exec", [&] { next->Window().ZOrder(); });
  Step("Exec", [&] { next->Window().Refresh(); });
  PumpOnce();
  // The video screen entered anew is the issuing screen: it stays shown.
  if (SkinForm* old = issuing.Get(); old && !(issuing == next)) Step("Exec", [&] { old->Window().Hide(); });
  app().screen.ScreenChanging = false;
}

void MovePointerBelow(const SkinForm* issuing) {
  if (!issuing || text::ToLower(app().shell.leavemousealone) != "never") return;
  if (platform::Runtime* runtime = app().runtime)
    Step("Exec", [&] { runtime->SetCursorPos(0, issuing->PosY + issuing->H + 1); });
}

}  // namespace

StageResult LoadCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  RememberCommand(Cmd);
  CaptureForcedEffect(Screen.Get());
  std::vector<std::string> f = SplitFields(Cmd);
  const bool plugin = text::ToLower(f[0]) == "plugin";
  if (plugin) f = PluginAsLoad(f);
  if (f.size() < 2) return StageResult::Done;  // no skin named: nothing can be loaded
  f[1] = text::ToLower(f[1]);
  const std::string name = f[1] == "dvd" ? DvdScreen() : f[1];

  if (f.size() > 2 && !app().command.History.Mentions(name)) SpeakText(f[2], false);

  int index = FindScreen(name);
  if (index == -1) {
    index = LoadScreenIntoList(name, false, Screen);
    if (index < 0) return StageResult::Done;
  } else if (!ShowsAgain(name, f[1], Screen.Get())) {
    if (app().screen.CurScreen.find("gps") != std::string::npos) {
      if (const auto& stop = app().command.Hooks.StopAutoGPS) Step("Exec", stop);
    }
    return StageResult::Done;
  }
  const ScreenHandle next = app().screen.Screens[static_cast<size_t>(index)];

  QueueScreenChange();
  app().screen.CurScreen = name;
  BeforeScreenChange(Screen, f[1]);
  if (const SkinForm* shown = next.Get()) RecordScreenHistory(name, *shown, Cmd);
  SwitchScreens(next, Screen);
  if (const SkinForm* shown = next.Get()) RunScreenTransition(*shown, Screen.Get());
  StartScreenProgram(f, plugin, next);
  AfterScreenChange(Screen, f[1], app().skin.ResizeMenus);
  MovePointerBelow(Screen.Get());
  app().skin.ResizeMenus = false;
  return StageResult::None;
}

int LoadScreenIntoList(const std::string& Name, bool Silent, const ScreenHandle& issuing) {
  const std::string folder = app().shell.skinpath;
  const auto& hook = app().command.Hooks.LoadSkin;
  return PlaceScreen(Name, issuing, [&](SkinForm& screen) {
    return hook ? hook(folder, Name, screen, Silent) : LoadSkin(folder, Name, screen, Silent);
  });
}

void QueueScreenChange() {
  CommandQueue& queue = app().command.CommandQueue;
  if (!queue.Empty() && text::ToUpper(queue.Item(0)).find(kScreenChange) != std::string::npos) return;
  queue.AddFirst(text::Quoted(kScreenChange));
}

void RecordScreenHistory(const std::string& Name, const SkinForm& NewScreen, const std::string& Cmd) {
  ScreenHistory& history = app().command.History;
  if (const std::optional<size_t> depth = history.Find(Name)) {
    for (size_t i = 0; i < *depth; ++i) history.Pop();
  } else {
    history.Push(NewScreen.Tag, Cmd);
  }
}

void RunScreenTransition(const SkinForm& NewScreen, const SkinForm* FallbackScreen) {
  const CommandState& cs = app().command;
  int16_t effect = -1;
  double seconds = 0;
  if (app().screen.ForceEffectOn) {
    effect = cs.ForcedEffect;
    seconds = cs.ForcedTransTime;
  } else if (NewScreen.EffectIn == -1) {
    if (FallbackScreen) {
      effect = FallbackScreen->Effect;
      seconds = FallbackScreen->TransTime;
    }
  } else {
    effect = NewScreen.EffectIn;
    seconds = NewScreen.TransTime;
  }
  if (effect >= 0)
    HideEx(effect, seconds);
  else if (cs.SnapshotShown)
    HideEx(-1, 0);  // a snapshot with no effect to end it would cover the new screen for good
}

}  // namespace dw
