// The screen heartbeat: every 100 ms each shown screen's TimerUpdate fires.
// Every screen polls the radio while it is on (another screen's heartbeat
// stops while the radio is off, until the screen is shown again); the current screen's tick is the clock of
// the program's periodic work (the queue, titles, held buttons, refresh,
// radio, idle and timer seconds, TV and navigation). Also the idle phase:
// its start (SetIdle, "IDLE"), its end on input (HandleIdle, "IDLEEND") and
// the fading-in of the visualisation window while idle (IdleFade).
//
// Intervals are measured on the steady clock, so a gate that spans midnight
// lasts its own length.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "command/CommandText.h"
#include "command/Exec.h"
#include "draw/SnapshotServices.h"
#include "platform/forms/Form.h"
#include "platform/forms/TimerControl.h"
#include "platform/Runtime.h"
#include "screen/SkinFormParts.h"
#include "shell/AppWindows.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

using std::chrono::duration;
using std::chrono::milliseconds;

constexpr std::string_view kSkinFormHeartbeatStep = "TimerUpdate_Timer";
constexpr int kDefaultRefreshTenths = 10;
constexpr int kHeartbeatRepeatTick = 3;
constexpr int kHoldTick = 10;
constexpr int kFullScreenEdge = 50;
constexpr int kFullScreenCursor = 100;

// Held, these commands run again on every tick (the ", " after the last
// entry belongs to the list).
constexpr std::string_view kRepeatList =
    "VOL-, VOL+, PGUP, PGDOWN, DWPREV2, DWNEXT, AUDIOPREV, AUDIONEXT, SLIDER, FREQ+, FREQ-, TUNEUP, TUNEDOWN, "
    "FINEUP, FINEDOWN, BROWSE, ZOOM+, ZOOM-, WEBDOWN, WEBUP, SELECT+, CTRLRIGHT, CTRLLEFT, CTRLUP, CTRLDOWN, "
    "FFWD, FRWD, ";

// Input that ends an idle phase; every other reason only resets the count
// before the idle point.
constexpr std::string_view kIdleEndingReasons[] = {
    "Form_MouseDown", "Form_MouseUp", "Form_MouseMove", "DL_MouseDown", "PL_MouseDown",
    "CL_MouseDown",   "DL_Scrolled",  "PL_Scrolled",    "CL_Scrolled",  "PL_Flick",
    "DL_Flick",       "CL_Flick",     "PB_Flick",       "Form_KeyPress", "SetSlider",
};

ScreenState& Screens() { return app().screen; }
HeartbeatState& Shared() { return app().screen.Heartbeat; }
HeartbeatServices& Services() { return app().screen.Services; }

// The answer of an installed service; nullopt when none is installed or the
// call fails, so the statement that wanted it is skipped.
template <typename R, typename... P, typename... Args>
std::optional<R> Ask(const std::function<R(P...)>& service, Args&&... args) {
  std::optional<R> answer;
  if (service) Step(kSkinFormHeartbeatStep, [&] { answer = service(std::forward<Args>(args)...); });
  return answer;
}

// A condition whose test fails lets the statements it guards run.
bool Test(const std::function<bool()>& test) {
  bool result = true;
  Step(kSkinFormHeartbeatStep, [&] { result = test(); });
  return result;
}

std::string LabelText(const std::string& code) {
  const auto& hook = app().command.Hooks.LabelText;
  return hook ? hook(code, "") : std::string();
}

// A settings collection entry read as True or False; raises when the entry
// is missing or is neither.
bool VariableIsTrue(std::string_view key) {
  const std::optional<std::string> value = app().shell.Variables.Get(key);
  if (!value) throw std::out_of_range("no variable " + std::string(key));
  const std::optional<bool> on = num::ParseSwitch(*value, app().shell.DecimalComma);
  if (!on) throw std::invalid_argument("not a switch: " + std::string(key));
  return *on;
}

