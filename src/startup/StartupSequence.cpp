// The start-up sequence: the loader's load handler. It takes the program
// from its folders and settings to the main menu on the display, in one
// fixed order. Every step is skipped when it fails and the next one runs;
// only the skin steps (Skin.INI, the global plug-ins, the main menu) may stop
// the start-up.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <exception>
#include <memory>

#include "command/EventNames.h"
#include "command/words/ScreenCaching.h"
#include "draw/GdiWrapper.h"
#include "navigation/sensors/CpuMeter.h"
#include "playback/speech/LazyVoice.h"
#include "platform/forms/Label.h"
#include "platform/Runtime.h"
#include "platform/loop/StopSignals.h"
#include "screen/SkinForm.h"
#include "shell/AppWindows.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/MouseCursor.h"
#include "shell/SettingsReader.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "startup/AfterFirstFrame.h"
#include "startup/Startup.h"
#include "startup/StartupFailure.h"
#include "startup/StartupFiles.h"
#include "startup/StartupPictures.h"
#include "startup/LoaderForm.h"

namespace dw {
namespace {

constexpr const char* kTaskbar = "!Shell_TrayWnd";
constexpr const char* kBoxTitle = "Dashwright";

}  // namespace

std::string VersionDateText() {
  std::tm date{};
  date.tm_year = 2009 - 1900;
  date.tm_mon = 3;
  date.tm_mday = 18;
  char text[64];
  const size_t n = std::strftime(text, sizeof text, "%x", &date);
  return std::string(text, n);
}

namespace {

std::string ResumeLine(int n) { return ReadFileLine(CachePath("resume.ini"), n); }

// A remembered switch; a line that does not convert leaves the value.
void ReadResumeSwitch(int line, bool& target) {
  if (auto on = num::ParseSwitch(ResumeLine(line), app().shell.DecimalComma)) target = *on;
}

void ShowBox(const std::string& text) {
  if (app().runtime) app().runtime->Messages().Show(text, kBoxTitle, platform::MessageIcon::Critical);
}

void CallShutdown() {
  if (const auto& shutdown = app().command.Hooks.Shutdown) shutdown(0);
}

platform::ObjectFactory* Factory() { return app().runtime ? &app().runtime->Objects() : nullptr; }

template <class T>
std::shared_ptr<T> CreateObject(const std::string& name) {
  platform::ObjectFactory* factory = Factory();
  if (!factory) return nullptr;
  return std::shared_ptr<T>(factory->Create<T>(name));
}

class StartupSequence {
 public:
  explicit StartupSequence(LoaderForm& loader)
      : loader_(loader), shell_(app().shell), s_(app().startup), hooks_(app().startup.Hooks) {}

  void Run() {
    BeforeSettings();
    SettingsAndLog();
    PlayerFoldersDrawingLook();
    RegistryAndSmallFiles();
    DevicesMixerSpeech();
    PlayerRadioLibrary();
    if (!SkinAndScreens()) return;
    HandOver();
  }

 private:
  void BeforeSettings() {
    Step("InitFileManager", hooks_.InitFileManager);
    Step("FolderVariables", SetFolderVariables);
    Step("EmptyLists", [&] {
      DropAfterFirstFrame();
      shell_.preload.assign(1, "");
      shell_.keeploaded.assign(1, "");
      app().command.Plugins.reset();
    });
    s_.DesktopWnd = {};
    Step("Defaults", [&] {
      ApplyFolderDefaults();
      AddCollectionDefaults();
      app().screen.ScreenSaver = ScreenSaverValues{};
      if (auto base = num::StrictNumber(ResumeLine(6)))
        if (auto v = num::ToInt32(*base)) s_.BaseVol = *v;
      if (auto volume = hooks_.ReadWaveVolume()) s_.WaveVolume = WaveVolumeFromReading(*volume);
      ReadResumeSwitch(8, s_.ScanOn);
      ReadResumeSwitch(9, s_.RDSAF);
      ReadResumeSwitch(10, s_.RDSTA);
    });
    Step("InitRadioTables", hooks_.InitRadioTables);
    Step("EventNames", BuildEventNames);
    Step("TimeZone", [&] {
      shell_.DecimalComma = LocaleUsesDecimalComma();
      s_.TimeZoneOffset = NumberText(GetTimeZoneOffsetHours(), shell_.DecimalComma);
    });
  }

