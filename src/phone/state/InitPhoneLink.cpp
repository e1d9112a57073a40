#include "phone/state/InitPhoneLink.h"

#include <string>

#include "phone/PhoneListFiles.h"
#include "phone/state/RozedCaptions.h"
#include "playback/mixer/PresetCommand.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/Step.h"

namespace dw {

namespace {

PhoneState& Phone() { return app().phone; }

// The list folder is a prefix: its names are glued on as they are, so a
// folder written without a final "/" runs into them.
void SetListFiles() {
  ShellState& shell = app().shell;
  if (shell.phonelistspath.empty()) shell.phonelistspath = DataPath("");
  const std::string folder = paths::MapDrive(shell.phonelistspath, shell.drivemap);
  StartPhoneListFiles(folder);
  if (!folder.empty() && folder.back() != '/' && paths::FolderExists(folder))
    WriteDebugLog("WARNING! phonelistspath names a folder without a final /: " + folder);
}

// The mixer preset "ROZED" is loaded for calls when the presets folder
// holds one.
void FindCallPreset() {
  PhoneState& p = Phone();
  p.CallPresetName.clear();
  p.CallPresetSaved.clear();
  const std::optional<std::string> path = PresetFilePath("ROZED");
  if (path && FileExists(*path)) p.CallPresetName = "ROZED";
}

void ClearLinkStatus() {
  PhoneState& p = Phone();
  p.PhoneLinkUp = p.HSPConnected = p.BatteryCharging = false;
  p.IncomingCallFlag = p.MissedCallFlag = p.IncomingSmsFlag = false;
  p.PhoneDeviceName.clear();
  p.PhoneOperator.clear();
  p.CallStateText.clear();
  p.PhoneSignal = p.BatteryLevel = 0;
  p.PhoneInitState = p.PhoneBooksState = 0;
  p.IntListRefreshState = p.PhoneBookRefreshState = p.SimBookRefreshState = 0;
  p.CallsRefreshState = p.SmsRefreshState = 0;
  p.ReloadShownLoading = false;
  p.PhoneInitTimedOut = true;
  p.CallState = 0;
  p.RingSilenced = false;
  p.RingTicks = 0;
  p.CallEndGuard = false;
}

// Settings out of range are brought back in: the preferred contact list
// is at least the internal one; the call log holds at most 100 of a kind
// (0 stays 0).
void FixPhoneSettings() {
  ShellState& shell = app().shell;
  if (shell.standardphonebook < 0) shell.standardphonebook = 0;
  if (shell.maxcalllistentries < 0 || shell.maxcalllistentries > 100) shell.maxcalllistentries = 100;
  Phone().PhoneListNo = phonelist::kNone;
  if (shell.phonebooksencoding.empty()) shell.phonebooksencoding = "UTF-8";
  // The lists are then written as UTF-8, which their declaration says.
  if (PhoneListWriteEncoding(shell.phonebooksencoding) != shell.phonebooksencoding)
    WriteDebugLog("WARNING! phonebooksencoding " + shell.phonebooksencoding + " unknown, writing UTF-8");
}

// The lists themselves are emptied with their files' paths.
void EmptyPhoneStaging() {
  PhoneState& p = Phone();
  EmptyPhoneList(p.PhoneBookStaging);
  EmptyPhoneList(p.SimBookStaging);
  EmptyPhoneList(p.CallStaging);
  EmptyPhoneList(p.SmsStaging);
}

}  // namespace

void InitPhoneLink() {
  // On a restart the lists changed since their last save are written
  // before they are emptied.
  Step("SaveChangedPhoneLists", SaveChangedPhoneLists);
  Step("SetListFiles", SetListFiles);
  Step("FindCallPreset", FindCallPreset);
  Step("SetDefaultPhoneCaptions", [] { SetDefaultPhoneCaptions(Phone()); });
  Step("LoadPhoneCaptions", [] { LoadPhoneCaptions(ConfigPath("Rozed.ini"), Phone()); });
  Step("ClearLinkStatus", ClearLinkStatus);
  Step("FixPhoneSettings", FixPhoneSettings);
  Step("PlayerWasPlaying", [] { Phone().PlayerWasPlaying = false; });
  Step("EmptyPhoneStaging", EmptyPhoneStaging);
  Step("PhoneSilentTicks", [] { Phone().PhoneSilentTicks = 0; });
}

}  // namespace dw