// The whole number of an entry; nullopt when it is missing or not a number.
std::optional<int32_t> VariableNumber(std::string_view key) {
  const std::optional<std::string> value = app().shell.Variables.Get(key);
  if (!value) return std::nullopt;
  const std::optional<double> number = num::StrictNumber(*value, app().shell.DecimalComma);
  return number ? num::ToInt32(*number) : std::nullopt;
}

// Characters 2 onwards of a press command: the text after its opening quote.
std::string_view AfterFirst(std::string_view command) {
  return command.substr(cmdtext::FirstCharLength(command));
}

bool RadioIsActive() { return app().radio.RadioIsActive; }

// Repeatable: the text inside the quotes followed by a comma stands in the
// repeat list, or the command is a preset, FM preset or volume command.
bool IsRepeatable(const std::string& PressedCommand) {
  std::string inner = PressedCommand;
  cmdtext::StripWrapper(inner);
  if (text::ToUpper(kRepeatList).find(text::ToUpper(inner + ",")) != std::string::npos) return true;
  return text::IStartsWith(PressedCommand, "\"preset") || text::IStartsWith(PressedCommand, "\"fmpreset") ||
         text::IStartsWith(PressedCommand, "\"vol");
}

// A 16-bit counter stops at its top instead of wrapping.
void Increment(int16_t& counter) {
  if (counter < INT16_MAX) ++counter;
}

}  // namespace

// One tick of one screen, step by step. Each step runs under the
// continue-on-error guard: a failing call costs only its own step.
class Heartbeat {
 public:
  explicit Heartbeat(SkinForm& screen) : f_(screen), p_(*screen.parts_), self_(screen.Handle()) {}

  void Tick() {
    if (Resting()) return;
    RadioPoll();
    if (!IsCurrent()) return;
    Step(kSkinFormHeartbeatStep, [&] { f_.CheckIfVisable(); });
    if (FullScreenVisuReturn()) return;
    StepCall(kSkinFormHeartbeatStep, Services().shell.RememberForegroundApp);
    DrainQueue();
    Title();
    Car2PC();
    FadeIn();
    if (!Visible()) return;
    LazyTags();
    CountRepeat();
    Repeat();
    Hold();
    WorkArea();
    Step(kSkinFormHeartbeatStep, [&] { f_.UpdateIndicators(); });
    Radio();
    Refresh();
    SecondOrFrequency();
    if (f_.Tag == "tv.skin") Step(kSkinFormHeartbeatStep, [&] { f_.PlaceTVWindow(); });
    IGuidance();
    NearestZip();
  }

 private:
  platform::SteadyTime Now() const { return app().runtime->Loop().Now(); }
  bool Visible() const { return f_.Window().Visible(); }

  void Run(std::string command, bool repeat = false) {
    Step(kSkinFormHeartbeatStep, [&] { Exec(std::move(command), self_, repeat); });
  }

  // Every screen's tick, current or not.
  void RadioPoll() {
    const RadioLink& radio = Services().radio;
    if (Screens().CurScreen == "tv.skin" || !app().radio.RadioPowered || Services().shell.Hibernated) return;
    StepCall(kSkinFormHeartbeatStep, radio.PollRDS);
    StepCall(kSkinFormHeartbeatStep, radio.CheckTrafficAnnouncement);
  }

  // A screen that is not the current one only polls the radio: with the
  // radio off its heartbeat has nothing to do and stops, so that screens
  // left loaded cost nothing. Showing the screen again starts it (DoLabels).
  bool Resting() {
    if (f_.Tag == Screens().CurScreen || app().radio.RadioPowered) return false;
    f_.TimerUpdate->SetEnabled(false);
    return true;
  }

  bool IsCurrent() const { return f_.Tag == Screens().CurScreen && !Services().shell.Hibernated; }

