#pragma once
// The typed settings: one field per dw.ini key, named as its key, and the one
// table of keys that drives their defaults, their reading and their look-up.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/system/ObjectFactory.h"
#include "shell/Numbers.h"

namespace dw {

// The folders that path defaults are built from (the file locations fill
// them: program folder and data folder, each ending in "/").
struct DefaultFolders {
  std::string programFolder;
  std::string dataFolder;
};

// Every field starts empty, 0 or false; ApplyDefaults gives the real defaults.
struct SettingsValues {
  // Skins, screens and display.
  std::string skinpath;
  std::string nightskin;
  int16_t screentype{};
  int16_t screenlimit{};
  // Screens loaded after the main menu; entry 0 is always empty and unused.
  std::vector<std::string> preload{""};
  // Screens kept loaded when room is made; entry 0 is always empty and unused.
  std::vector<std::string> keeploaded{""};
  int16_t transition{};
  double transitiontime{};
  bool fadeimages{};
  int16_t fastmode{};
  bool enableclipping{};
  bool showicons{};
  int16_t scrollmode{};
  bool disableinternat{};
  int32_t locale{};
  bool usegestures{};
  bool hidemouse{};
  std::string leavemousealone;
  bool hidetaskbar{};
  bool hidedesktop{};
  bool usedualmon{};
  int16_t lastscreenswitchtime{};
  bool closeapps{};
  std::string startcommand;
  int16_t dimmerday{};
  int16_t dimmernight{};
  std::string coverfile;
  std::string albumart;
  std::string launchpath;
  bool listnumbers{};
  bool noformat{};
  bool hidedots{};
  bool pathlimit{};
  bool groupnumbers{};
  bool circularlist{};
  bool singleclickaudio{};
  bool singleclickxm{};
  bool singleclicksr{};
  bool listfollowssong{};
  std::string timeformat;
  std::string dateformat;
  int16_t overspeed{};
  std::string weatherunits;
  // Seconds a web download may take, 1 to 120.
  int16_t internettimeout{};
  // The weather service: its address (http, https or file, without a
  // trailing "/"), and the partner id and key that identify this install.
  std::string weatherbase;
  std::string weatherpartner;
  std::string weatherkey;
  int16_t localdatacaptureinterval{};

  // Player, music, video and sound.
  std::string winamppath;
  bool hideplayer{};
  bool closewinamponexit{};
  std::string visuname;
  std::string musicpath;
  std::string videopath;
  std::string playlistpath;
  std::string audiofiles;
  std::string videofiles;
  bool audiorepeat{};
  bool audioshuffle{};
  bool videoshuffle{};
  int16_t resumemusic{};
  bool showextensions{};
  std::string titlesafter;
  int16_t useid3{};
  bool showid3playlist{};
  bool showid3browse{};
  std::string id3listformat;
  std::string id3browseformat;
  bool lazytag{};
  std::string ipoddrive;
  bool builtinvideo{};
  std::string mpcpath;
  bool videoautohide{};
  int16_t videohidetime{};
  bool nozoom{};
  std::string dvdpath;
  std::string dvdname;
  std::string tvpresets;
  int16_t tvline{};
  std::string resettv;
  // Our own: "simulated" opens a TV viewer window of our own for TV mode.
  std::string tvviewer;
  bool usbsound{};
  int32_t soundcard{};
  int16_t mastervolmap{};
  // Our own: the ALSA control device of the mixer ("" = "hw:" & soundcard).
  std::string mixerdevice;
  int16_t mapvol{};
  bool voice{};
  bool sapi5{};
  // Our own: the espeak-ng voice that speaks ("en", "de", "en-us" ...).
  std::string speechvoice;
  bool usevoicecontrol{};
  int16_t browsertype{};
  std::string browserpath;
  // The browser window's spec when it is not the browser type's own.
  std::string browserwindow;

  // Day and night.
  int16_t gammamode{};
  std::string gammapath;
  uint8_t autogammamode{};
  uint8_t autoskinmode{};
  int16_t gammadayred{};
  int16_t gammadaygreen{};
  int16_t gammadayblue{};
  int16_t gammanightred{};
  int16_t gammanightgreen{};
  int16_t gammanightblue{};
  std::string gammadaytime;
  std::string gammanighttime;
  int16_t gpsgammamodeoffset{};

  // Radio.
  int16_t radiomode{};
  int16_t radioline{};
  std::string radiatorpath;
  std::string resetradio;
  // The tuner device: "" the first radio tuner found, a device path, or
  // "sim" the simulated tuner.
  std::string radiodevice;
  // The ALSA capture device the radio's line-in item plays from.
  std::string radioaudio;
  bool uselineinplugin{};
  std::string lineinpar;
  bool allowallfreqs{};
  bool userbds{};
  int32_t seeklevel{};
  int16_t scansecs{};
  int16_t hdradioport{};
  bool hddebug{};
  // The simulated HD Radio receiver stands in for the control.
  bool hdsimulated{};

  // Satellite radio.
  int16_t xmport{};
  int16_t xmline{};
  std::string xmlineinpar;
  bool xmlineinplugin{};
  std::string xmformat;
  bool xmdebug{};
  bool xmusecache{};
  // The simulated XM receiver stands in for the control.
  bool xmsimulated{};
  int16_t srport{};
  int16_t srline{};
  std::string srlineinpar;
  bool srlineinplugin{};
  std::string srformat;
  bool srdebug{};
  bool srusecache{};
  // The simulated Sirius receiver stands in for the control.
  bool srsimulated{};

