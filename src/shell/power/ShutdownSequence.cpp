#include "shell/power/ShutdownSequence.h"

#include <chrono>
#include <string>
#include <vector>

#include "draw/GdiWrapper.h"
#include "navigation/sensors/CpuMeter.h"
#include "platform/Runtime.h"
#include "platform/loop/StopSignals.h"
#include "platform/forms/TimerControl.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/power/MachinePower.h"
#include "shell/MouseCursor.h"
#include "shell/Numbers.h"
#include "shell/power/ResumePositionRule.h"
#include "shell/power/Shutdown.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/KeptScreens.h"
#include "skin/ScreenList.h"
#include "startup/AfterFirstFrame.h"
#include "startup/MainWindow.h"

namespace dw {
namespace {

constexpr auto kSpeechWait = std::chrono::seconds(5);
constexpr auto kSpeechPoll = std::chrono::milliseconds(100);

// Each step alone: a failure costs only that step.
void ShutdownStepGuarded(const std::function<void()>& step) { Step("Shutdown", step); }

std::vector<std::string> SplitAtX(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find('x', start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

int32_t ActiveSourceId() {
  const auto id = app().shell.Variables.Get("activesourceid");
  return id ? num::ToInt32(num::LeadingNumber(*id)).value_or(0) : 0;
}

}  // namespace

ShutdownSequence::ShutdownSequence(int16_t closeReason)
    : closeReason_(closeReason), hooks_(app().shutdown.Hooks) {}

void ShutdownSequence::Run() {
  // What the start-up left for after its first frame is not done for a
  // closing program (its "ONEXIT" would otherwise run it first).
  ShutdownStepGuarded(DropAfterFirstFrame);
  Stage1();
  Stage2();
  Stage3();
  Stage4();
  Stage5();
  Stage6();
  Stage7();
  ExitByMode();
}

void ShutdownSequence::Stage1() {
  if (const ScreenHandle screen = CurrentScreenHandle()) ShutdownStepGuarded([&] { RaiseOnExit(screen); });
  WriteDebugLog("Shutdown: (1)");
  ShutdownStepGuarded([&] { WaitForSpeech(); });
  // What is still spoken ends here: the engine's thread is joined and its
  // sound handle closed before the devices go.
  ShutdownStepGuarded([] { app().startup.SpeechVoice.reset(); });
}

// A shutdown asked for inside a command (a button's "quit") would only
// queue the event behind a command that never returns: the event runs now,
// and what that command's chain still held is dropped, not run on a
// closing program.
void ShutdownSequence::RaiseOnExit(ScreenHandle screen) {
  CommandState& cs = app().command;
  const bool busy = cs.Busy;
  if (busy) {
    cs.CommandQueue.Clear();
    cs.Busy = false;
  }
  hooks_.Exec("\"ONEXIT\"", screen);
  cs.Busy = busy;
}

// At most 5 s on the steady clock, in 100 ms sleeps that run nothing else:
// no timer or input may act on the closing program meanwhile.
void ShutdownSequence::WaitForSpeech() {
  const PlaybackLink& speech = app().screen.Services.playback;
  const bool newer = app().shell.sapi5;
  // No voice: the call fails and the wait ends at once.
  if ((newer && !speech.SpeechWaitUntilDone) || (!newer && !speech.SpeechSpeaking) || !app().runtime) return;
  platform::EventLoop& loop = app().runtime->Loop();
  const auto start = loop.Now();
  while (loop.Now() - start < kSpeechWait) {
    if (newer ? speech.SpeechWaitUntilDone(1) : !speech.SpeechSpeaking()) return;
    loop.Sleep(kSpeechPoll);
  }
}

void ShutdownSequence::Stage2() {
  WriteDebugLog("Shutdown: (2)");
  StartupState& s = app().startup;
  const int32_t fadeTarget = app().player.FadeTargetVolume;
  if (fadeTarget != 0) ShutdownStepGuarded([&] { hooks_.SetActiveSourceVolume(fadeTarget); });
  if (auto* meter = dynamic_cast<CpuMeter*>(s.CPUMeter.get())) ShutdownStepGuarded([&] { meter->Terminate(); });
  ShutdownStepGuarded([&] { s.CPUMeter.reset(); });
  ShutdownStepGuarded([&] { hooks_.UnloadGestureWindow(); });
  ShutdownStepGuarded([] {
    if (platform::Form* main = app().runtime ? app().runtime->GetDesktop().Get(app().startup.MainWindow) : nullptr)
      main->Hide();
  });
  ShutdownStepGuarded([] {
    VariableStore& variables = app().shell.Variables;
    variables.Remove("speedatt");
    variables.Set("speedatt", "False");
  });
  PlayerAdapter* player = app().player.Player.get();
  if (player) ShutdownStepGuarded([&] { volume_ = player->GetVolume(); });
  const std::string exitmute = text::ToLower(app().shell.Variables.Get("exitmute").value_or(""));
  if (player && exitmute != "false") ShutdownStepGuarded([&] { player->SetVolume(0); });
  if (const ScreenHandle screen = CurrentScreenHandle()) ShutdownStepGuarded([&] { hooks_.BeforeScreenChange(screen, ""); });
  if (const ScreenHandle screen = CurrentScreenHandle())
    ShutdownStepGuarded([&] {
      if (screen->TimerUpdate) screen->TimerUpdate->SetEnabled(false);
    });
}

void ShutdownSequence::Stage3() {
  WriteDebugLog("Shutdown: (3)");
  const ShellState& shell = app().shell;
  if (app().radio.RadioPowered) ShutdownStepGuarded([&] { hooks_.StopRadio(true); });
  if (shell.srport > 0) {
    ShutdownStepGuarded(hooks_.SRInActive);
    ShutdownStepGuarded(hooks_.SRPowerOFF);
  }
  if (shell.xmport > 0) {
    ShutdownStepGuarded(hooks_.XMInActive);
    ShutdownStepGuarded(hooks_.XMPowerOFF);
  }
  if (shell.hdradioport > 0) ShutdownStepGuarded(hooks_.HDRadioPowerOff);
}

void ShutdownSequence::Stage4() {
  WriteDebugLog("Shutdown: (4)");
  if (closeReason_ == 2) WriteDebugLog("Shutdown: close reason 2 (the session ends): the player saves its resume state");
  ShutdownStepGuarded([&] { hooks_.SaveResume(KeepsRememberedPosition(ActiveSourceId()), closeReason_ == 2); });
  ShutdownStepGuarded(hooks_.SaveTagCache);
  ShutdownStepGuarded([&] { hooks_.UnloadPlugins(true); });
  ShutdownStepGuarded(hooks_.UnloadDimmer);
  UnloadScreens();
  app().screen.CurScreen.clear();
  ShutdownStepGuarded(hooks_.UnloadVideoForm);
  ShutdownStepGuarded(hooks_.CloseBrowser);
  ShutdownStepGuarded(hooks_.CloseComPorts);
}

// Last screen first; the main menu last.
void ShutdownSequence::UnloadScreens() {
  std::vector<ScreenHandle>& screens = app().screen.Screens;
  for (size_t i = screens.size(); i-- > 0;) {
    if (i >= screens.size()) continue;  // a step shortened the list
    const ScreenHandle screen = screens[i];
    SkinForm* form = screen.Get();
    if (!form) continue;
    const std::string tag = form->Tag;
    const std::string appName = form->AppName;
    if (tag == "mappoint_gps.skin") ShutdownStepGuarded(hooks_.UnloadMapScreen);
    if (tag == "destinator_gps.skin" && app().command.Hooks.MapMonkeyOn && app().command.Hooks.MapMonkeyOn())
      ShutdownStepGuarded(hooks_.UnloadMapMonkey);
    if (!appName.empty() && app().shell.closeapps) ShutdownStepGuarded([&] { hooks_.CloseAppWindow(appName); });
    ShutdownStepGuarded([&] { hooks_.UnloadScreen(screen); });
  }
  screens.clear();
  // Screens a skin switch kept for a program living on in their window.
  ShutdownStepGuarded(FreeKeptScreens);
}

void ShutdownSequence::Stage5() {
  WriteDebugLog("Shutdown: (5)");
  if (app().startup.DynEQ.eqboost) ShutdownStepGuarded([&] { hooks_.ApplyLoudness(65536); });
  if (!app().shell.closewinamponexit) return;
  PlayerAdapter* player = app().player.Player.get();
  if (!player) return;
  ShutdownStepGuarded([&] { player->StopTrack(); });
  ShutdownStepGuarded([&] { player->SetVolume(volume_); });
  ShutdownStepGuarded([&] { player->Shutdown(); });
}

void ShutdownSequence::Stage6() {
  WriteDebugLog("Shutdown: (6)");
  if (app().mixer.Backend) ShutdownStepGuarded(hooks_.CloseMixer);
  ShutdownStepGuarded(hooks_.RestoreGamma);
  if (!app().shell.SavedDisplayMode.empty()) ShutdownStepGuarded([&] { RestoreDisplayMode(); });
  if (app().shell.hidedesktop) ShutdownStepGuarded([&] { hooks_.ShowAppWindow("!Progman", true); });
  if (app().shell.hidemouse) ShutdownStepGuarded([] { UseArrowCursor("normal.cur"); });
  ShutdownStepGuarded(ShowMouseCursor);
}

// "width x height x bits x rate" as the start-up saved it.
void ShutdownSequence::RestoreDisplayMode() {
  const std::vector<std::string> parts = SplitAtX(app().shell.SavedDisplayMode);
  if (parts.size() != 4) return;
  int32_t n[4];
  for (size_t i = 0; i < 4; ++i) {
    const auto value = num::StrictNumber(parts[i]);
    const auto whole = value ? num::ToInt32(*value) : std::nullopt;
    if (!whole) return;
    n[i] = *whole;
  }
  hooks_.SetDisplayMode(n[0], n[1], n[2], n[3]);
}

void ShutdownSequence::Stage7() {
  WriteDebugLog("Shutdown: (7)");
  ShutdownStepGuarded([&] { UnloadMainWindow(); });
  if (app().shell.usevoicecontrol) ShutdownStepGuarded([] { app().startup.VoiceCommands.reset(); });
  ShutdownStepGuarded(hooks_.ClosePhoneLink);
  if (app().shell.fastmode == -1) ShutdownStepGuarded([&] { ReleasePictureWrapper(); });
  const int32_t mode = ExitModeNumber(app().shell.exitmode);
  if (!app().shell.hormdrive.empty() && (mode == 2 || mode == 3))
    ShutdownStepGuarded([&] { hooks_.CopyFiles(app().shell.hormdrive); });
  WriteDebugLogEnd("Shutdown");
}

// Its close handler only gives the hook and the relay back now; its timers
// and the bus go with it.
void ShutdownSequence::UnloadMainWindow() {
  app().com.ShuttingDown = true;
  if (!app().runtime) return;
  platform::Desktop& desktop = app().runtime->GetDesktop();
  if (!desktop.Get(app().startup.MainWindow)) return;
  CloseMainWindow();
  desktop.Unload(app().startup.MainWindow);
  app().startup.MainWindow = {};
}

void ShutdownSequence::ReleasePictureWrapper() {
  app().draw.GdiWrapper.reset();
  app().draw.GdiWrapperHandle = 0;
  if (auto* global = dynamic_cast<GdiPlusGlobal*>(app().startup.GdiPlus.get())) global->Shutdown();
  app().startup.GdiPlus.reset();
}

void ShutdownSequence::ExitByMode() {
  const int32_t mode = ExitModeNumber(app().shell.exitmode);
  if (mode == 2 || mode == 3) ShutdownStepGuarded([&] { AskForPower(mode); });
  if (mode == -1 && MayRestart()) {
    app().shutdown.Running = false;
    hooks_.LoadLoader();
    return;
  }
  EndProcess();
}

// The login manager restarts or powers off the machine; it may refuse (no
// permission, no bus): the process ends all the same.
void ShutdownSequence::AskForPower(int32_t mode) {
  platform::PowerService& power = MachinePower();
  const char* what = mode == 2 ? "Reboot" : "PowerOff";
  const platform::PowerAnswer answer = mode == 2 ? power.Reboot() : power.PowerOff();
  if (!answer.ok) WriteDebugLog(std::string("ERROR: Shutdown: ") + what + " was refused: " + answer.error);
}

// A stop signal or the end of the session ends the process whatever the
// exit mode: a restart would outlive the request to stop.
bool ShutdownSequence::MayRestart() const {
  if (closeReason_ == 2 || platform::StopRequested()) {
    WriteDebugLog("Shutdown: no restart, the program was asked to stop");
    return false;
  }
  return true;
}

void ShutdownSequence::EndProcess() {
  ShutdownStepGuarded([] { app().player.Player.reset(); });
  ShutdownStepGuarded([] { app().player.Sounds.reset(); });
  if (app().shell.hidetaskbar) ShutdownStepGuarded([&] { hooks_.ShowAppWindow("!Shell_TrayWnd", true); });
  hooks_.EndProcess(0);
}

}  // namespace dw