  // A screen hidden behind the full-screen visualisation comes back when the
  // cursor reaches the right edge of the display.
  bool FullScreenVisuReturn() {
    if (Visible() || Services().shell.MainWindowState != 0 || f_.AppName != app().shell.visuname + "FULL")
      return false;
    const float x = app().runtime->Input().CursorX();
    if (x <= static_cast<float>(Shared().ScreenWidth - kFullScreenEdge)) return false;
    Run("\"visu\"");
    Step(kSkinFormHeartbeatStep, [&] { f_.ShowForm(nullptr, true); });
    return true;
  }

  // Exec runs every queued command in order.
  void DrainQueue() {
    if (!app().command.CommandQueue.Empty()) Run("");
  }

  void Title() {
    std::optional<std::string> title;
    Step(kSkinFormHeartbeatStep, [&] { title = LabelText("TRACKNAME"); });
    if (!title || *title == Shared().LastTrackName) return;
    Shared().LastTrackName = *title;
    if (app().shell.usecar2pc) StepCall(kSkinFormHeartbeatStep, Services().shell.SendCopyData, "DWCar2PC", "TI\t" + *title + "\r");
    if (!app().command.PresetSearch) app().command.CommandQueue.Add("\"ONSONGSTART\"");
  }

  void Car2PC() {
    if (!app().shell.usecar2pc) return;
    Step(kSkinFormHeartbeatStep, [&] {
      const std::optional<double> number = num::StrictNumber(LabelText("TRACKNUMBER"), app().shell.DecimalComma);
      if (const std::optional<int32_t> whole = number ? num::ToInt32(*number) : std::nullopt)
        Shared().TrackNumber = *whole;
    });
    const auto& send = Services().shell.SendCopyData;
    StepCall(kSkinFormHeartbeatStep, send, "DWCar2PC", "TR\t" + std::to_string(Shared().TrackNumber) + "\r");
    std::optional<std::string> time;
    Step(kSkinFormHeartbeatStep, [&] { time = LabelText("CAR2PCTIME"); });
    if (time) StepCall(kSkinFormHeartbeatStep, send, "DWCar2PC", "TM\t" + *time + "\r");
  }

  // The volume fade-in steps only while nothing is spoken.
  void FadeIn() {
    PlaybackLink& playback = Services().playback;
    if (app().player.FadeTargetVolume == 0) return;
    const bool quiet = Test([&] {
      if (app().shell.sapi5) {
        if (!playback.SpeechWaitUntilDone) throw std::runtime_error("no speech voice");
        return playback.SpeechWaitUntilDone(1);
      }
      if (!playback.SpeechSpeaking) throw std::runtime_error("no speech voice");
      return !playback.SpeechSpeaking();
    });
    if (quiet) StepCall(kSkinFormHeartbeatStep, playback.FadeInVolumeStep);
  }

  void LazyTags() {
    if (app().shell.lazytag && f_.ShowPL) Step(kSkinFormHeartbeatStep, [&] { f_.PL_Scrolled(); });
    if (app().shell.lazytag && f_.ShowDL) Step(kSkinFormHeartbeatStep, [&] { f_.DL_Scrolled(); });
  }

  bool PressHeld() const { return text::CharCount(p_.PressedCommand) > 3; }

  void CountRepeat() {
    if (PressHeld() && p_.TouchActive && IsRepeatable(p_.PressedCommand)) Increment(p_.RepeatTicks);
  }

  // From the third tick a held repeatable command runs once per tick; a
  // preset or select command runs once and ends the press.
  void Repeat() {
    if (!PressHeld() || p_.RepeatTicks < kHeartbeatRepeatTick) return;
    if (text::IEquals(AfterFirst(p_.PressedCommand).substr(0, 6), "SLIDER")) {
      const int repeat = p_.RepeatTicks > kHeartbeatRepeatTick ? 1 : 0;
      Step(kSkinFormHeartbeatStep, [&] { p_.SetSlider(repeat, 0); });
    } else {
      Run(p_.PressedCommand, true);
    }
    const std::string_view after = AfterFirst(p_.PressedCommand);
    if (text::IStartsWith(after, "preset") || text::IStartsWith(after, "select") ||
        text::IStartsWith(after, "fmpreset")) {
      Step(kSkinFormHeartbeatStep, [&] { f_.ForcedRelease(); });
      p_.PressedCommand.clear();
    }
    p_.RepeatTicks = kHeartbeatRepeatTick;
  }