  void SettingsAndLog() {
    loader_.SetStatus("Loading Settings ...");
    Step("LoadSettings", hooks_.LoadSettings);
    // Again, now that "presetspath" and "userbds" are the settings file's.
    Step("InitRadioTables", hooks_.InitRadioTables);
    s_.NTPlatform = true;
    s_.VistaPlatform = false;
    const std::string version = VersionDateText();
    loader_.VersionLabel().SetCaption(version);
    Step("RotateDebugLog", RotateDebugLog);
    WriteDebugLog("Start -- Version: " + version);
    WriteDebugLog(std::string("OS Type: ") + (s_.VistaPlatform ? "Vista" : "XP"));
    Step("LogFileManager", LogFileManager);
  }

  void PlayerFoldersDrawingLook() {
    Step("Player", [&] {
      if (!shell_.PlayerName.empty() && !text::IEquals(shell_.PlayerName, "winamp")) return;
      if (shell_.winamppath.empty() || shell_.winamppath == "\\") shell_.winamppath = FindWinampPath();
      shell_.PlayerName = "Winamp";
      if (shell_.PlayerInstanceID.empty()) shell_.PlayerInstanceID = "Winamp v1.x";
      shell_.Variables.Set("winamppath", shell_.winamppath);
    });
    for (const char* key : {"presetspath", "backgroundspath", "pluginspath"})
      Step("MakeFolder", [&] {
        const std::string folder = paths::MapDrive(shell_.Variables.Get(key).value_or(""), shell_.drivemap);
        if (!folder.empty() && !paths::FolderExists(folder)) ::mkdir(folder.c_str(), 0777);  // one level
      });
    Step("DrawingMode", [&] { SettleDrawingMode(); });
    Step("ResumeSkinFolder", [&] {
      std::string folder = ResumeLine(5);
      if (folder.empty() || folder == "OVER") return;
      folder = paths::ToDiskFolder(folder, shell_.drivemap);
      if (folder.back() != '/') folder += '/';
      shell_.skinpath = folder;
      shell_.Variables.Set("skinpath", folder);
    });
    // The skin folder and the drawing mode are settled: the first screens'
    // pictures decode from here on, beside the player library's load.
    Step("StartupPictures",
         [&] { pictures_ = std::make_shared<StartupPictures>(shell_.skinpath, shell_.fastmode, shell_.preload); });
    shell_.DecimalComma = LocaleUsesDecimalComma();
    // With "/Q" the loader is never shown: its look from the skin folder
    // would be read for nobody.
    const bool quiet = CommandLineHas("/Q");
    if (!quiet) Step("LoadLoaderSkin", [&] { hooks_.LoadLoaderSkin(loader_); });
    Step("ShowTaskbar", [&] { hooks_.ShowAppWindow(kTaskbar, !shell_.hidetaskbar); });
    if (!quiet) loader_.Show();
  }

  // fastmode -1 draws through the picture wrapper: start it, or fall back
  // to plain drawing when it cannot be made or does not start.
  void SettleDrawingMode() {
    if (shell_.fastmode != -1) return;
    auto global = CreateObject<GdiPlusGlobal>(std::string(kGdiWrapperGlobalName));
    if (!global || !global->StartUp()) {
      shell_.fastmode = 0;
      WriteDebugLog(
          "ERROR: GDI+ support is requested, but unable to create object, possible cause, "
          "'GDIPlusWrapper.dll' is not registerd");
      return;
    }
    s_.GdiPlus = global;
    app().draw.GdiWrapper = CreateObject<GdiPlusGraphics>(std::string(kGdiWrapperGraphicsName));
  }

