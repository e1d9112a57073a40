#pragma once
// Values and services of subsystems built later that the dispatcher reads or
// calls. Each starts empty: an empty service does nothing, an empty value
// reads as off, 0 or "". The subsystem that owns it installs it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "command/BrowserKey.h"
#include "shell/ScreenHandle.h"

namespace dw {

class SkinForm;
namespace platform {
class Form;
}

struct CommandHooks {
  // Runs what the start-up left for after the main menu's first frame, so
  // that a command finds the screens it preloads (the start-up installs it).
  std::function<void()> FinishStartup;
  // Ends the radio's automatic preset search (the radio installs it).
  std::function<void()> StopRadioScan;
  // Switches the track scan ("scanmode") on or off; true when it is now on
  // (the radio installs it).
  std::function<bool()> ToggleTrackScan;
  // Sets the map screen's idle counter back to 0 (the map screen installs it).
  std::function<void()> ResetMapIdleCounter;
  // Tells the voice control whether something plays and which screen is
  // current (voice control installs it; called only while it is switched on).
  std::function<void()> UpdateVoiceControl;
  // The built-in video player's window while video is active, else 0.
  std::function<uint64_t()> VideoWindow;
  // The active source and the Map Monkey link, for the exec table's
  // contexts "xm", "sr", "fm" and "mm".
  std::function<bool()> XMIsActive;
  std::function<bool()> SRIsActive;
  std::function<bool()> RadioIsActive;
  std::function<bool()> MapMonkeyOn;
  // The Map Monkey link's text for an "mm" label code as written and its
  // format (the link installs it). The link answers "N/A" itself while it
  // is not up, without asking the program: the labels call only this.
  std::function<std::string(std::string_view code, std::string_view format)> MapMonkeyText;
  // Hands a request of a kind ("D3Request") to the Map Monkey link (the
  // navigation installs it).
  std::function<void(const std::string& request, const std::string& kind)> MapMonkeyRequest;
  // The player state as its label shows it (the label code "status").
  std::function<std::string()> PlayerStatus;
  // A label code's text in the given format (the labels install it).
  std::function<std::string(const std::string& code, const std::string& format)> LabelText;
  // Sends a dialling key to the phone (the phone link installs it).
  std::function<void(const std::string& key)> SendPhoneKey;
  // Speaks a text when speech is on and nothing plays (speech installs it).
  std::function<void(const std::string& text, bool duck)> SpeakText;
  // Brings the embedded program's window forward and types a character into
  // it, waiting until it is processed (the program embedding installs it).
  std::function<void(const std::string& character)> SendKeystrokeToApp;
  // Types keys, in the send-keys syntax ("{BS}"), into the outside program
  // (the program embedding installs it).
  std::function<void(const std::string& keys)> SendKeysToApp;
  // Brings a window to the front; presses (true) or releases a key by its
  // virtual-key number (the window registry installs them).
  std::function<void(uint64_t window)> SetForeground;
  std::function<void(int virtualKey, bool down)> KeyEvent;
  // Ends the program with this exit code (the shutdown sequence installs it).
  std::function<void(int code)> Shutdown;
  // Fetches the weather again, for the GPS place when allowed and known,
  // else for the home town (the weather client installs it).
  std::function<void(bool positionAllowed)> RefreshWeather;

  // ---- Screen changes: services the screen commands call ----
  // Builds a screen from a skin file in place of LoadSkin (tests watch the
  // calls through it); while empty the real skin loader builds it.
  std::function<bool(const std::string& folder, const std::string& file, SkinForm& screen, bool silent)> LoadSkin;
  // Leaving a screen for the one named target: overlays, browse places,
  // stopping or switching sources (the sources install it). Leaving a menu
  // overlay may replace oldScreen by the screen under the menu; the caller
  // goes on with the replaced one.
  std::function<void(ScreenHandle& oldScreen, const std::string& target)> BeforeScreenChange;
  // The sources' share of the work after a screen is shown: source flags,
  // discarding the left screen, per-screen set-up, the active source.
  std::function<void(ScreenHandle& oldScreen, const std::string& target, bool resizeMenus)> AfterScreenChange;
  // Hides the snapshot and gesture window when it is still shown after a
  // screen change (the drawing installs it).
  std::function<void()> HideDrawWindow;
  // The snapshot window: CopyCat covers the display with a still of it,
  // HideEx takes it away with an effect (below 0 at once, 0 fade, 1-9 wipes,
  // 10 any of them) over seconds (the drawing installs them).
  std::function<void()> CopyCat;
  std::function<void(int16_t effect, double seconds)> HideEx;
  // Window stacking: top-most or not, without moving or activating
  // (our own forms pass their handle's id, other programs their window).
  std::function<void(uint64_t window)> SetTopMost;
  std::function<void(uint64_t window)> SetNotTopMost;
  // Shows (without activating) or hides another program's window by name.
  std::function<void(const std::string& name, bool hide)> ShowAppWindow;
  // Video, respectively DVD, plays through the outside video player.
  std::function<bool()> MPCVideoOn;
  std::function<bool()> MPCDVDOn;
  // Switches the automatic navigation screen off (the navigation installs it).
  std::function<void()> StopAutoGPS;
  // The windows that own a menu opened over the video and the map screens.
  std::function<platform::Form*()> VideoForm;
  std::function<platform::Form*()> MapForm;
  // Closes another program's window by name (the program embedding
  // installs it).
  std::function<void(const std::string& name)> CloseAppWindow;
  // Takes the embedded navigation window off its screen while it is shown,
  // so it survives the screen being unloaded (the navigation installs it).
  std::function<void()> DetachIGuidance;