  // On the tenth tick a pending hold text runs after "ONBTNHOLD" and the
  // press ends without its press text.
  void Hold() {
    if (p_.HoldCommand.empty()) return;
    if (p_.TouchActive) Increment(p_.HoldTicks);
    if (p_.HoldTicks < kHoldTick) return;
    std::string inner = p_.HoldCommand;
    cmdtext::StripWrapper(inner);
    p_.HoldCommand = "\"ONBTNHOLD||" + inner + "\"";
    Run(p_.HoldCommand);
    p_.HoldCommand.clear();
    Step(kSkinFormHeartbeatStep, [&] { f_.ForcedRelease(); });
    p_.PressedCommand.clear();
    p_.HoldTicks = kHoldTick;
  }

  // A change of the work area moves the visualisation between embedded and
  // full screen.
  void WorkArea() {
    HeartbeatState& shared = Shared();
    appwindows::WorkAreaEdges(shared.ScreenWidth, shared.ScreenHeight);
    const ScreenSize now{shared.ScreenWidth, shared.ScreenHeight};
    if (now == shared.KnownScreenSize) return;
    const std::string& visuname = app().shell.visuname;
    // Only a configured visualisation goes full screen: with none, an empty
    // AppName would otherwise match and hide the screen for good.
    if (!visuname.empty() && f_.AppName == visuname) {
      f_.AppName = visuname + "FULL";
      app().runtime->SetCursorPos(kFullScreenCursor, kFullScreenCursor);
      Step(kSkinFormHeartbeatStep, [&] { f_.Window().Hide(); });
    } else {
      f_.AppName = visuname;
      Step(kSkinFormHeartbeatStep, [&] { f_.ShowForm(nullptr, true); });
      StepCall(kSkinFormHeartbeatStep, Services().shell.SetForeground, f_.hWnd());
    }
    shared.KnownScreenSize = now;
  }

  void Radio() {
    if (!RadioIsActive()) return;
    RadioLink& radio = Services().radio;
    switch (app().shell.radiomode) {
      case 0:
        if (auto freq = Ask(radio.GetRadiatorFrequency)) app().radio.RadioFreq = *freq;
        StepCall(kSkinFormHeartbeatStep, radio.HideRadioWindow);
        break;
      case 3:
        if (auto freq = Ask(radio.GetRadioWindowFrequency)) app().radio.RadioFreq = *freq;
        StepCall(kSkinFormHeartbeatStep, radio.HideRadioWindow);
        break;
      case 6: StepCall(kSkinFormHeartbeatStep, radio.PollShark); break;
      case 7: UsbRadio(radio); break;
      default: break;
    }
    if (app().radio.RDSPTY != p_.Beat.LastSeenPTY) {
      p_.Beat.LastSeenPTY = app().radio.RDSPTY;
      StepCall(kSkinFormHeartbeatStep, radio.RefreshRadioDisplay);
    }
    if (app().radio.PTYSeekPending) {
      app().radio.PTYSeekPending = false;
      StepCall(kSkinFormHeartbeatStep, radio.RadioScanStep);
    }
  }

  static void UsbRadio(RadioLink& radio) {
    if (auto name = Ask(radio.GetRdsStationName)) app().radio.RDSName = *name;
    if (auto rdsText = Ask(radio.GetRdsText)) app().radio.RDSText = *rdsText;
    if (auto signal = Ask(radio.GetSignal)) {
      if (auto level = num::ToInt32(15 - (*signal - 5) / 3.0)) app().radio.RadioSignal = std::clamp(*level, 0, 15);
    }
    if (auto stereo = Ask(radio.IsStereo)) app().radio.RadioStereo = *stereo;
  }