  void RegistryAndSmallFiles() {
    Step("ProgIdKeys", WriteProgIdKeys);
    Step("DynEQ", [&] {
      SetDynEQDefaults();
      hooks_.LoadDynEQ();
    });
    Step("LoadScreenSaverSettings", hooks_.LoadScreenSaverSettings);
    Step("LoadKeyTable", hooks_.LoadKeyTable);
    Step("SaveGamma", hooks_.SaveGamma);
    if (shell_.playlistpath.empty()) shell_.playlistpath = shell_.musicpath;
    // The work area as the heartbeat will compare it.
    HeartbeatState& area = app().screen.Heartbeat;
    if (app().runtime) {
      appwindows::WorkAreaEdges(area.ScreenWidth, area.ScreenHeight);
      area.KnownScreenSize = {area.ScreenWidth, area.ScreenHeight};
    }
    s_.MouseParkPos = {area.ScreenWidth, area.ScreenHeight};
  }

  void DevicesMixerSpeech() {
    loader_.SetStatus("Starting Serial Devices ...");
    Step("OpenComPorts", hooks_.OpenComPorts);
    if (shell_.xmport > 0) {
      loader_.SetStatus("Starting XM Radio...");
      Step("XMPowerON", hooks_.XMPowerON);
    }
    if (shell_.srport > 0) {
      loader_.SetStatus("Starting Sirius Radio...");
      Step("SRPowerON", hooks_.SRPowerON);
    }
    if (shell_.hdradioport > 0) {
      loader_.SetStatus("Starting HD Radio...");
      Step("HDRadioPowerOn", hooks_.HDRadioPowerOn);
    }
    app().navigation.sensors.Temps.fill(kNoTemperature);
    app().navigation.sensors.Volts.fill(0);
    loader_.SetStatus("Starting Mixer and Speech ...");
    Step("Mixer", [&] {
      if (!hooks_.MixerPresent()) return;
      Step("OpenMixer", hooks_.OpenMixer);
      Step("LoadVolumeTable", hooks_.LoadVolumeTable);
      Step("ReadMixer", hooks_.ReadMixer);
    });
    Step("Speech", [&] { StartSpeech(); });
    if (shell_.hidemouse) Step("HideMouse", [] { UseArrowCursor("null.cur"); });
    Step("EmptyPlaylist", hooks_.EmptyPlaylist);
    s_.CPUMeter = CreateObject<platform::Object>(s_.NTPlatform ? kCpuMeterNTName : kCpuMeterName);
    if (auto* meter = dynamic_cast<CpuMeter*>(s_.CPUMeter.get())) Step("CPUMeter", [&] { meter->Initialize(); });
    // The MediaInfo library is installed with the program; it opens on the
    // first tag read.
    s_.MediaInfoPresent = true;
  }

  // The engine starts when something is first spoken, not here: the first
  // frame does not need it. The older engine may need up to a second to
  // start then: that wait runs the loop on the steady clock.
  void StartSpeech() {
    const std::string name = shell_.sapi5 ? kSpeechVoiceName : kOldSpeechName;
    const bool waitForStart = !shell_.sapi5;
    s_.SpeechVoice = std::make_shared<LazyVoice>([name, waitForStart]() -> std::shared_ptr<platform::Object> {
      std::shared_ptr<SpeechObject> engine = CreateObject<SpeechObject>(name);
      if (waitForStart && engine && app().runtime) {
        platform::EventLoop& loop = app().runtime->Loop();
        const auto start = loop.Now();
        while (loop.Now() - start < std::chrono::seconds(1) && !engine->Initialized()) {
          loop.DoEvents();
          loop.Sleep(std::chrono::milliseconds(100));
        }
      }
      return engine;
    });
  }

  void PlayerRadioLibrary() {
    Step("FirstScreen", [&] { app().screen.Screens.assign(1, NewScreen()); });
    loader_.SetStatus("Starting Player ...");
    Step("Player", [&] { StartPlayer(); });
    app().values.Refresh.PlaylistPos = -1;
    if (s_.RDSTA) {
      loader_.SetStatus("Starting Radio ...");
      Step("StartRadio", [&] {
        bool ta = true;
        hooks_.StartRadio(ta);
      });
    }
    Step("LoadLibraryDB", hooks_.LoadLibraryDB);
    Step("Gamma", [&] { StartGammaProgram(); });
    Step("Phidgets", [&] { StartPhidgets(); });
  }

