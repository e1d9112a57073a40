/*
 * Takes the program into system sleep and back. Preparing restores the gamma ramp, raises
 * ONSUSPEND and, when hibernateaware is set, stops the devices, saves to the hormdrive volume and
 * waits. Resuming waits first, marks the fast lists for rebuilding, raises ONRESUME and then
 * restarts the devices under the same setting. The Hibernated flag pairs the two halves, and
 * Resuming turns away a second resume while one is under way. Device work runs in small guarded
 * steps, so one failure does not stop the rest.
 */
#include "shell/power/Hibernation.h"

#include <chrono>
#include <functional>
#include <stdexcept>

#include "command/CommandState.h"
#include "command/Exec.h"
#include "platform/Runtime.h"
#include "playback/player/PlayerCalls.h"
#include "playback/playlist/Playlist.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Gamma.h"
#include "shell/Helpers.h"
#include "shell/power/Horm.h"
#include "shell/MouseCursor.h"
#include "shell/Numbers.h"
#include "shell/power/ResumePositionRule.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

using namespace std::chrono_literals;

constexpr auto kWaitSlice = 100ms;
constexpr auto kSoundCardWait = 5s;
constexpr int16_t kClockGamma = 2;

// Failures here are silent, since Step is not asked for a log line. An empty std::function given
// as the step throws when called, so it is skipped the same way.
void GuardedHibernateStep(const std::function<void()>& step) { Step("Hibernate", step); }

bool& Hibernated() { return app().screen.Services.shell.Hibernated; }

// Sleeps in 100 ms slices with the events pumped until seconds have passed;
// none for 0 or less.
void PumpSeconds(int32_t seconds) {
  if (seconds <= 0 || !app().runtime) return;
  app().runtime->Loop().PumpFor(std::chrono::seconds(seconds), kWaitSlice);
}

void RaiseEvent(const char* name) { Exec(std::string("\"") + name + "\"", CurrentScreenHandle()); }

// A line that is no switch throws, which ends the caller's guarded step before Shuffle or Repeat
// is called, so the player keeps its setting.
bool ResumeLineSwitch(int line) {
  const auto on = num::ParseSwitch(ReadFileLine(CachePath("resume.ini"), line));
  if (!on) throw std::runtime_error("resume.ini line " + std::to_string(line) + " is no switch");
  return *on;
}

// ---- Preparing ----

// The tuners off: HD Radio before Sirius and XM.
void StopTuners() {
  const ShellState& s = app().shell;
  ShutdownHooks& h = app().shutdown.Hooks;
  if (app().radio.RadioPowered) GuardedHibernateStep([&] { h.StopRadio(true); });
  if (s.hdradioport > 0) GuardedHibernateStep(h.HDRadioPowerOff);
  if (s.srport > 0) {
    GuardedHibernateStep(h.SRInActive);
    GuardedHibernateStep(h.SRPowerOFF);
  }
  if (s.xmport > 0) {
    GuardedHibernateStep(h.XMInActive);
    GuardedHibernateStep(h.XMPowerOFF);
  }
}

void StopDevices() {
  ShutdownHooks& h = app().shutdown.Hooks;
  GuardedHibernateStep(h.CloseComPorts);
  StopTuners();
  WriteDebugLog("PrepareForHibernate: (After radio power's)");
  // Runs before StopTrack, so the resume data is saved while the player has not yet been stopped.
  GuardedHibernateStep([&] { h.SaveResume(KeepsRememberedPosition(app().player.activesourceid), false); });
  GuardedHibernateStep([] { RequiredPlayer().StopTrack(); });
  if (app().shell.hidemouse) GuardedHibernateStep([] { UseArrowCursor("normal.cur"); });
  GuardedHibernateStep(ShowMouseCursor);
}

// The play list, the tag cache and the files to the save volume, which is
// then locked.
void SaveToHormDrive() {
  // A lock that failed before says nothing about this one.
  app().sleep.HormMounted = false;
  const std::string drive = app().shell.hormdrive;
  if (drive.empty()) return;
  // The list and the tag cache are written before CopyFiles runs, so the copy finds the fresh
  // files.
  GuardedHibernateStep([] { RequiredPlayer().SavePlaylist(WinampPlaylistPath()); });
  GuardedHibernateStep(app().shutdown.Hooks.SaveTagCache);
  GuardedHibernateStep([&] {
    // Dismounted only after CopyFiles reports success; a copy that fails or throws skips the
    // dismount.
    if (CopyFiles(drive)) DismountHormVolume(drive);
  });
}