  // "screenrefresh" tenths of a second; outside 1 to 10, or no number, 10.
  static int RefreshTenths() {
    const std::optional<int32_t> tenths = VariableNumber("screenrefresh");
    return tenths && *tenths >= 1 && *tenths <= 10 ? *tenths : kDefaultRefreshTenths;
  }

  void Refresh() {
    if (Now() - p_.Beat.LastRefreshTime < milliseconds(100) * RefreshTenths()) return;
    if (const auto& update = Screens().Hooks.UpdateScreen) Step(kSkinFormHeartbeatStep, [&] { update(f_); });
    p_.Beat.LastRefreshTime = Now();
  }

  void SecondOrFrequency() {
    if (Now() - p_.Beat.LastSecondTime >= std::chrono::seconds(1))
      OnceASecond();
    else
      FrequencyLabel();
  }

  void OnceASecond() {
    Scan();
    p_.Beat.LastSecondTime = Now();
    SettleFrequency();
    CountIdle();
    CountTimer();
  }

  void Scan() {
    if (app().radio.ScanCounter < 0) return;
    if (p_.Beat.LastSeenFrequency == app().radio.RadioFreq || !app().command.PresetSearch) ++app().radio.ScanCounter;
    if (app().radio.ScanCounter < app().shell.scansecs) return;
    app().radio.ScanCounter = 0;
    Run("\"next\"");
  }

  // FM settles on frequencies whose tenth of a MHz is odd, one fine step a
  // second in the direction of the last seek.
  void SettleFrequency() {
    if (!RadioIsActive() || app().shell.radiomode == 5) return;
    RadioLink& radio = Services().radio;
    if (p_.Beat.LastSeenFrequency != app().radio.RadioFreq) {
      StepCall(kSkinFormHeartbeatStep, radio.SelectCurrentPreset);
      p_.Beat.LastSeenFrequency = app().radio.RadioFreq;
    } else if (!app().command.PresetSearch && !app().shell.allowallfreqs && app().radio.RadioFreq > 1710 &&
               app().radio.RadioFreq % 20 != 10) {
      StepCall(kSkinFormHeartbeatStep, app().radio.SeekUpward ? radio.RadioFineUp : radio.RadioFineDown, false);
    }
  }

  void CountIdle() {
    Increment(f_.IDLECount);
    if (f_.IDLECount == f_.IDLESet) {
      Step(kSkinFormHeartbeatStep, [&] { f_.SetIdle(); });
    } else if (f_.IDLECount > f_.IDLESet) {
      if (Screens().ScreenSaver.fadeonidle)
        Step(kSkinFormHeartbeatStep, [&] { f_.IdleFade(); });
      else
        f_.IDLECount = static_cast<int16_t>(f_.IDLESet + 1);
    }
  }

  void CountTimer() {
    Increment(f_.TIMECount);
    if (f_.TIMECount != f_.TIMESet) return;
    f_.TIMECount = 0;
    Run("\"TIMER\"");
  }

  void FrequencyLabel() {
    RadioLink& radio = Services().radio;
    if (p_.Beat.LastSeenFrequency == app().radio.RadioFreq) return;
    StepCall(kSkinFormHeartbeatStep, Services().refresh.SetLabelByTag, "frequence", FrequencyText(app().radio.RadioFreq));
    if (!app().command.PresetSearch) p_.Beat.LastSeenFrequency = app().radio.RadioFreq;
    StepCall(kSkinFormHeartbeatStep, radio.SelectCurrentPreset);
  }

