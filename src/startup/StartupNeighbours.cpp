// The least forms of the neighbours the start-up calls, until their owners
// build them, and the hooks' defaults.
#include "command/Exec.h"
#include "shell/SystemState.h"
#include "command/KeyTable.h"
#include "draw/GestureTable.h"
#include "draw/SnapshotServices.h"
#include "extensions/PluginManager.h"
#include "media/LibraryFiles.h"
#include "navigation/serial/DevicePorts.h"
#include "phone/PhoneLink.h"
#include "platform/Runtime.h"
#include "platform/display/XRandrGamma.h"
#include "playback/source/ActiveSource.h"
#include "playback/Resume.h"
#include "playback/source/SourceVolume.h"
#include "playback/mixer/Mixer.h"
#include "radio/Radio.h"
#include "radio/receivers/HDRadio.h"
#include "radio/receivers/SatelliteRadio.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Gamma.h"
#include "shell/MainWindowHook.h"
#include "shell/Paths.h"
#include "shell/ProgramStarts.h"
#include "shell/SettingsReader.h"
#include "skin/SkinFolderSettings.h"
#include "skin/SkinLoader.h"
#include "startup/FirstWaveReading.h"
#include "startup/InstanceLock.h"
#include "startup/StartupFiles.h"
#include "startup/MainWindow.h"
#include "startup/LoaderForm.h"

namespace dw {
namespace {


// Starts the program file (no arguments) without waiting, in its own
// folder; a missing file starts nothing.
void StartProgramHidden(const std::string& path) { StartProgramLine(ProgramFile(path)); }

// The simulator lies beside the program. It shows the head unit's display in
// the cache folder and takes its button lines through a FIFO in the private
// runtime folder, which no other user can open.
void StartCar2PCSimulatorBeside() {
  const std::string runtime = RuntimeFolder();
  const std::string bus = BusSocketPath();
  if (runtime.empty() || bus.empty()) {
    WriteDebugLog("WARNING! car2pcsim: no private runtime folder; the simulated car adapter is not started");
    return;
  }
  ProgramLine line;
  line.file = ProgramFolder() + "dwcar2pcsim";
  line.argv = {line.file, bus, CachePath("car2pc-sim.txt"), runtime + "car2pc-sim"};
  line.folder = ProgramFolder();
  std::string why;
  if (StartProgramLine(line, &why) < 0) WriteDebugLog("WARNING! car2pcsim: the simulated car adapter did not start: " + why);
}

}  // namespace

StartupHooks::StartupHooks() {
  InitFileManager = [] { dw::InitFileManager(); };
  InitRadioTables = [] { dw::InitRadioTables(); };
  ReadWaveVolume = [] { return StartupWaveReading(); };
  LoadSettings = [] { dw::LoadSettings(); };
  LoadLoaderSkin = [](LoaderForm& loader) { dw::LoadLoaderSkin(loader); };
  ShowAppWindow = [](const std::string& spec, bool show) { appwindows::ShowAppWindow(spec, !show); };
  LoadDynEQ = [] { dw::LoadDynEQ(); };
  LoadScreenSaverSettings = [] { dw::LoadScreenSaverSettings(); };
  LoadKeyTable = [] { dw::LoadKeyTable(); };
  SaveGamma = [] {
    // The display's own gamma only on a real screen; headless runs have none.
    if (!systemState().gamma && app().runtime && app().runtime->GetDisplay().Kind() == "sdl")
      systemState().gamma = platform::OpenXGamma();
    dw::SaveGamma();
  };
  OpenComPorts = [] { dw::OpenComPorts(); };
  XMPowerON = [] { dw::XMPowerON(); };
  SRPowerON = [] { dw::SRPowerON(); };
  HDRadioPowerOn = [] { dw::HDRadioPowerOn(); };
  MixerPresent = [] { return dw::MixerPresent(); };
  OpenMixer = [] { dw::OpenMixer(); };
  LoadVolumeTable = [] { dw::LoadVolumeTable(); };
  ReadMixer = [] { dw::ReadMixer(); };
  StartRadio = [](bool& ta) { dw::StartRadio(ta); };
  LoadLibraryDB = [] { dw::LoadLibraryDB(); };
  // The play list starts with one empty slot.
  EmptyPlaylist = [] {
    app().player.PlaylistPaths.assign(1, "");
    app().player.PlaylistTitles.assign(1, "");
  };
  FindAppWindow = [](const std::string& spec) { return appwindows::FindAppWindow(spec); };
  StartHidden = StartProgramHidden;
  StartCar2PCSimulator = StartCar2PCSimulatorBeside;
  LoadSkinIni = [] { dw::LoadSkinIni(); };
  LoadGlobalPlugins = [] { dw::LoadGlobalPlugins(); };
  LoadSkin = [](const std::string& folder, const std::string& file, SkinForm& screen, bool silent) {
    return dw::LoadSkin(folder, file, screen, silent);
  };
  ShowForm = [](SkinForm& screen) { screen.ShowForm(nullptr, true); };
  // The desktop's icons are the desktop window's (a desktop-type X window).
  HideDesktopIcons = [] { appwindows::ShowAppWindow("!Progman", true); };
  LoadMainWindow = [] { dw::LoadMainWindow(); };
  PhoneLinkTick = [] { dw::PhoneLinkTick(); };
  // Voice control is not built yet.
  RegisterVoiceControl = [] {};
  LoadGestures = [] { dw::LoadGestures(); };
  LoadGestureWindow = [] { dw::LoadGestureWindow(); };
  GetActiveSourceVolume = [](bool& includeResume) { return dw::GetActiveSourceVolume(includeResume); };
  SetActiveSourceVolume = [](int32_t volume, bool& includeResume) { dw::SetActiveSourceVolume(volume, includeResume); };
  CheckResume = [] { dw::CheckResume(); };
  Exec = [](const std::string& command, ScreenHandle screen) { dw::Exec(command, screen); };
  CheckXMDevice = [] { dw::CheckXMDevice(); };
  CheckSRDevice = [] { dw::CheckSRDevice(); };
  CheckHDRadioDevice = [] { dw::CheckHDRadioDevice(); };
  UpdateActiveSource = [] { dw::UpdateActiveSource(); };
}

}  // namespace dw