// ---- Resuming ----

// A shown list in the fast display mode rebuilds its surfaces on its next
// frame: the ones it had did not survive the sleep.
void RebuildFastLists() {
  for (const ScreenHandle& screen : app().screen.Screens) {
    SkinForm* f = screen.Get();
    if (!f) continue;
    const std::pair<TouchList*, bool> lists[] = {{f->PL, f->ShowPL}, {f->DL, f->ShowDL}, {f->CL, f->ShowCL}, {f->PB, f->ShowPB}};
    for (const auto& [list, shown] : lists)
      if (list && shown && list->DisplayMode == 3) list->ReInit = true;
  }
}

// A USB sound card comes back late: up to 5 s for it, then the mixer again.
void ReopenUsbSoundCard() {
  StartupHooks& h = app().startup.Hooks;
  platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
  // A probe that throws counts as "not there yet", so the wait goes on.
  auto present = [&h] {
    bool found = false;
    GuardedHibernateStep([&] { found = h.MixerPresent(); });
    return found;
  };
  // Probed once before any waiting: a card already there costs no delay, and without an event loop
  // this is the only try.
  bool found = present();
  if (loop) {
    const auto end = loop->Now() + kSoundCardWait;
    while (!found && loop->Now() < end) {
      // One 100 ms slice per round, so the 5 s allow about 50 further probes while events are
      // still handled.
      loop->PumpFor(kWaitSlice, kWaitSlice);
      found = present();
    }
  }
  // Without a card the mixer is neither opened nor read.
  if (!found) return;
  GuardedHibernateStep(h.OpenMixer);
  GuardedHibernateStep(h.ReadMixer);
}

void ShowCurrentScreen() {
  if (const ScreenHandle screen = CurrentScreenHandle()) app().startup.Hooks.ShowForm(*screen);
}

void ReloadPlaylistFromHormDrive() {
  const std::string drive = app().shell.hormdrive;
  // The volume is released before RestoreFiles reads from it below.
  GuardedHibernateStep(ReleaseHormVolume);
  // The player is emptied before the saved list file comes back: emptying
  // it writes that file.
  GuardedHibernateStep([] { RequiredPlayer().ClearPlaylist(); });
  GuardedHibernateStep([] { RequiredPlayer().StopTrack(); });
  GuardedHibernateStep([&] { RestoreFiles(drive); });
  WriteDebugLog("HORM: playlist reload");
  // Loads the list file that RestoreFiles has just brought back, so it has to follow that step.
  GuardedHibernateStep([] { RequiredPlayer().AddItem(WinampPlaylistPath()); });
  GuardedHibernateStep(app().startup.Hooks.EmptyPlaylist);
  GuardedHibernateStep([] { LoadPlaylistTitles(1); });
  GuardedHibernateStep(ShowCurrentScreen);
}

void StartTuners() {
  const ShellState& s = app().shell;
  StartupHooks& h = app().startup.Hooks;
  WriteDebugLog("ResumeFromHibernate: Start tuners... Sirius, XM, & HD");
  if (s.srport > 0) GuardedHibernateStep(h.SRPowerON);
  if (s.xmport > 0) GuardedHibernateStep(h.XMPowerON);
  if (s.hdradioport > 0) GuardedHibernateStep(h.HDRadioPowerOn);
  if (app().startup.RDSTA)
    GuardedHibernateStep([&] {
      bool ta = true;
      h.StartRadio(ta);
    });
}

// The volume starts at 0 and the heartbeat fades it in.
void StartFadeIn() {
  // A missing key counts as off, and case does not matter: "True" turns the fade on.
  if (text::ToLower(app().shell.Variables.Get("fadeinvolume").value_or("")) != "true") return;
  StartupHooks& h = app().startup.Hooks;
  bool wasRadio = true;
  // The target is read before the volume goes to 0; the other way round the fade would aim at
  // silence.
  app().player.FadeTargetVolume = h.GetActiveSourceVolume(wasRadio);
  h.SetActiveSourceVolume(0, wasRadio);
}