  // FM in MHz with two decimals (the locale's separator), AM in kHz.
  static std::string FrequencyText(int16_t freq) {
    if (freq <= 1710) return std::to_string(freq);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", freq / 100.0);
    std::string out = buffer;
    if (app().shell.DecimalComma) std::replace(out.begin(), out.end(), '.', ',');
    return out;
  }

  // Switches to the navigation screen and back while the iGuidance program
  // shows its guidance or speaks, and pauses the player for its voice.
  void IGuidance() {
    NavigationLink& nav = Services().navigation;
    if (!Test([&] { return VariableIsTrue("igautosw") && nav.IGuidanceWnd > 0; })) return;
    nav.IGuidanceFound = false;
    if (Ask(Services().shell.FindChildWindow, nav.IGuidanceWnd, "AfxWnd42s", "Guidance").value_or(false))
      nav.IGuidanceFound = true;
    if (auto seconds = VariableNumber("lastscreenswitchtime")) nav.lastscreenswitchtime = *seconds;
    const int measure = VoiceMeasure();
    Shared().IGuidanceActive = nav.IGuidanceFound || measure != 0;
    const bool onNavigation = Screens().CurScreen.find("gps") != std::string::npos;
    const bool mayReturn = onNavigation && nav.IGAutoGPSOn && !nav.IGuidanceFound;

    if (!onNavigation && nav.IGuidanceFound && !nav.IGAutoGPSOn)
      ShowNavigation();
    else if (mayReturn && measure == 0)
      ReturnCheck();

    if (measure > 0) {
      if (Test([] { return VariableIsTrue("PauseOnVoice"); }) && !nav.IGPaused) {
        RunOnCurrent("-IGPAUSE-");
        nav.IGPaused = true;
      }
      if (Test([] { return VariableIsTrue("gpsOnVoice"); }) && !onNavigation) ShowNavigation();
    } else {
      if (nav.IGPaused) {
        RunOnCurrent("-IGRESUME-");
        nav.IGPaused = false;
      }
      if (mayReturn) ReturnCheck();
    }
  }

  // 100 - (smaller / larger x 100) of the wave-out volume now and as saved;
  // above 0 a navigation voice prompt is taken to be playing.
  static int VoiceMeasure() {
    HeartbeatState& shared = Shared();
    if (auto volume = Ask(Services().shell.WaveOutVolume)) shared.WaveVolumeLast = *volume & 0xFFFFu;
    const double last = shared.WaveVolumeLast;
    // The reference read at start-up and kept by every volume step.
    const double saved = static_cast<uint16_t>(app().startup.WaveVolume);
    if (last == saved) return 0;
    const double ratio = std::min(last, saved) / std::max(last, saved);
    return num::ToInt32(100 - ratio * 100).value_or(0);
  }

  void ShowNavigation() {
    NavigationLink& nav = Services().navigation;
    RunOnCurrent("-IGAUTOGPS-");
    nav.IGAutoGPSOn = true;
    nav.IGAutoTimer = 0;
  }

  void ReturnCheck() {
    NavigationLink& nav = Services().navigation;
    if (nav.IGAutoTimer > nav.lastscreenswitchtime && nav.lastscreenswitchtime > 3) {
      RunOnCurrent("-IGAUTOGPSEXIT-");
      nav.IGAutoGPSOn = false;
      nav.IGAutoTimer = 0;
    } else {
      nav.IGAutoTimer += 0.1;
    }
  }

  // The navigation commands go with the current screen.
  static void RunOnCurrent(const std::string& command) {
    Step(kSkinFormHeartbeatStep, [&] {
      const ScreenHandle current = CurrentScreenHandle();
      if (!current) throw std::out_of_range("no current screen");
      Exec(command, current);
    });
  }

