// The one table of dw.ini keys: kind, default and field of each. The start-up
// assigns the defaults in this order; the settings reader dispatches on it.
#include <type_traits>

#include "shell/Settings.h"

namespace dw {
namespace {

using V = SettingsValues;
using K = num::Kind;

// Builds one row; the chained calls add the alias and the marks.
struct RowBuilder {
  // The row under construction. The Row functions fill in key, kind, default and target, and the
  // chained calls below set the rest.
  SettingRow row;
  // Works on a copy and returns it, so calls can be chained on the constant a Row call yields, and
  // their order does not matter. A row has room for one alias. The reader finds handlers by the
  // key as written in dw.ini, so a row that is also Special needs its handler under both names, as
  // "playerid" and "winampclass" have.
  constexpr RowBuilder Alias(std::string_view alias) const {
    RowBuilder b = *this;
    b.row.alias = alias;
    return b;
  }
  // Marks a key that has its own entry in the reader's SpecialHandlers. The reader looks in that
  // map and not at this mark, so the two must be kept in step. The mark also exempts the row from
  // PlainKeyHasField.
  constexpr RowBuilder Special() const {
    RowBuilder b = *this;
    b.row.special = true;
    return b;
  }
  // Marks a folder key whose value ends in a slash. The reader keeps its own list of these names,
  // kPathKeys, so a change here needs the same change there.
  constexpr RowBuilder PathKey() const {
    RowBuilder b = *this;
    b.row.pathKey = true;
    return b;
  }
  // Lets the table be written as a list of builders.
  constexpr operator SettingRow() const { return row; }
};

// A default that changes when it becomes the field's type (0.2 into a
// 16-bit field, 300 into a byte) stops the build here.
template <typename T, typename D>
consteval T Exactly(D value) {
  // Switches are split off because the round trip below would accept 0 or 1 for a bool. Here the
  // default has to be written as true or false.
  if constexpr (std::is_same_v<T, bool>) {
    static_assert(std::is_same_v<D, bool>, "a switch default is true or false");
    return value;
  } else {
    // Casts to the field's type and back and compares. 300 for a byte becomes 44 and returns as
    // 44, and 0.2 for a 16-bit field returns as 0, so both differ from what was written. A throw
    // cannot be part of a constant expression, which turns the mismatch into a build error.
    if (static_cast<D>(static_cast<T>(value)) != value) throw "default does not fit its field";
    return static_cast<T>(value);
  }
}

// The field type T and the default's type D are deduced separately, so a plain 15, which is an
// int, can be the default of an int16_t field. The constraint keeps string fields out: a literal
// would match this template better than the string_view overload and then fail to compile inside
// Exactly.
template <typename T, typename D>
  requires(!std::is_same_v<T, std::string>)
consteval RowBuilder Row(std::string_view key, T V::* field, K kind, D def) {
  // The empty braces are the alias. in_place_type names the stored alternative outright, so the
  // default has exactly the field's type and is not left to the variant's choice among several
  // number types.
  return {SettingRow{key, {}, kind, SettingDefault{std::in_place_type<T>, Exactly<T>(def)},
                     SettingTarget{std::in_place_type<T V::*>, field}}};
}

// Takes text defaults. Only a view is stored, so the characters must live as long as the table
// does, which string literals do.
consteval RowBuilder Row(std::string_view key, std::string V::* field, K kind, std::string_view def) {
  return {SettingRow{key, {}, kind, SettingDefault{std::in_place_type<std::string_view>, def},
                     SettingTarget{std::in_place_type<std::string V::*>, field}}};
}

// Takes a default that lies under one of the program's folders, as made by Data or Program below.
// The field is still an ordinary string, so only the default differs from the overload above.
consteval RowBuilder Row(std::string_view key, std::string V::* field, K kind, FolderDefault def) {
  return {SettingRow{key, {}, kind, SettingDefault{std::in_place_type<FolderDefault>, def},
                     SettingTarget{std::in_place_type<std::string V::*>, field}}};
}

// Takes one element of an array field, as made by Temp or Phidget below. T comes from the array's
// element type, and the default goes through the same exactness check as that of a single field.
template <typename T, size_t N, typename D>
consteval RowBuilder Row(std::string_view key, ElementTarget<T, N> element, K kind, D def) {
  return {SettingRow{key, {}, kind, SettingDefault{std::in_place_type<T>, Exactly<T>(def)},
                     SettingTarget{std::in_place_type<ElementTarget<T, N>>, element}}};
}

// A list: starts with its empty entry 0 only.
consteval RowBuilder Row(std::string_view key, std::vector<std::string> V::* list, K kind) {
  // No default can be given here. Such a row also has to be marked Special, because its key adds
  // an entry with each line instead of storing one value, and PlainKeyHasField refuses it
  // otherwise.
  return {SettingRow{key, {}, kind, SettingDefault{},
                     SettingTarget{std::in_place_type<std::vector<std::string> V::*>, list}}};
}

// A key without a typed setting of its own.
consteval RowBuilder Row(std::string_view key, K kind) {
  // The target stays at std::monostate. This serves resolution, gammaday, gammanight, usegpsserv
  // and ilswaplr, whose handlers decide where the value goes. With no field to compare against,
  // the kind given here is not checked by KindFitsTarget.
  return {SettingRow{key, {}, kind, SettingDefault{}, SettingTarget{}}};
}

// A member pointer can name an array but not one element inside it, so the index travels beside
// it. The 5 is the array's size, which makes Temp(4) the last usable element.
consteval ElementTarget<bool, 5> Temp(size_t i) { return {&V::TempSensorCelsius, i}; }
// Same scheme with nine elements, so the keys phidget1 to phidget8 use the indexes 1 to 8
// directly.
consteval ElementTarget<int32_t, 9> Phidget(size_t i) { return {&V::PhidgetOffset, i}; }
// A row is a compile-time constant, so the default holds only which folder is meant and the rest
// of the path. Data("Launch/") is therefore not yet a full path and has to be joined to its folder
// when the default is assigned.
consteval FolderDefault Data(std::string_view rest) { return {DefaultFolder::Data, rest}; }
consteval FolderDefault Program(std::string_view rest) { return {DefaultFolder::Program, rest}; }

// Shared by lineinpar, xmlineinpar and srlineinpar, so a change here alters the default of all
// three.
constexpr std::string_view kLineIn = "line://title=Radio,srate=44100,bps=16,nch=2";

// Being constexpr, the table runs every Row call during the build, and each builder turns into a
// plain SettingRow here. Keys and aliases must be written in lower case, because the reader
// lower-cases a key before looking it up. To add a setting, give its field in SettingsValues, a
// kind that yields exactly that field's type, and a default of the same type. If the value needs
// more than plain storing, add Special() together with a handler in the reader.
constexpr SettingRow kRows[] = {
    // Skins, screens and display.
    Row("skinpath", &V::skinpath, K::Text, Data("Skins/Nightpanel_Dynamic/")).Special().PathKey(),
    Row("nightskin", &V::nightskin, K::Text, "").Special().PathKey(),
    Row("screentype", &V::screentype, K::Number, 1).Special(),
    Row("screenlimit", &V::screenlimit, K::Number, 0).Special(),
    Row("preload", &V::preload, K::Text).Special(),
    Row("keeploaded", &V::keeploaded, K::Text).Special(),
    Row("transition", &V::transition, K::Number, -1),
    Row("transitiontime", &V::transitiontime, K::Decimal, 0.2).Special(),
    Row("fadeimages", &V::fadeimages, K::Switch, false),
    Row("fastmode", &V::fastmode, K::Number, -1),
    Row("enableclipping", &V::enableclipping, K::Switch, true),
    Row("resolution", K::RawText).Special(),
    Row("showicons", &V::showicons, K::Switch, true),
    Row("scrollmode", &V::scrollmode, K::Number, 1),
    Row("disableinternat", &V::disableinternat, K::Switch, false),
    Row("locale", &V::locale, K::LongNumber, 0),
    Row("usegestures", &V::usegestures, K::Switch, true),
    Row("hidemouse", &V::hidemouse, K::Switch, false),
    Row("leavemousealone", &V::leavemousealone, K::Text, "false"),
    Row("hidetaskbar", &V::hidetaskbar, K::Switch, false),
    Row("hidedesktop", &V::hidedesktop, K::Switch, true),
    Row("usedualmon", &V::usedualmon, K::Switch, false),
    Row("lastscreenswitchtime", &V::lastscreenswitchtime, K::Number, 0).Special(),
    Row("closeapps", &V::closeapps, K::Switch, false),
    Row("startcommand", &V::startcommand, K::Text, ""),
    Row("dimmerday", &V::dimmerday, K::Number, -1),
    Row("dimmernight", &V::dimmernight, K::Number, -1),
    Row("coverfile", &V::coverfile, K::Text, "*.jpg"),
    Row("albumart", &V::albumart, K::Text, ""),
    Row("launchpath", &V::launchpath, K::Text, Data("Launch/")).Special().PathKey(),
    Row("listnumbers", &V::listnumbers, K::Switch, true),
    Row("noformat", &V::noformat, K::Switch, false),
    Row("hidedots", &V::hidedots, K::Switch, false),
    Row("pathlimit", &V::pathlimit, K::Switch, true),
    Row("groupnumbers", &V::groupnumbers, K::Switch, false),
    Row("circularlist", &V::circularlist, K::Switch, false),
    Row("singleclickaudio", &V::singleclickaudio, K::Switch, false),
    Row("singleclickxm", &V::singleclickxm, K::Switch, false),
    Row("singleclicksr", &V::singleclicksr, K::Switch, false),
    Row("listfollowssong", &V::listfollowssong, K::Switch, false),
    Row("timeformat", &V::timeformat, K::Text, ""),
    Row("dateformat", &V::dateformat, K::Text, ""),
    Row("overspeed", &V::overspeed, K::Number, 55),
    Row("weatherunits", &V::weatherunits, K::Text, "u").Special(),
    Row("internettimeout", &V::internettimeout, K::Number, 15),
    Row("weatherbase", &V::weatherbase, K::Text, ""),
    Row("weatherpartner", &V::weatherpartner, K::Text, ""),
    Row("weatherkey", &V::weatherkey, K::Text, ""),
    Row("localdatacaptureinterval", &V::localdatacaptureinterval, K::Number, 0).Special(),

    // Player, music, video and sound.
    Row("player", &V::PlayerName, K::Text, "").Special(),
    Row("playerid", &V::PlayerInstanceID, K::Text, "").Alias("winampclass").Special(),
    Row("winamppath", &V::winamppath, K::Text, "").Alias("playerpath").Special().PathKey(),
    Row("hideplayer", &V::hideplayer, K::Switch, false).Alias("hidewinamp"),
    Row("closewinamponexit", &V::closewinamponexit, K::Switch, true),
    Row("visuname", &V::visuname, K::Text, ""),
    Row("musicpath", &V::musicpath, K::Text, "C:/Music/").PathKey(),
    Row("videopath", &V::videopath, K::Text, "C:/Video/").PathKey(),
    Row("playlistpath", &V::playlistpath, K::Text, "").PathKey(),
    Row("audiofiles", &V::audiofiles, K::Text, ".M3U,.MP3,.WMA,.CDA,.OGG,.AAC,.MPC,.VQF,.WAV,.PCM")
        .Special(),
    Row("videofiles", &V::videofiles, K::Text, ".AVI,.MPG,.MPEG,.RM,.RAM,.VOB,.ASF,.WMV,.MOV,.M3U")
        .Special(),
    Row("audiorepeat", &V::audiorepeat, K::Switch, false).Special(),
    Row("audioshuffle", &V::audioshuffle, K::Switch, false).Special(),
    Row("videoshuffle", &V::videoshuffle, K::Switch, false).Special(),
    Row("resumemusic", &V::resumemusic, K::Number, 0),
    Row("showextensions", &V::showextensions, K::Switch, true),
    Row("titlesafter", &V::titlesafter, K::Text, ""),
    Row("useid3", &V::useid3, K::Number, 0),
    Row("showid3playlist", &V::showid3playlist, K::Switch, false),
    Row("showid3browse", &V::showid3browse, K::Switch, false),
    Row("id3listformat", &V::id3listformat, K::RawText, ""),
    Row("id3browseformat", &V::id3browseformat, K::RawText, ""),
    Row("lazytag", &V::lazytag, K::Switch, false),
    Row("ipoddrive", &V::ipoddrive, K::Text, "").Special(),
    Row("builtinvideo", &V::builtinvideo, K::Switch, false).Special(),
    Row("mpcpath", &V::mpcpath, K::Text, Program("mplayerc.exe")),
    Row("videoautohide", &V::videoautohide, K::Switch, true),
    Row("videohidetime", &V::videohidetime, K::Number, 4),
    Row("nozoom", &V::nozoom, K::Switch, false),
    Row("dvdpath", &V::dvdpath, K::Text, "Internal"),
    Row("dvdname", &V::dvdname, K::Text, "WinDVD"),
    Row("tvpresets", &V::tvpresets, K::Text, "").Special(),
    Row("tvline", &V::tvline, K::Number, 0),
    Row("resettv", &V::resettv, K::Text, ""),
    Row("tvviewer", &V::tvviewer, K::Text, ""),
    Row("usbsound", &V::usbsound, K::Switch, false),
    Row("soundcard", &V::soundcard, K::LongNumber, 0),
    Row("mastervolmap", &V::mastervolmap, K::Number, 0),
    Row("mixerdevice", &V::mixerdevice, K::Text, "default"),
    Row("mapvol", &V::mapvol, K::Number, 0),
    Row("voice", &V::voice, K::Switch, false),
    Row("sapi5", &V::sapi5, K::Switch, true),
    Row("speechvoice", &V::speechvoice, K::Text, "en"),
    Row("usevoicecontrol", &V::usevoicecontrol, K::Switch, false),
    Row("browsertype", &V::browsertype, K::Number, 1),
    Row("browserpath", &V::browserpath, K::Text, "c:/program files/internet explorer/iexplore.exe"),
    Row("browserwindow", &V::browserwindow, K::Text, ""),

    // Day and night. gammaday and gammanight fill three colour fields each.
    Row("gammamode", &V::gammamode, K::Number, 1),
    Row("gammapath", &V::gammapath, K::Text, ""),
    Row("autogammamode", &V::autogammamode, K::ByteNumber, 2).Special(),
    Row("autoskinmode", &V::autoskinmode, K::ByteNumber, 2).Special(),
    Row("gammaday", K::StrictNumber).Special(),
    Row("gammanight", K::StrictNumber).Special(),
    Row("gammadaytime", &V::gammadaytime, K::Text, "06:15"),
    Row("gammanighttime", &V::gammanighttime, K::Text, "17:30"),
    Row("gpsgammamodeoffset", &V::gpsgammamodeoffset, K::StrictNumber, 30),

    // Radio.
    Row("radiomode", &V::radiomode, K::Number, 0),
    Row("radioline", &V::radioline, K::Number, 0),
    Row("radiatorpath", &V::radiatorpath, K::Text, "c:/program files/radiator/").PathKey(),
    Row("resetradio", &V::resetradio, K::Text, ""),
    Row("radiodevice", &V::radiodevice, K::Text, ""),
    Row("radioaudio", &V::radioaudio, K::Text, "default"),
    Row("uselineinplugin", &V::uselineinplugin, K::Switch, false),
    Row("lineinpar", &V::lineinpar, K::Text, kLineIn).Special(),
    Row("allowallfreqs", &V::allowallfreqs, K::Switch, false),
    Row("userbds", &V::userbds, K::Switch, false),
    Row("seeklevel", &V::seeklevel, K::LongNumber, 0),
    Row("scansecs", &V::scansecs, K::Number, 10),
    Row("hdradioport", &V::hdradioport, K::Number, 0),
    Row("hddebug", &V::hddebug, K::Switch, false),
    Row("hdsimulated", &V::hdsimulated, K::Switch, false),

    // Satellite radio.
    Row("xmport", &V::xmport, K::Number, 0),
    Row("xmline", &V::xmline, K::Number, 0),
    Row("xmlineinpar", &V::xmlineinpar, K::Text, kLineIn).Special(),
    Row("xmlineinplugin", &V::xmlineinplugin, K::Switch, false),
    Row("xmformat", &V::xmformat, K::Text, ""),
    Row("xmdebug", &V::xmdebug, K::Switch, false),
    Row("xmusecache", &V::xmusecache, K::Switch, false),
    Row("xmsimulated", &V::xmsimulated, K::Switch, false),
    Row("srport", &V::srport, K::Number, 0),
    Row("srline", &V::srline, K::Number, 0),
    Row("srlineinpar", &V::srlineinpar, K::Text, kLineIn).Special(),
    Row("srlineinplugin", &V::srlineinplugin, K::Switch, false),
    Row("srformat", &V::srformat, K::Text, ""),
    Row("srdebug", &V::srdebug, K::Switch, false),
    Row("srusecache", &V::srusecache, K::Switch, false),
    Row("srsimulated", &V::srsimulated, K::Switch, false),

    // Navigation, GPS and sensors.
    Row("gpsport", &V::gpsport, K::Number, 0).Alias("mappointport"),
    Row("gpsmode", &V::gpsmode, K::Text, "0"),
    Row("gpspath", &V::gpspath, K::Text, ""),
    Row("gpsname", &V::gpsname, K::Text, ""),
    Row("gpstime", &V::gpstime, K::Switch, false),
    Row("usegpsserv", K::Switch).Special(),
    Row("mappointmap", &V::mappointmap, K::StrictLong, 1),
    Row("mapautozoom", &V::mapautozoom, K::Switch, true),
    Row("mapcountry", &V::mapcountry, K::Text, ""),
    Row("mapcity", &V::mapcity, K::Text, ""),
    Row("mapcontrol", &V::mapcontrol, K::Text, "none"),
    Row("mapsimdata", &V::mapsimdata, K::Text, "mapsim.csv"),
    Row("mapwindow", &V::mapwindow, K::Text, ""),
    Row("mapmonkeypath", &V::mapmonkeypath, K::Text, "C:/DestinatorApps/Map Monkey/MapMonkey.exe"),
    Row("ignative", &V::ignative, K::Switch, false),
    Row("usecar2pc", &V::usecar2pc, K::Switch, false),
    Row("car2pcsim", &V::car2pcsim, K::Switch, false),
    Row("vcomport", &V::vcomport, K::Number, 0),
    Row("tcomport", &V::tcomport, K::Number, 0),
    Row("tempscale", &V::tempscale, K::Switch, true).Special(),
    Row("temp1", Temp(1), K::Switch, false).Special(),
    Row("temp2", Temp(2), K::Switch, false).Special(),
    Row("temp3", Temp(3), K::Switch, false).Special(),
    Row("temp4", Temp(4), K::Switch, false).Special(),
    Row("phidget1", Phidget(1), K::LongNumber, 0),
    Row("phidget2", Phidget(2), K::LongNumber, 0),
    Row("phidget3", Phidget(3), K::LongNumber, 0),
    Row("phidget4", Phidget(4), K::LongNumber, 0),
    Row("phidget5", Phidget(5), K::LongNumber, 0),
    Row("phidget6", Phidget(6), K::LongNumber, 0),
    Row("phidget7", Phidget(7), K::LongNumber, 0),
    Row("phidget8", Phidget(8), K::LongNumber, 0),
    Row("disablephidgets", &V::disablephidgets, K::Switch, false),
    Row("interfacekit", &V::interfacekit, K::Text, ""),
    Row("interfacekitsensors", &V::interfacekitsensors, K::Text, ""),
    Row("interfacekitinputs", &V::interfacekitinputs, K::Text, ""),

    // Phone link.
    Row("phocopath", &V::phocopath, K::Text, ""),
    Row("phoconodesign", &V::phoconodesign, K::Switch, false),
    Row("phoconoincallevent", &V::phoconoincallevent, K::Switch, false),
    Row("connecthsp", &V::connecthsp, K::Switch, false),
    Row("btdevicename", &V::btdevicename, K::Text, ""),
    Row("motophone", &V::motophone, K::Switch, false),
    Row("phonelistspath", &V::phonelistspath, K::Text, ""),
    Row("ringtone", &V::ringtone, K::Text, ""),
    Row("smstone", &V::smstone, K::Text, ""),
    Row("contactspicturespath", &V::contactspicturespath, K::Text, ""),
    Row("standardphonebook", &V::standardphonebook, K::Number, 0),
    // A hundred calls of each kind unless dw.ini says otherwise: 0 would keep
    // one, and the log would lose every call but the last.
    Row("maxcalllistentries", &V::maxcalllistentries, K::Number, 100),
    Row("phonebooksencoding", &V::phonebooksencoding, K::Text, ""),

    // Power, shutdown and debug.
    Row("exitmode", &V::exitmode, K::Text, "0"),
    Row("hibernateaware", &V::hibernateaware, K::Switch, true),
    Row("forcehibernate", &V::forcehibernate, K::Switch, false),
    Row("hormdrive", &V::hormdrive, K::Text, "").Special(),
    Row("debugmode", &V::debugmode, K::Switch, false),

    // Collection-only: its handler replaces the entry in Variables.
    Row("ilswaplr", K::Text).Special(),
    // Our own: where Windows drive letters in paths lead.
    Row("drivemap", &V::drivemap, K::Text, ""),
};

// holds_alternative compiles only for a type that is among the variant's alternatives, so a new
// sort of field has to be added to SettingTarget before it can be tested here.
template <typename T>
constexpr bool Holds(const SettingTarget& target) {
  return std::holds_alternative<T>(target);
}

// Store puts the value read by a row's kind straight into its field, so the
// kind must produce the field's type.
constexpr bool KindFitsTarget(const SettingRow& row) {
  const SettingTarget& t = row.target;
  // A row without a field has nothing to mismatch, so any kind passes. PlainKeyHasField makes sure
  // such a row is Special.
  if (Holds<std::monostate>(t)) return true;
  switch (row.kind) {
    case K::Text:
    case K::RawText:
      // Lists pass as well, since their entries are text. Whether a list may stand without a
      // handler is decided in PlainKeyHasField.
      return Holds<std::string V::*>(t) || Holds<std::vector<std::string> V::*>(t);
    case K::Switch:
      return Holds<bool V::*>(t) || Holds<ElementTarget<bool, 5>>(t);
    case K::Number:
    case K::StrictNumber:
      // Both 16-bit kinds fit only an int16_t field. A 32-bit field such as locale has to use
      // LongNumber or StrictLong, and giving it Number would stop the build.
      return Holds<int16_t V::*>(t);
    case K::LongNumber:
    case K::StrictLong:
      return Holds<int32_t V::*>(t) || Holds<ElementTarget<int32_t, 9>>(t);
    case K::ByteNumber:
      // Stands for autogammamode and autoskinmode, whose handlers read the same pair, ByteNumber
      // with uint8_t.
      return Holds<uint8_t V::*>(t);
    case K::Decimal:
      return Holds<double V::*>(t);
  }
  // Reached by a kind that has no case above. A newly added kind is thus refused for every row
  // with a field until its field type is listed here.
  return false;
}

// Only a key with a handler of its own may lack a single field to store in.
constexpr bool PlainKeyHasField(const SettingRow& row) {
  // Row("resolution", K::RawText) passes only through its Special() mark. Without the mark its
  // target is std::monostate, the result is false and the build stops.
  return row.special || !(Holds<std::monostate>(row.target) ||
                          Holds<std::vector<std::string> V::*>(row.target));
}

// Element 0 of the indexed settings is unused.
constexpr bool ElementIndexInRange(const SettingRow& row) {
  // get_if yields null when the row holds another alternative, so rows without an index fall
  // through to true. Temp(5) fails because 5 < 5 is false, and Temp(0) fails the lower bound.
  if (auto* e = std::get_if<ElementTarget<bool, 5>>(&row.target)) return e->index >= 1 && e->index < 5;
  if (auto* e = std::get_if<ElementTarget<int32_t, 9>>(&row.target)) return e->index >= 1 && e->index < 9;
  return true;
}

// The check is passed as a function pointer and called during the build, so a new check has to be
// constexpr too. The rows come back as a single bool, which is why an assertion's message names
// the broken rule and not the row.
constexpr bool AllRows(bool (*check)(const SettingRow&)) {
  for (const SettingRow& row : kRows)
    if (!check(row)) return false;
  return true;
}

// The checks run on the finished table and not inside Row, because Special() is chained on after
// Row has returned and its mark would not be set yet.
static_assert(AllRows(KindFitsTarget), "a row's kind does not produce its field's type");
static_assert(AllRows(PlainKeyHasField), "a plain key needs a field to store in");
static_assert(AllRows(ElementIndexInRange), "an indexed setting starts at 1");

}  // namespace

// The span points at kRows, which exists for the whole run, so callers may keep it. They see the
// rows in the order written above.
std::span<const SettingRow> SettingRows() { return kRows; }

}  // namespace dw