void RestartDevices() {
  StartupHooks& h = app().startup.Hooks;
  if (app().shell.hidemouse) GuardedHibernateStep([] { UseArrowCursor("null.cur"); });
  StartTuners();
  GuardedHibernateStep([] { (void)RequiredPlayer().Running(); });
  if (!app().shell.hormdrive.empty()) ReloadPlaylistFromHormDrive();
  GuardedHibernateStep(h.OpenComPorts);
  GuardedHibernateStep([] { RequiredPlayer().Shuffle(ResumeLineSwitch(4)); });
  GuardedHibernateStep([] { RequiredPlayer().Repeat(ResumeLineSwitch(3)); });
  GuardedHibernateStep(StartFadeIn);
  GuardedHibernateStep([] {
    const auto wasRadio = num::ToInt16(num::LeadingNumber(ReadFileLine(CachePath("resume.ini"), 11)));
    // Set before CheckResume runs; when the line yields no 16-bit value, WasRadio keeps its old
    // one.
    if (wasRadio) app().startup.WasRadio = *wasRadio;
  });
  GuardedHibernateStep(h.CheckResume);
  GuardedHibernateStep(ShowCurrentScreen);
}

}  // namespace

// A missing, non-numeric or out-of-range setting gives 0. A negative number is passed on as it is,
// and the callers' sums cope with it.
int16_t SleepDelaySetting(const std::string& name) {
  const auto text = app().shell.Variables.Get(name);
  if (!text) return 0;
  const auto number = num::StrictNumber(*text, app().shell.DecimalComma);
  return number ? num::ToInt16(*number).value_or(0) : 0;
}

void PrepareForHibernate() {
  if (Hibernated()) return;
  WriteDebugLog("PrepareForHibernate: (Start)");
  // Set before the first step, so another suspend notice arriving while events are pumped returns
  // at the top.
  Hibernated() = true;
  // The display sleeps with the gamma ramp it had at start-up.
  GuardedHibernateStep(RestoreGamma);
  GuardedHibernateStep([] { RaiseEvent("ONSUSPEND"); });
  // The flag stays set on this early return too, so the resume still runs its gamma and ONRESUME
  // part.
  if (!app().shell.hibernateaware) return;
  StopDevices();
  SaveToHormDrive();
  WriteDebugLog("PrepareForHibernate: Event/File Flush (end sub)");
  const int16_t delay = SleepDelaySetting("sleepdelay");
  if (delay > 0) WriteDebugLog("PrepareForHibernate: (sleepdelay = " + std::to_string(delay) + ")");
  // Two seconds are added to the setting: 5 waits 7 s, a missing one 2 s, and -2 or less does not
  // wait.
  PumpSeconds(delay + 2);
}

void ResumeFromHibernate() {
  SleepState& s = app().sleep;
  if (s.Resuming) {
    WriteDebugLog("ResumeFromHibernate: (Resuming = true)");
    return;
  }
  if (!Hibernated()) {
    WriteDebugLog("ResumeFromHibernate: (Hibernated = False)");
    return;
  }
  // Set before the first wait and cleared at the very end, because the waits pump events and could
  // deliver another resume notice.
  s.Resuming = true;
  WriteDebugLog("---------------------------->");
  WriteDebugLog("ResumeFromHibernate: (start)");
  const int16_t delay = SleepDelaySetting("resumedelay");
  // The threshold governs only the log line; the wait below is the setting plus 2 s whatever its
  // value.
  if (delay > 2) WriteDebugLog("ResumeFromHibernate: (rdelay = " + std::to_string(delay) + ")");
  PumpSeconds(delay + 2);
  WriteDebugLog("ResumeFromHibernate: (after resume delay)");
  RebuildFastLists();
  const ShellState& shell = app().shell;
  if (shell.usbsound) ReopenUsbSoundCard();
  // The night colours are set again only in this gamma mode and only if night was in force.
  if (shell.GammaIsNight && shell.gammamode == kClockGamma)
    GuardedHibernateStep([&] { SetGamma(shell.gammanightred, shell.gammanightgreen, shell.gammanightblue); });
  GuardedHibernateStep([] { RaiseEvent("ONRESUME"); });
  // Cleared after ONRESUME but before the devices restart, so from here on a new suspend is
  // accepted again.
  Hibernated() = false;
  if (shell.hibernateaware) {
    RestartDevices();
    WriteDebugLog("ResumeFromHibernate: (End Sub)");
  }
  s.Resuming = false;
}

void InstallHibernation() {
  // Until this has run, the two com hooks do not lead to the functions above.
  app().com.PrepareForHibernate = [] { PrepareForHibernate(); };
  app().com.ResumeFromHibernate = [] { ResumeFromHibernate(); };
}

}  // namespace dw