  void NearestZip() {
    NavigationLink& nav = Services().navigation;
    const GpsState& gps = app().navigation.gps;
    if (!gps.GPSValid) return;
    HeartbeatState& shared = Shared();
    const int interval = app().shell.localdatacaptureinterval;
    // dw.ini's intervals are minutes: the place shows with the first fix,
    // not a whole interval after it.
    if ((shared.ZipLookupTimer > interval || !shared.ZipLookedUp) && interval > 0) {
      StepCall(kSkinFormHeartbeatStep, nav.FindNearestZip, gps.GPSLat, gps.GPSLon);
      shared.ZipLookupTimer = 0;
      shared.ZipLookedUp = true;
    } else {
      shared.ZipLookupTimer += 0.1;
    }
  }

  SkinForm& f_;
  // The screen's press state and heartbeat gates.
  SkinForm::Parts& p_;
  ScreenHandle self_;
};

void SkinForm::TimerUpdate_Timer() { Heartbeat(*this).Tick(); }

void SkinForm::SetIdle() {
  if (IDLESet <= 0 || IDLECount != IDLESet) return;
  HeartbeatState& shared = Shared();
  const std::optional<std::string> value = app().shell.Variables.Get("opacityvisu");
  const std::optional<double> number = value ? num::StrictNumber(*value, app().shell.DecimalComma) : std::nullopt;
  const std::optional<uint8_t> opacity = number ? num::ToByte(*number) : std::nullopt;
  if (!opacity) {
    // No idle phase starts while the setting is no opacity; say so once.
    if (!shared.OpacityWarned)
      WriteDebugLog("WARNING! SetIdle: \"opacityvisu\" is \"" + value.value_or("") +
                    "\", not an opacity from 0 to 255; no IDLE is sent");
    shared.OpacityWarned = true;
    return;
  }
  Screens().ScreenSaver.IdleOpacity = *opacity;
  Screens().IdleFaded = true;
  Exec("\"IDLE\"", Handle());
}

void SkinForm::HandleIdle(const std::string& IdleEndReason) {
  // Every press and key reaches here: the gesture tracker, resting while the
  // pointer was up, follows the stroke a press may start.
  WakeGestureTracker();
  if (IDLESet > 0 && IDLECount > IDLESet) {
    const auto* end = std::end(kIdleEndingReasons);
    if (std::find(std::begin(kIdleEndingReasons), end, IdleEndReason) == end) return;
    IDLECount = 0;
    Screens().IdleFaded = false;
    Exec("\"IDLEEND\"", Handle());
    return;
  }
  if (!Screens().IdleFaded && IDLECount < IDLESet) IDLECount = 0;
}

void SkinForm::IdleFade() {
  const ScreenSaverValues& saver = Screens().ScreenSaver;
  // Where the idle point lies at or past the end of the fading, the count
  // holds just past the idle point, so that input still ends the idle phase.
  const int32_t hold = IDLESet >= saver.secondstofade ? IDLESet + 1 : saver.secondstofade;
  if (IDLECount > hold) {
    IDLECount = static_cast<int16_t>(hold);
    return;
  }
  if (IDLECount > saver.secondstofade) return;
  // A fading interval of 0 makes a step every second.
  if (saver.fadeinterval != 0 && IDLECount % saver.fadeinterval != 0) return;
  Step(kSkinFormHeartbeatStep, [&] {
    const std::optional<int32_t> base = VariableNumber("opacityvisu");
    if (!base || saver.FadeSteps == 0) throw std::domain_error("no fading step");
    const auto step = num::RoundHalfEven(static_cast<double>(saver.maxopacity - *base) / saver.FadeSteps);
    if (!step) throw std::domain_error("no fading step");
    const double next = Screens().ScreenSaver.IdleOpacity + *step;
    if (next >= 0 && next <= 255) Screens().ScreenSaver.IdleOpacity = static_cast<uint8_t>(next);
  });
  const auto percent = num::IntDiv(Screens().ScreenSaver.IdleOpacity, 3);
  StepCall(kSkinFormHeartbeatStep, Services().shell.SetWindowOpacity, Services().shell.VisuWnd, percent.value_or(0), true);
}

}  // namespace dw