  void StartPlayer() {
    app().player.Player = CreateObject<PlayerAdapter>(shell_.PlayerName + ".player");
    PlayerAdapter* player = app().player.Player.get();
    if (!player) return;
    Step("InstanceID", [&] { player->SetInstanceID(shell_.PlayerInstanceID); });
    Step("path", [&] { player->SetPath(shell_.winamppath); });
    Step("start", [&] {
      bool hide = shell_.hideplayer;
      player->start(hide);
    });
    Step("PlayerLog", [&] { WriteDebugLog("PLAYER: " + player->getName() + " Version: " + player->GetVersion()); });
    Step("Repeat", [&] { player->Repeat(shell_.audiorepeat); });
    Step("Shuffle", [&] { player->Shuffle(shell_.audioshuffle); });
  }

  void StartGammaProgram() {
    if (shell_.gammamode >= 2) return;
    // The program starts in its own folder; ours stays where it is.
    if (shell_.gammapath.empty())
      shell_.gammapath = AppPath(shell_.gammamode == 0 ? "gamma/gapa.exe" : "gamma/gammacontrol.exe");
    if (shell_.gammamode == 0 && hooks_.FindAppWindow("Gamma Panel") == 0) {
      loader_.SetStatus("Starting Gamma Panel ...");
      WriteDebugLog("Shell: \"" + shell_.gammapath + "\"");
      hooks_.StartHidden(shell_.gammapath);
    }
  }

  void StartPhidgets() {
    if (shell_.disablephidgets) return;
    Step("PhidgetKit", [&] {
      s_.PhidgetKit = CreateObject<PhidgetInterfaceKit>(kPhidgetKitName);
      if (!s_.PhidgetKit) return;
      s_.PhidgetKit->Open();
      WriteDebugLog("Phidgets interface installed. Sensors=" + std::to_string(s_.PhidgetKit->SensorCount()) +
                    ", Inputs=" + std::to_string(s_.PhidgetKit->inputcount()) +
                    ", Outputs=" + std::to_string(s_.PhidgetKit->OutputCount()));
    });
    if (!s_.PhidgetKit) WriteDebugLog("No Phidgets interface detected.");
  }

