/*
 * Takes the process from its command line to a loaded program. The stored command line comes
 * first, because the instance test looks in it for "/2"; a start that is refused is reported
 * before the log has been set up. Main then installs the services and hooks and hands over to
 * LoadLoader, which runs the loader form and leaves the remaining work for an idle loop.
 */
#include "radio/RadioWords.h"
#include "startup/Startup.h"

#include "navigation/MapScreen.h"

#include <cstdio>

#include "draw/SnapshotServices.h"
#include "extensions/BrowserRemote.h"
#include "extensions/PluginManager.h"
#include "extensions/Weather.h"
#include "navigation/gps/CustomGpsFields.h"
#include "navigation/mapmonkey/MapMonkeyLink.h"
#include "navigation/serial/DevicePorts.h"
#include "navigation/zip/FindNearestZip.h"
#include "phone/ContactEditing.h"
#include "phone/PhoneLinkControl.h"
#include "phone/PhoneMessages.h"
#include "phone/PhoneList.h"
#include "phone/TextMessages.h"
#include "platform/Runtime.h"
#include "playback/folders/FolderStep.h"
#include "playback/source/SourceScreens.h"
#include "playback/EqualizerWords.h"
#include "playback/LibraryFill.h"
#include "playback/Resume.h"
#include "playback/source/ScreenChangeHooks.h"
#include "playback/source/SourceVolume.h"
#include "playback/speech/SpeechService.h"
#include "playback/video/VideoScreenHooks.h"
#include "shell/AppWindows.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/power/Hibernation.h"
#include "shell/SettingsReader.h"
#include "shell/power/Shutdown.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "startup/AfterFirstFrame.h"
#include "startup/InstanceLock.h"
#include "startup/InterfaceKit.h"
#include "startup/LoaderForm.h"
#include "values/IndicatorValues.h"
#include "values/LabelText.h"
#include "values/MapMonkeyCodes.h"
#include "values/PhoneCodes.h"
#include "values/RadioCodes.h"
#include "values/ScreenRefresh.h"

namespace dw {
namespace {

// A function's static is built at its first use, so the text is there whatever order the program's
// globals are set up in. It is empty until SetCommandLine is called.
std::string& StoredCommandLine() {
  static std::string line;
  return line;
}

}  // namespace

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  // Starts at 1 to leave out the program's own name: the arguments "/2" and "/Q" give "/2 /Q", and
  // no arguments give an empty text.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

void SetCommandLine(std::string commandLine) { StoredCommandLine() = std::move(commandLine); }
const std::string& CommandLine() { return StoredCommandLine(); }

bool CommandLineHas(std::string_view switchText) {
  return text::ToLower(CommandLine()).find(text::ToLower(switchText)) != std::string::npos;
}

InstanceCheck TakeInstanceLock(InstanceLock& lock) {
  std::string why;
  const InstanceLock::Result result = lock.TryAcquire(InstanceLockPath(), &why);
  // The lock is tried before the switch is looked at, so a copy started with "/2" still holds a
  // free lock. Start therefore does not prove that the lock is held. With "/2" even an unusable
  // lock lets the program start.
  if (result == InstanceLock::Result::Taken || CommandLineHas("/2")) return InstanceCheck::Start;
  if (result != InstanceLock::Result::Unusable) return InstanceCheck::AnotherCopyRuns;
  ReportStartRefused("no instance lock could be taken (" + why + ")");
  return InstanceCheck::Refused;
}

// Only a refused start counts as an error; finding another copy running ends with 0.
int ExitStatusOf(InstanceCheck check) { return check == InstanceCheck::Refused ? 1 : 0; }

void ReportStartRefused(const std::string& why) {
  std::string folders;
  for (const std::string& folder : RuntimeFolderCandidates()) folders += (folders.empty() ? "" : ", ") + folder;
  const std::string line = "Not starting: " + why + "; it needs a folder of this user's own, closed to others: " +
                           folders + ". Start with /2 to run without the lock.";
  // Written before the settings are touched, so the reason reaches stderr whatever becomes of the
  // log.
  std::fprintf(stderr, "dashwright: %s\n", line.c_str());
  // The log is not open yet this early: its folder and switch come from the
  // settings, read here for this one line.
  Step("InitFileManager", [] { InitFileManager(); });
  Step("LoadSettings", [] { LoadSettings(); });
  WriteDebugLog("ERROR: " + line);
}

void Main() {
  // The installs stand here and not in LoadLoader, so a restart that calls only LoadLoader keeps
  // the services already installed. They must all come before LoadLoader, whose form runs the
  // start-up.
  InstallShutdown();
  appwindows::InstallAppWindowServices();
  InstallLabelServices();
  InstallIndicatorStates();
  InstallPhoneValues();
  InstallRadioValues();
  InstallEqualizerServices();
  InstallScreenRefresh();
  InstallResume();
  InstallSerialPorts();
  InstallGps();
  InstallMapMonkeyLink();
  InstallMapMonkeyCodes();
  InstallNearestZip();
  InstallFadeIn();
  InstallSpeech();
  InstallSnapshotServices();
  InstallHibernation();
  InstallScreenChange();
  InstallRadio();
  InstallPhoneLink();
  InstallPhoneMessages();
  InstallPhoneList();
  InstallTextMessages();
  InstallContactEditing();
  InstallWeather();
  InstallBrowser();
  InstallLibraryFilterReset();
  InstallFolderServices();
  InstallFavoritesList();
  InstallMapScreenHooks();
  InstallVideoScreenHooks();
  InstallPluginManager();
  InstallInterfaceKit();
  app().command.Hooks.FinishStartup = RunAfterFirstFrame;
  LoadLoader();
}

void LoadLoader() {
  if (!app().runtime) return;
  {
    // The block ends the loader's life before the deferred work is arranged; the form exists only
    // while Form_Load runs.
    LoaderForm loader(app().runtime->GetDesktop());
    loader.Form_Load();
  }
  // At start the loop turns only after main has shown the first frame.
  RunAfterFirstFrameWhenIdle();
}

}  // namespace dw
