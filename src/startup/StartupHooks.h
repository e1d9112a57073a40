#pragma once
// The other subsystems' operations the start-up calls, in the order it first
// calls them. Each starts as its owner's function where that exists, else as
// the least form its owner promises (the comment names what is missing). A
// test may replace one to watch the start-up's calls.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/ScreenHandle.h"

namespace dw {

class LoaderForm;
class SkinForm;

struct StartupHooks {
  // Settles the program's folders.
  std::function<void()> InitFileManager;
  // The radio's tables (programme-type names, the TA preset).
  std::function<void()> InitRadioTables;
  // The first wave-out device's volume as the device reports it; none
  // without a wave device.
  std::function<std::optional<uint32_t>()> ReadWaveVolume;
  std::function<void()> LoadSettings;
  std::function<void(LoaderForm& loader)> LoadLoaderSkin;
  // Shows or hides another program's window named by a window spec.
  std::function<void(const std::string& spec, bool show)> ShowAppWindow;
  std::function<void()> LoadDynEQ;
  std::function<void()> LoadScreenSaverSettings;
  std::function<void()> LoadKeyTable;
  std::function<void()> SaveGamma;
  std::function<void()> OpenComPorts;
  std::function<void()> XMPowerON;
  std::function<void()> SRPowerON;
  std::function<void()> HDRadioPowerOn;
  std::function<bool()> MixerPresent;
  std::function<void()> OpenMixer;
  std::function<void()> LoadVolumeTable;
  std::function<void()> ReadMixer;
  std::function<void(bool& ta)> StartRadio;
  std::function<void()> LoadLibraryDB;
  // Empties the play list's paths and titles to one empty slot each.
  std::function<void()> EmptyPlaylist;
  // The window of another program by window spec; 0 when none is found.
  std::function<uint64_t(const std::string& spec)> FindAppWindow;
  // Starts a program with a hidden window, not waiting for it.
  std::function<void(const std::string& path)> StartHidden;
  // Starts the simulated car adapter in place of car2pc.exe.
  std::function<void()> StartCar2PCSimulator;
  std::function<void()> LoadSkinIni;
  std::function<void()> LoadGlobalPlugins;
  std::function<bool(const std::string& folder, const std::string& file, SkinForm& screen, bool silent)> LoadSkin;
  std::function<void(SkinForm& screen)> ShowForm;
  // Hides the desktop's icon window.
  std::function<void()> HideDesktopIcons;
  // Loads the main window (a second load changes nothing).
  std::function<void()> LoadMainWindow;
  std::function<void()> PhoneLinkTick;
  // Registers the voice-control server before its object is made.
  std::function<void()> RegisterVoiceControl;
  std::function<void()> LoadGestures;
  // Loads the gesture window and switches its drawing timer on.
  std::function<void()> LoadGestureWindow;
  std::function<int32_t(bool& wasRadio)> GetActiveSourceVolume;
  std::function<void(int32_t volume, bool& wasRadio)> SetActiveSourceVolume;
  std::function<void()> CheckResume;
  std::function<void(const std::string& command, ScreenHandle screen)> Exec;
  std::function<void()> CheckXMDevice;
  std::function<void()> CheckSRDevice;
  std::function<void()> CheckHDRadioDevice;
  std::function<void()> UpdateActiveSource;
  // Watches the loader's status captions as they are shown; none by default.
  std::function<void(const std::string& caption)> StatusShown;

  // Every hook at its default.
  StartupHooks();
};

}  // namespace dw