  // Navigation, GPS and sensors.
  int16_t gpsport{};
  std::string gpsmode;
  std::string gpspath;
  std::string gpsname;
  bool gpstime{};
  int32_t mappointmap{};
  bool mapautozoom{};
  std::string mapcountry;
  std::string mapcity;
  std::string mapmonkeypath;
  // "simulated": the simulated map; "none": no map control.
  std::string mapcontrol;
  // The simulated map's place table (absolute, or in the config folder).
  std::string mapsimdata;
  // A window (as FindAppWindow reads it) the map area embeds instead.
  std::string mapwindow;
  bool ignative{};
  bool usecar2pc{};
  // The car adapter is the simulator beside the program, not car2pc.exe.
  bool car2pcsim{};
  int16_t vcomport{};
  int16_t tcomport{};
  bool tempscale{};
  bool disablephidgets{};
  // Our own: "simulated" makes the interface kit the simulated one; empty
  // leaves it to a kit registered by its maker's name (none here).
  std::string interfacekit;
  // The simulated kit's eight sensor readings ("500,120,..."; each 500 when
  // left out) and its digital inputs ("1,0,1": input 1 on, 2 off, 3 on).
  std::string interfacekitsensors;
  std::string interfacekitinputs;

  // Phone link.
  std::string phocopath;
  bool phoconodesign{};
  bool phoconoincallevent{};
  bool connecthsp{};
  std::string btdevicename;
  bool motophone{};
  std::string phonelistspath;
  std::string ringtone;
  std::string smstone;
  std::string contactspicturespath;
  int16_t standardphonebook{};
  int16_t maxcalllistentries{};
  std::string phonebooksencoding;

  // Power, shutdown and debug.
  std::string exitmode;
  bool hibernateaware{};
  bool forcehibernate{};
  std::string hormdrive;
  bool debugmode{};

  // Our own: Windows drive letters to folders, "C=/srv/car;D=/media/usb".
  std::string drivemap;

  // Run-time values that some keys set besides their own setting.
  std::string dayskin;
  int16_t AutoGammaState{};
  int16_t AutoSkinState{};
  // The night look was the last one the day/night words applied by hand.
  bool GammaIsNight{};
  bool BuiltinVideoNow{};
  std::array<bool, 5> TempSensorCelsius{};  // sensors 1..4 (keys temp1..temp4); 0 unused
  std::array<int32_t, 9> PhidgetOffset{};   // inputs 1..8 (keys phidget1..phidget8); 0 unused
  std::string PlayerName;                   // key "player"
  std::string PlayerInstanceID;             // keys "playerid", "winampclass"
  std::string SavedDisplayMode;             // display mode before "resolution" switched it
  std::shared_ptr<platform::Object> GPSServ;            // the GPS server object; none until it is created
};

// A default built from one of the file locations: folder & rest.
enum class DefaultFolder { Program, Data };
struct FolderDefault {
  DefaultFolder folder;
  std::string_view rest;
};

// One element of an indexed setting (TempSensorCelsius(1), PhidgetOffset(8)).
template <typename T, size_t N>
struct ElementTarget {
  std::array<T, N> SettingsValues::* array;
  size_t index;
  friend constexpr bool operator==(const ElementTarget&, const ElementTarget&) = default;
};

// Where a key's value goes. monostate: the key has no typed setting of its
// own (its handler does all the work).
using SettingTarget =
    std::variant<std::monostate, std::string SettingsValues::*, bool SettingsValues::*,
                 int16_t SettingsValues::*, int32_t SettingsValues::*, uint8_t SettingsValues::*,
                 double SettingsValues::*, ElementTarget<bool, 5>, ElementTarget<int32_t, 9>,
                 std::vector<std::string> SettingsValues::*>;

// A key's default. monostate: nothing to assign (lists start with entry 0
// only; keys without a typed setting).
using SettingDefault = std::variant<std::monostate, std::string_view, FolderDefault, bool, int16_t,
                                    int32_t, uint8_t, double>;

// A setting's value once read, of its field's type.
using SettingValue = std::variant<std::string, bool, int16_t, int32_t, uint8_t, double>;

struct SettingRow {
  std::string_view key;        // lower case
  std::string_view alias;      // a second key that sets the same value, or empty
  num::Kind kind;              // how the value is read
  SettingDefault defaultValue;
  SettingTarget target;
  bool special = false;        // the key has a handler of its own; Store leaves it alone
  bool pathKey = false;        // the settings reader ends the value with a folder separator
};

// Every known key, in the order the defaults are assigned.
std::span<const SettingRow> SettingRows();

// The row of a key or alias, compared without regard to case; nullptr when
// the key is unknown.
const SettingRow* FindSetting(std::string_view key);

// True for the eight path keys as their own names: an alias of one (such as
// "playerpath") does not get the trailing separator.
bool IsPathKey(std::string_view key);

// Gives every setting its default, resets the run-time values to their start
// values and cuts preload and keeploaded back to their entry 0.
void ApplyDefaults(SettingsValues& values, const DefaultFolders& folders);

// Reads a value text as one of the value kinds; nullopt when it does not fit.
// decimalComma: the locale writes decimals with "," (switches and strict
// numbers only; a leading number always uses ".").
std::optional<SettingValue> ConvertValue(num::Kind kind, std::string_view text,
                                         bool decimalComma = false);

// The current value of a row's field; nullopt for rows without a single
// field (lists, keys without a typed setting).
std::optional<SettingValue> ReadSetting(const SettingsValues& values, const SettingRow& row);

enum class StoreResult {
  Stored,      // the field holds the new value
  DoesNotFit,  // the text does not fit the key's kind; the field is unchanged
  UnknownKey,  // no such key
  Special,     // the key has a handler of its own; nothing was stored
};

// Converts text by the key's kind and stores it in the key's field.
StoreResult Store(SettingsValues& values, std::string_view key, std::string_view text,
                  bool decimalComma = false);

}  // namespace dw