  // Skin.INI, the global plug-ins and the main menu run without the silent
  // guard: a failure they let through stops the start-up. Answers false
  // when it stopped.
  bool SkinAndScreens() {
    std::exception_ptr failure;
    auto guarded = [&failure](const std::function<void()>& fn) {
      try {
        fn();
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    };
    bool ok = false;
    guarded([&] {
      auto ini = paths::Resolve(shell_.skinpath + "Skin.INI");
      if (ini && paths::FileExists(*ini)) hooks_.LoadSkinIni();
    });
    guarded(hooks_.LoadGlobalPlugins);
    guarded([&] {
      SkinForm& menu = *app().screen.Screens.at(0);
      ok = hooks_.LoadSkin(shell_.skinpath, "menu.skin", menu, false);
    });
    if (!ok) {
      Step("ShowTaskbar", [&] { hooks_.ShowAppWindow(kTaskbar, true); });
      ShowBox(shell_.skinpath +
              " does not contain a valid skin! Check your settings and try again.\r\nDetails in debug.txt");
      CallShutdown();
      loader_.Unload();
      return false;
    }
    if (failure) {
      ShowBox(FailureText(DescribeFailure(failure)));
      CallShutdown();
      return false;
    }
    PreloadScreens();
    app().screen.CurScreen = "menu.skin";
    app().command.History.Reset();
    Step("ShowForm", [&] { hooks_.ShowForm(*app().screen.Screens.at(0)); });
    Step("Desktop", [&] {
      if (!shell_.hidetaskbar) hooks_.ShowAppWindow(kTaskbar, true);
      if (shell_.hidedesktop) hooks_.HideDesktopIcons();
    });
    Step("LoadMainWindow", hooks_.LoadMainWindow);
    return true;
  }

  // "file;status text" shows the text; the entry keeps only the file name.
  // The loader names each entry in its place, as ever; the screens load
  // hidden once the first frame is out (AfterFirstFrame.h), with the
  // pictures decoded for them kept until then. Each is loaded as the word
  // "preloadscrns" loads it, so a skin that does not build is logged and
  // leaves no half-built slot.
  void PreloadScreens() {
    std::vector<std::string>& preload = shell_.preload;
    std::vector<std::string> files;
    for (size_t i = 1; i < preload.size(); ++i) {
      // After Ctrl+C or SIGTERM no further screen is loaded: the shutdown
      // waits for the start-up, which must not read skin after skin first.
      if (platform::StopRequested()) break;
      Step("Preload", [&] {
        std::string entry = preload[i];
        const size_t semi = entry.find(';');
        const std::string status = semi == std::string::npos ? "Pre-Loading: " + entry : entry.substr(semi + 1);
        if (semi != std::string::npos) preload[i] = entry = entry.substr(0, semi);
        loader_.SetStatus(status, false);
        auto file = paths::Resolve(shell_.skinpath + entry);
        if (!file || !paths::FileExists(*file)) return;
        loader_.RepaintStatus();
        files.push_back(entry);
      });
    }
    if (files.empty()) {
      pictures_.reset();
      return;
    }
    // The menu has taken its pictures: the workers decode the preloaded
    // screens' beside the rest of the start-up.
    if (pictures_) pictures_->DecodePreloads();
    LeaveForAfterFirstFrame("Preload", [files, pictures = std::move(pictures_)]() mutable {
      for (const std::string& entry : files) {
        if (platform::StopRequested()) break;
        Step("Preload", [&] {
          PreloadListedScreen(entry, app().screen.Screens.at(0), [](const std::string& name, SkinForm& screen) {
            return app().startup.Hooks.LoadSkin(app().shell.skinpath, name, screen, true);
          });
        });
      }
      pictures.reset();
    });
  }

  void HandOver() {
    if (!shell_.phocopath.empty()) loader_.SetStatus("Starting Phone Control ...");
    Step("PhoneLinkTick", hooks_.PhoneLinkTick);
    if (shell_.usevoicecontrol)
      Step("VoiceControl", [&] {
        hooks_.RegisterVoiceControl();
        s_.VoiceCommands = CreateObject<platform::Object>(kVoiceControlName);
      });
    s_.Gestures.assign(1, "");
    if (shell_.usegestures) {
      Step("LoadGestures", hooks_.LoadGestures);
      // The window is hidden until a stroke is drawn on it: its load shows nothing.
      LeaveForAfterFirstFrame("GestureWindow", [] { app().startup.Hooks.LoadGestureWindow(); });
    }
    s_.WasRadio = num::ToInt16(num::LeadingNumber(ResumeLine(11))).value_or(0);
    Step("FadeIn", [&] {
      if (text::ToLower(shell_.Variables.Get("fadeinvolume").value_or("")) != "true") return;
      bool wasRadio = true;
      app().player.FadeTargetVolume = hooks_.GetActiveSourceVolume(wasRadio);
      hooks_.SetActiveSourceVolume(0, wasRadio);
    });
    Step("CheckResume", hooks_.CheckResume);
    if (shell_.usecar2pc)
      Step("car2pc", [&] { shell_.car2pcsim ? hooks_.StartCar2PCSimulator() : hooks_.StartHidden(AppPath("car2pc.exe")); });
    if (!text::TrimSpaces(shell_.startcommand).empty())
      Step("startcommand", [&] { hooks_.Exec("\"" + shell_.startcommand + "\"", app().screen.Screens.at(0)); });
    app().command.CommandQueue.Add("\"ONSKINSTART\"");
    loader_.Unload();
    if (shell_.xmport > 0) Step("CheckXMDevice", hooks_.CheckXMDevice);
    if (shell_.srport > 0) Step("CheckSRDevice", hooks_.CheckSRDevice);
    if (shell_.hdradioport > 0) Step("CheckHDRadioDevice", hooks_.CheckHDRadioDevice);
    Step("UpdateActiveSource", hooks_.UpdateActiveSource);
  }

  LoaderForm& loader_;
  std::shared_ptr<StartupPictures> pictures_;
  ShellState& shell_;
  StartupState& s_;
  StartupHooks& hooks_;
};

}  // namespace

int32_t WaveVolumeFromReading(uint32_t reading) {
  return static_cast<int16_t>(static_cast<uint16_t>(reading & 0xFFFFu));
}

void LoaderForm::Form_Load() { StartupSequence(*this).Run(); }

}  // namespace dw