  // ---- The one-word stage: receivers, serial ports and forms built later ----
  // Whether the XM, Sirius or HD Radio receiver can be used; a check that
  // says no has shown its own error screen (the radio installs them; until
  // then no receiver exists and each answers no).
  std::function<bool()> CheckXMDevice;
  std::function<bool()> CheckSRDevice;
  std::function<bool()> CheckHDRadioDevice;
  // The GPS serial port: closed for a navigation program, opened again
  // (port, device name, line settings) and a modem line set (line 1 break,
  // 2 DTR, 3 RTS) afterwards (the serial ports install them).
  std::function<void(int16_t port)> CommClose;
  std::function<void(int16_t port, const std::string& device, const std::string& settings)> CommOpen;
  std::function<void(int16_t port, int16_t line, bool on)> CommSetLine;
  // Ends the Map Monkey link (the navigation installs it).
  std::function<void()> UnloadMapMonkeyLink;
  // Unloads the black background behind an outside DVD program (the video
  // installs it).
  std::function<void()> UnloadVideoBackground;

  // ---- The list words: services of playback, radio and the browser ----
  // The next (down) or previous folder of the track playing becomes the
  // playlist; for radio and video it steps the source instead (playback).
  std::function<void(bool down, ScreenHandle screen)> NextMusicFolder;
  // Fills the current screen's browser list with the files matching a text
  // (playback).
  std::function<void(const std::string& text)> SearchFiles;
  // Removes favourite row n, counted as the favourites list shows them,
  // from favorites.ini (playback).
  std::function<void(int32_t row)> DeleteFavorite;
  // Refills the play list with the radio presets (the radio).
  std::function<void(bool selectLast, bool keepSelection)> FillPresetList;
  // Closes the web browser's window; starts the browser at an address (the
  // browser remote).
  std::function<void()> CloseBrowser;
  std::function<void(const std::string& address)> LaunchBrowser;
  // Whether the browser may be started at an address; a refused one gets
  // one WARNING line.
  std::function<bool(const std::string& address)> BrowserAddressAllowed;
  // Brings the browser forward and types one operation's keys into it.
  std::function<void(BrowserKey key)> BrowserKeys;

  // ---- The context words: phone and media library services built later ----
  // Offers the number shown on a phone screen for saving into a contact
  // (kind "" lets the user choose); stores the contact screen's fields; keeps
  // the SMS shown in the archive (the phone installs them).
  std::function<void(const std::string& kind)> ChooseOrSaveNumber;
  std::function<void()> SaveContactDetails;
  std::function<void()> StoreSmsInArchive;
  // Empties the media library's selection (the media library installs it).
  std::function<void()> ClearFilter;

  // ---- The keyboard's purposes: radio, receivers and phone built later ----
  // Selects a sub-channel of the HD Radio station received digitally.
  std::function<void(int32_t subChannel)> HDSelectSubChannel;
  // Writes the radio presets; "" means rcache.ini in the cache folder.
  std::function<void(const std::string& path)> SavePresets;
  // A new favourites list of that name becomes the receiver's current one;
  // a channel joins a favourites list (0 the current one).
  std::function<void(const std::string& name)> XMNewFavList;
  std::function<void(const std::string& name)> SRNewFavList;
  std::function<void(int32_t channel, int32_t list)> XMAddFavorite;
  std::function<void(int32_t channel, int32_t list)> SRAddFavorite;
  // Removes the selected internal contact; removes an SMS from a list at an
  // index (-1, -1: the list shown, the entry shown).
  std::function<void()> DeleteInternalContact;
  std::function<void(int32_t list, int32_t index)> DeleteSms;
};

}  // namespace dw
