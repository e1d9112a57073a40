/*
 * Checks the table that ties the keys of the settings file to fields, and the functions that work
 * through it. FindSetting turns a key or alias into a row, ReadSetting reads the field the row
 * points to, ConvertValue turns text into a typed value, and Store joins these to fill a field.
 * ApplyDefaults brings the whole SettingsValues back to its start values, and the fixture calls it
 * before each of its tests. Expected values are written out here by hand, so that a wrong row is
 * not compared with itself.
 */
#include "shell/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "shell/App.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

using V = SettingsValues;
using K = num::Kind;

// The two folders differ so that a default built on the wrong one is noticed: mpcpath belongs
// under the first, launchpath under the second.
const DefaultFolders kFolders{"/opt/dashwright/", "/home/car/dashwright/"};

class SettingsTest : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ApplyDefaults(s(), kFolders);
  }
  // Gives the settings part of the shell state. Variables and DecimalComma lie outside it, which
  // the test on the rest of the state depends on.
  SettingsValues& s() { return app().shell; }

  // The current value of a key's field, through the table.
  SettingValue Value(std::string_view key) {
    const SettingRow* row = FindSetting(key);
    EXPECT_NE(row, nullptr) << key;
    // The EXPECT above does not stop the function, so a missing row has to be caught here before
    // it is dereferenced. ReadSetting may also have no value to give.
    auto v = row ? ReadSetting(s(), *row) : std::nullopt;
    EXPECT_TRUE(v.has_value()) << key;
    return v.value_or(SettingValue{});
  }
};

// These helpers name the variant's alternative outright instead of leaving the choice to
// conversion rules. It matters because two variants are equal only if they hold the same
// alternative: I16(2) and I32(2) differ.
SettingValue Str(const char* text) { return SettingValue{std::in_place_type<std::string>, text}; }
SettingValue I16(int16_t n) { return SettingValue{std::in_place_type<int16_t>, n}; }
SettingValue I32(int32_t n) { return SettingValue{std::in_place_type<int32_t>, n}; }
SettingValue U8(uint8_t n) { return SettingValue{std::in_place_type<uint8_t>, n}; }
SettingValue Dbl(double d) { return SettingValue{std::in_place_type<double>, d}; }
SettingValue Bool(bool b) { return SettingValue{std::in_place_type<bool>, b}; }

TEST_F(SettingsTest, DefaultsAreTheStartValues) {
  EXPECT_EQ(s().fastmode, -1);
  EXPECT_EQ(s().screentype, 1);
  EXPECT_DOUBLE_EQ(s().transitiontime, 0.2);
  EXPECT_EQ(s().overspeed, 55);
  EXPECT_EQ(s().gpsgammamodeoffset, 30);
  EXPECT_EQ(s().autogammamode, 2);
  // The state starts at 0 although the mode's default is 2; it is set when settings are read, not
  // by the defaults. AutoSkinState starts the same way.
  EXPECT_EQ(s().AutoGammaState, 0);
  EXPECT_EQ(s().autoskinmode, 2);
  EXPECT_EQ(s().AutoSkinState, 0);
  EXPECT_EQ(s().screenlimit, 0);
  EXPECT_EQ(s().gammadaytime, "06:15");
  EXPECT_EQ(s().gammanighttime, "17:30");
  // An empty list setting holds one empty string, so names that are added come after it.
  EXPECT_EQ(s().preload, std::vector<std::string>{""});
  EXPECT_EQ(s().keeploaded, std::vector<std::string>{""});
  EXPECT_TRUE(s().enableclipping);
  EXPECT_TRUE(s().tempscale);
  EXPECT_EQ(s().mappointmap, 1);
  EXPECT_EQ(s().videohidetime, 4);
  // This one is text, not a switch, and so is exitmode below, although their values look like a
  // switch and a number.
  EXPECT_EQ(s().leavemousealone, "false");
  EXPECT_EQ(s().weatherunits, "u");
  EXPECT_EQ(s().exitmode, "0");
  EXPECT_EQ(s().lineinpar, "line://title=Radio,srate=44100,bps=16,nch=2");
  EXPECT_EQ(s().srlineinpar, s().lineinpar);
  EXPECT_EQ(s().audiofiles, ".M3U,.MP3,.WMA,.CDA,.OGG,.AAC,.MPC,.VQF,.WAV,.PCM");
  EXPECT_EQ(s().videofiles, ".AVI,.MPG,.MPEG,.RM,.RAM,.VOB,.ASF,.WMV,.MOV,.M3U");
  EXPECT_EQ(s().drivemap, "");
  EXPECT_EQ(s().gammadayred + s().gammadaygreen + s().gammadayblue, 0);
  EXPECT_EQ(s().gammanightred + s().gammanightgreen + s().gammanightblue, 0);
}

TEST_F(SettingsTest, PathDefaultsUseForwardSlashesAndTheGivenFolders) {
  EXPECT_EQ(s().skinpath, "/home/car/dashwright/Skins/Nightpanel_Dynamic/");
  EXPECT_EQ(s().dayskin, s().skinpath);
  EXPECT_EQ(s().launchpath, "/home/car/dashwright/Launch/");
  EXPECT_EQ(s().mpcpath, "/opt/dashwright/mplayerc.exe");
  EXPECT_EQ(s().nightskin, "");
  EXPECT_EQ(s().musicpath, "C:/Music/");
  EXPECT_EQ(s().videopath, "C:/Video/");
  EXPECT_EQ(s().radiatorpath, "c:/program files/radiator/");
  EXPECT_EQ(s().browserpath, "c:/program files/internet explorer/iexplore.exe");
  EXPECT_EQ(s().mapmonkeypath, "C:/DestinatorApps/Map Monkey/MapMonkey.exe");
  // A folder given without its closing "/" still makes one path.
  SettingsValues v;
  ApplyDefaults(v, {"/opt/dw", "/data"});
  EXPECT_EQ(v.launchpath, "/data/Launch/");
  EXPECT_EQ(v.mpcpath, "/opt/dw/mplayerc.exe");
}

// Each row's own default reaches the field it names: catches two rows
// sharing a field, or a row whose default lands elsewhere.
// The defaults every setting must start with, written down apart from the
// table they check ("" for empty; paths as the settings file writes them).
struct ExpectedDefault { const char* key; const char* value; };
// The test that uses this list walks the list and not the table, so a new key with a plain default
// needs its line here to be covered. Special rows with a readable field, such as screenlimit, can
// be listed too. The array elements temp1 and phidget1 each stand for their group.
constexpr ExpectedDefault kExpectedDefaults[] = {
    {"nightskin", ""}, {"screentype", "1"}, {"screenlimit", "0"}, {"transition", "-1"}, {"transitiontime", "0.2"},
    {"fadeimages", "false"}, {"fastmode", "-1"}, {"enableclipping", "true"}, {"showicons", "true"},
    {"scrollmode", "1"}, {"disableinternat", "false"}, {"locale", "0"}, {"usegestures", "true"},
    {"hidemouse", "false"}, {"leavemousealone", "false"}, {"hidetaskbar", "false"}, {"hidedesktop", "true"},
    {"usedualmon", "false"}, {"lastscreenswitchtime", "0"}, {"closeapps", "false"}, {"startcommand", ""},
    {"dimmerday", "-1"}, {"dimmernight", "-1"}, {"coverfile", "*.jpg"}, {"albumart", ""}, {"listnumbers", "true"},
    {"noformat", "false"}, {"hidedots", "false"}, {"pathlimit", "true"}, {"groupnumbers", "false"},
    {"circularlist", "false"}, {"singleclickaudio", "false"}, {"singleclickxm", "false"}, {"singleclicksr", "false"},
    {"listfollowssong", "false"}, {"timeformat", ""}, {"dateformat", ""}, {"overspeed", "55"}, {"weatherunits", "u"},
    {"localdatacaptureinterval", "0"}, {"player", ""}, {"playerid", ""}, {"winamppath", ""}, {"hideplayer", "false"},
    {"closewinamponexit", "true"}, {"visuname", ""}, {"musicpath", "C:\\Music\\"}, {"videopath", "C:\\Video\\"},
    {"playlistpath", ""}, {"audiofiles", ".M3U,.MP3,.WMA,.CDA,.OGG,.AAC,.MPC,.VQF,.WAV,.PCM"},
    {"videofiles", ".AVI,.MPG,.MPEG,.RM,.RAM,.VOB,.ASF,.WMV,.MOV,.M3U"}, {"audiorepeat", "false"},
    {"audioshuffle", "false"}, {"videoshuffle", "false"}, {"resumemusic", "0"}, {"showextensions", "true"},
    {"titlesafter", ""}, {"useid3", "0"}, {"showid3playlist", "false"}, {"showid3browse", "false"},
    {"id3listformat", ""}, {"id3browseformat", ""}, {"lazytag", "false"}, {"ipoddrive", ""},
    {"builtinvideo", "false"}, {"videoautohide", "true"}, {"videohidetime", "4"}, {"nozoom", "false"},
    {"dvdpath", "Internal"}, {"dvdname", "WinDVD"}, {"tvpresets", ""}, {"tvline", "0"}, {"resettv", ""}, {"tvviewer", ""},
    {"usbsound", "false"}, {"soundcard", "0"}, {"mastervolmap", "0"}, {"mapvol", "0"}, {"voice", "false"},
    {"sapi5", "true"}, {"usevoicecontrol", "false"}, {"browsertype", "1"},
    {"browserpath", "c:\\program files\\internet explorer\\iexplore.exe"}, {"gammamode", "1"}, {"gammapath", ""},
    {"autogammamode", "2"}, {"autoskinmode", "2"}, {"gammadaytime", "06:15"}, {"gammanighttime", "17:30"},
    {"gpsgammamodeoffset", "30"}, {"radiomode", "0"}, {"radioline", "0"},
    {"radiatorpath", "c:\\program files\\radiator\\"}, {"resetradio", ""}, {"uselineinplugin", "false"},
    {"lineinpar", "line://title=Radio,srate=44100,bps=16,nch=2"}, {"allowallfreqs", "false"}, {"userbds", "false"},
    {"seeklevel", "0"}, {"scansecs", "10"}, {"hdradioport", "0"}, {"hddebug", "false"}, {"xmport", "0"},
    {"xmline", "0"}, {"xmlineinpar", "line://title=Radio,srate=44100,bps=16,nch=2"}, {"xmlineinplugin", "false"},
    {"xmformat", ""}, {"xmdebug", "false"}, {"xmusecache", "false"}, {"srport", "0"}, {"srline", "0"},
    {"srlineinpar", "line://title=Radio,srate=44100,bps=16,nch=2"}, {"srlineinplugin", "false"}, {"srformat", ""},
    {"srdebug", "false"}, {"srusecache", "false"}, {"gpsport", "0"}, {"gpsmode", "0"}, {"gpspath", ""},
    {"gpsname", ""}, {"gpstime", "false"}, {"mappointmap", "1"}, {"mapautozoom", "true"}, {"mapcountry", ""},
    {"mapcity", ""}, {"mapmonkeypath", "C:\\DestinatorApps\\Map Monkey\\MapMonkey.exe"}, {"ignative", "false"},
    {"usecar2pc", "false"}, {"vcomport", "0"}, {"tcomport", "0"}, {"tempscale", "true"}, {"temp1", "false"},
    {"phidget1", "0"}, {"disablephidgets", "false"}, {"phocopath", ""}, {"phoconodesign", "false"},
    {"phoconoincallevent", "false"}, {"connecthsp", "false"}, {"btdevicename", ""}, {"motophone", "false"},
    {"phonelistspath", ""}, {"ringtone", ""}, {"smstone", ""}, {"contactspicturespath", ""},
    {"standardphonebook", "0"}, {"maxcalllistentries", "100"}, {"phonebooksencoding", ""}, {"exitmode", "0"},
    {"hibernateaware", "true"}, {"forcehibernate", "false"}, {"hormdrive", ""}, {"debugmode", "false"},
};

// A value as the settings file would write it: paths with "/", switches as
// true or false, numbers as digits.
std::string DefaultText(const SettingValue& v) {
  // The alternatives are told apart at compile time. The order matters in one place: bool has to
  // be caught before the last branch, which would turn true into "1". That branch casts to int so
  // that the byte kind goes through the same call as the other whole numbers.
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) return paths::ToSlashes(x);
        else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<T, double>) return std::to_string(x);
        else return std::to_string(static_cast<int>(x));
      },
      v);
}

TEST_F(SettingsTest, EveryRowsDefaultIsTheDocumentedOne) {
  for (const ExpectedDefault& want : kExpectedDefaults) {
    const SettingRow* row = FindSetting(want.key);
    ASSERT_NE(row, nullptr) << want.key;
    const std::optional<SettingValue> have = ReadSetting(s(), *row);
    ASSERT_TRUE(have.has_value()) << want.key;
    // Decimals are compared as numbers, because std::to_string writes six places: 0.2 would come
    // out as "0.200000" and not match the list's "0.2".
    if (std::holds_alternative<double>(*have)) {
      EXPECT_DOUBLE_EQ(std::get<double>(*have), std::stod(want.value)) << want.key;
      continue;
    }
    // Both sides go through ToSlashes, since the list writes paths with backslashes and the field
    // may already hold "/".
    EXPECT_EQ(DefaultText(*have), paths::ToSlashes(want.value)) << want.key;
  }
}

TEST_F(SettingsTest, ApplyDefaultsUndoesEveryChangeAndCutsTheLists) {
  // A copy, not a reference, so it keeps the defaults while the live values are changed below.
  const SettingsValues fresh = s();
  // Store refuses special rows, so this loop leaves their fields as they are. Several of those,
  // and fields that have no key, are changed by hand after it.
  for (const SettingRow& row : SettingRows()) {
    // Give every plain field a value unlike its default.
    switch (row.kind) {
      case K::Text: case K::RawText: Store(s(), row.key, "changed"); break;
      // A switch has just two values, so the opposite of the current one is written to be sure of
      // a change.
      case K::Switch: Store(s(), row.key, ReadSetting(s(), row) == Bool(true) ? "false" : "true"); break;
      // 77 fits the number kinds, the byte included, and is not among the defaults listed above.
      default: Store(s(), row.key, "77"); break;
    }
  }
  s().skinpath = s().dayskin = s().nightskin = "/elsewhere/";
  s().preload.push_back("radio.skin");
  s().keeploaded.push_back("audio_player.skin");
  s().AutoGammaState = s().AutoSkinState = 2;
  s().BuiltinVideoNow = true;
  s().TempSensorCelsius[3] = true;
  s().PhidgetOffset[8] = 5;
  s().PlayerName = s().PlayerInstanceID = s().SavedDisplayMode = "x";
  s().GPSServ = std::make_shared<platform::Object>();
  s().gammadayred = s().gammanightblue = 200;
  // Proves that the loop did change something. If Store had refused everything, the comparisons
  // after ApplyDefaults would pass without testing it.
  ASSERT_NE(s().fastmode, fresh.fastmode);
  ASSERT_NE(s().drivemap, fresh.drivemap);

  ApplyDefaults(s(), kFolders);

  for (const SettingRow& row : SettingRows())
    EXPECT_EQ(ReadSetting(s(), row), ReadSetting(fresh, row)) << row.key;
  EXPECT_EQ(s().skinpath, fresh.skinpath);
  EXPECT_EQ(s().dayskin, fresh.skinpath);
  EXPECT_EQ(s().nightskin, "");
  // The list has to be cut back to its single empty entry; appending the default to what was there
  // would leave three.
  EXPECT_EQ(s().preload, std::vector<std::string>{""});
  EXPECT_EQ(s().keeploaded, std::vector<std::string>{""});
  EXPECT_EQ(s().AutoGammaState, 0);
  EXPECT_EQ(s().AutoSkinState, 0);
  EXPECT_FALSE(s().BuiltinVideoNow);
  // The extra brackets are needed because the macro would take the comma in the template arguments
  // as the start of another argument.
  EXPECT_EQ(s().TempSensorCelsius, (std::array<bool, 5>{}));
  EXPECT_EQ(s().PhidgetOffset, (std::array<int32_t, 9>{}));
  EXPECT_EQ(s().PlayerName, "");
  EXPECT_EQ(s().PlayerInstanceID, "");
  EXPECT_EQ(s().SavedDisplayMode, "");
  EXPECT_EQ(s().GPSServ, nullptr);
  EXPECT_EQ(s().gammadayred, 0);
  EXPECT_EQ(s().gammanightblue, 0);
}

TEST_F(SettingsTest, ApplyDefaultsLeavesTheRestOfTheShellStateAlone) {
  // The collection may hold an entry with the same name as a field. ApplyDefaults resets the field
  // and must not touch the entry.
  app().shell.Variables.Set("skinpath", "kept");
  app().shell.DecimalComma = true;
  ApplyDefaults(s(), kFolders);
  EXPECT_EQ(app().shell.Variables.Get("skinpath"), "kept");
  EXPECT_TRUE(app().shell.DecimalComma);
}

TEST(SettingsFreshApp, ANewAppStartsWithTheDefaults) {
  ResetApp();
  EXPECT_EQ(app().shell.fastmode, -1);
  EXPECT_TRUE(app().shell.enableclipping);
  // No folders have been given at this point, so the default skin path is relative. It becomes a
  // full path once ApplyDefaults is called with real folders.
  EXPECT_EQ(app().shell.skinpath, "Skins/Nightpanel_Dynamic/");
  EXPECT_EQ(app().shell.preload, std::vector<std::string>{""});
  // The app is global, so a fresh one is left behind for the test that runs next.
  ResetApp();
}

TEST(SettingsLookup, KeysAndAliasesAreFoundWithoutRegardToCase) {
  // The target is a pointer to a member, so the comparison asks which field a name leads to and
  // not what the field holds. This is how playerpath and winamppath are shown to share one.
  struct Case { const char* name; SettingTarget target; };
  const Case cases[] = {
      {"fastmode", &V::fastmode},
      {"FastMode", &V::fastmode},
      {"SKINPATH", &V::skinpath},
      {"playerpath", &V::winamppath},
      {"winamppath", &V::winamppath},
      {"HideWinamp", &V::hideplayer},
      {"hideplayer", &V::hideplayer},
      {"winampclass", &V::PlayerInstanceID},
      {"playerid", &V::PlayerInstanceID},
      {"player", &V::PlayerName},
      {"mappointport", &V::gpsport},
      {"GPSPort", &V::gpsport},
      {"drivemap", &V::drivemap},
  };
  for (const auto& c : cases) {
    const SettingRow* row = FindSetting(c.name);
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_TRUE(row->target == c.target) << c.name;
  }
  const SettingRow* temp3 = FindSetting("Temp3");
  ASSERT_NE(temp3, nullptr);
  // Numbered keys point to one element of an array. The digit is the index itself, with nothing
  // subtracted, so temp4 needs the array of five.
  auto* element = std::get_if<ElementTarget<bool, 5>>(&temp3->target);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->index, 3u);
  // Blanks belong to the key ("voice = true" sets nothing typed).
  for (const char* unknown : {"", "voice ", " voice", "nosuchkey", "gammadayred", "debugfresh", "opacityvisu"})
    EXPECT_EQ(FindSetting(unknown), nullptr) << '"' << unknown << '"';
}

TEST(SettingsLookup, OnlyTheEightPathKeysByTheirOwnNamesArePathKeys) {
  // The mark goes with the name that was used: winamppath is a path key, but its alias playerpath
  // is not, although both lead to the same row. The reader test shows the effect, with "/opt/p/"
  // for the one and "/opt/p" for the other.
  for (const char* key : {"musicpath", "videopath", "launchpath", "winamppath", "skinpath",
                          "nightskin", "radiatorpath", "PlaylistPath"})
    EXPECT_TRUE(IsPathKey(key)) << key;
  for (const char* key : {"playerpath", "mpcpath", "gpspath", "tvpresets", "browserpath", "nosuch", ""})
    EXPECT_FALSE(IsPathKey(key)) << key;
}

// The table is copied by hand from the key list: these checks catch a row
// lost, a key written twice, two keys filling one field, or a missed mark.
TEST(SettingsTable, HoldsEveryKeyOnceWithItsOwnField) {
  const auto rows = SettingRows();
  // 170 keys of dw.ini, "ilswaplr" and our "drivemap", "mixerdevice", "internettimeout", "radiodevice",
  // "radioaudio", the weather service's "weatherbase", "weatherpartner" and "weatherkey",
  // "car2pcsim", the speech's "speechvoice", "hdsimulated", "xmsimulated", "srsimulated", "tvviewer"
  // the browser remote's "browserwindow" and the map's "mapcontrol", "mapsimdata" and "mapwindow"
  EXPECT_EQ(rows.size(), 192u);
  std::set<std::string> names;
  size_t nameCount = 0;
  for (const SettingRow& row : rows) {
    for (std::string_view name : {row.key, row.alias}) {
      // A row without an alias has an empty one, which must not count as a name.
      if (name.empty()) continue;
      ++nameCount;
      EXPECT_EQ(text::ToLower(name), name) << "keys are written in lower case";
      // Keys and aliases go into one set, so an alias that repeats another row's key is caught as
      // well. The second part of insert's result is false when the name was already there.
      EXPECT_TRUE(names.insert(std::string(name)).second) << "duplicate key " << name;
    }
  }
  // 192 keys and 4 aliases: playerpath, hidewinamp, winampclass and mappointport. A new alias
  // raises this number but not the row count above.
  EXPECT_EQ(nameCount, 196u);  // with the aliases

  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows with no field of their own all hold the same empty target and would be reported as
    // sharing one.
    if (std::holds_alternative<std::monostate>(rows[i].target)) continue;
    // Starting at i + 1 compares each pair once and keeps a row from being compared with itself.
    for (size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_FALSE(rows[i].target == rows[j].target) << rows[i].key << " and " << rows[j].key << " share a field";
  }

  std::set<std::string> pathKeys, special;
  for (const SettingRow& row : rows) {
    if (row.pathKey) pathKeys.insert(std::string(row.key));
    if (row.special) special.insert(std::string(row.key));
  }
  EXPECT_EQ(pathKeys, (std::set<std::string>{"musicpath", "videopath", "launchpath", "winamppath",
                                             "skinpath", "nightskin", "radiatorpath", "playlistpath"}));
  // These are the keys Store answers with Special and leaves alone. A row that gains or loses the
  // mark has to be changed here too, or its value would be stored, or refused, without notice.
  EXPECT_EQ(special, (std::set<std::string>{
      "skinpath", "nightskin", "screentype", "screenlimit", "preload", "keeploaded",
      "transitiontime", "resolution", "lastscreenswitchtime", "launchpath", "weatherunits",
      "localdatacaptureinterval", "player", "playerid", "winamppath", "audiofiles", "videofiles",
      "audiorepeat", "audioshuffle", "videoshuffle", "ipoddrive", "builtinvideo", "tvpresets",
      "autogammamode", "autoskinmode", "gammaday", "gammanight", "lineinpar", "xmlineinpar",
      "srlineinpar", "usegpsserv", "tempscale", "temp1", "temp2", "temp3", "temp4", "hormdrive",
      "ilswaplr"}));
}

TEST(SettingsConvert, EveryKindReadsItsTextOrSaysItDoesNotFit) {
  // An empty want means that the text does not fit the kind, which is different from a value of 0.
  // decimalComma says whether "," is the decimal sign, for the kinds that take notice of it.
  struct Case { K kind; const char* text; bool decimalComma; std::optional<SettingValue> want; };
  // The plain number kinds read a leading number and give 0 if there is none, so "4s" is 4 and
  // "abc" is 0; the strict ones need the whole text to be a number. Range is judged after
  // rounding: 255.4 becomes 255 and fits a byte, 256 does not. With the comma as decimal sign, a
  // strict "2,5" is 2.5 and rounds to 2; without it the comma groups digits and gives 25.
  const Case cases[] = {
      {K::Text, "  a b  ", false, Str("a b")},
      {K::Text, "\tx\t", false, Str("\tx\t")},  // tabs are text, not blanks
      {K::Text, "", false, Str("")},
      {K::RawText, "  %a - %t ", false, Str("  %a - %t ")},
      {K::Switch, "TRUE", false, Bool(true)},
      {K::Switch, " false ", false, Bool(false)},
      {K::Switch, " 0 ", false, Bool(false)},
      {K::Switch, "-1", false, Bool(true)},
      {K::Switch, "0,5", true, Bool(true)},
      {K::Switch, "", false, std::nullopt},
      {K::Switch, "on", false, std::nullopt},
      {K::Switch, "1x", false, std::nullopt},
      {K::Number, "2.5", false, I16(2)},
      {K::Number, "3.5", false, I16(4)},
      {K::Number, "4s", false, I16(4)},
      {K::Number, "abc", false, I16(0)},
      {K::Number, "", false, I16(0)},
      {K::Number, "&H10", false, I16(16)},
      {K::Number, "2,5", true, I16(2)},  // a leading number always uses "."
      {K::Number, "-32768.5", false, I16(-32768)},
      {K::Number, "40000", false, std::nullopt},
      {K::Number, "1e999", false, std::nullopt},
      {K::LongNumber, "70000", false, I32(70000)},
      {K::LongNumber, "-12.5", false, I32(-12)},
      {K::LongNumber, "x", false, I32(0)},
      {K::LongNumber, "3e9", false, std::nullopt},
      {K::ByteNumber, "255.4", false, U8(255)},
      {K::ByteNumber, "2 junk", false, U8(2)},
      {K::ByteNumber, "256", false, std::nullopt},
      {K::ByteNumber, "-1", false, std::nullopt},
      {K::Decimal, "0.1", false, Dbl(0.1)},
      {K::Decimal, "2.25s", false, Dbl(2.25)},
      {K::Decimal, "0,5", false, Dbl(0)},
      {K::Decimal, "", false, Dbl(0)},
      {K::Decimal, "1e999", false, std::nullopt},
      {K::StrictNumber, " 30 ", false, I16(30)},
      {K::StrictNumber, "&H1E", false, I16(30)},
      {K::StrictNumber, "2.5", false, I16(2)},
      {K::StrictNumber, "2,5", true, I16(2)},
      {K::StrictNumber, "2,5", false, I16(25)},  // "," groups thousands
      {K::StrictNumber, "abc", false, std::nullopt},
      {K::StrictNumber, "", false, std::nullopt},
      {K::StrictNumber, "30abc", false, std::nullopt},
      {K::StrictNumber, "32768", false, std::nullopt},
      {K::StrictLong, "70000", false, I32(70000)},
      {K::StrictLong, "7 0", false, std::nullopt},
      {K::StrictLong, "3e9", false, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConvertValue(c.kind, c.text, c.decimalComma), c.want)
        << "kind " << static_cast<int>(c.kind) << " text \"" << c.text << '"';
}

TEST_F(SettingsTest, StoreConvertsByTheKeysKindAndKeepsValuesThatDoNotFit) {
  // For a value that does not fit, after is the field's default, since the cases start from fresh
  // defaults.
  struct Case { const char* key; const char* text; StoreResult result; SettingValue after; };
  // Store converts and does no more: musicpath loses its outer blanks but keeps its backslashes.
  // Turning them round and adding the closing "/" is not done at this level.
  const Case cases[] = {
      {"coverfile", "  *.png  ", StoreResult::Stored, Str("*.png")},
      {"id3listformat", " %a ", StoreResult::Stored, Str(" %a ")},
      {"musicpath", " D:\\Music\\ ", StoreResult::Stored, Str("D:\\Music\\")},
      {"drivemap", "C=/srv/car;D=/media/usb", StoreResult::Stored, Str("C=/srv/car;D=/media/usb")},
      {"voice", "True", StoreResult::Stored, Bool(true)},
      {"sapi5", "0", StoreResult::Stored, Bool(false)},
      {"voice", "", StoreResult::DoesNotFit, Bool(false)},
      {"voice", "on", StoreResult::DoesNotFit, Bool(false)},
      {"videohidetime", "2.5", StoreResult::Stored, I16(2)},
      {"videohidetime", "3.5", StoreResult::Stored, I16(4)},
      {"videohidetime", "4s", StoreResult::Stored, I16(4)},
      {"videohidetime", "40000", StoreResult::DoesNotFit, I16(4)},
      {"overspeed", "abc", StoreResult::Stored, I16(0)},
      {"gammamode", "", StoreResult::Stored, I16(0)},
      {"soundcard", "70000", StoreResult::Stored, I32(70000)},
      {"seeklevel", "3e9", StoreResult::DoesNotFit, I32(0)},
      {"gpsgammamodeoffset", "abc", StoreResult::DoesNotFit, I16(30)},
      {"gpsgammamodeoffset", "", StoreResult::DoesNotFit, I16(30)},
      {"gpsgammamodeoffset", " &H2D ", StoreResult::Stored, I16(45)},
      {"mappointmap", "2", StoreResult::Stored, I32(2)},
      {"mappointmap", "2x", StoreResult::DoesNotFit, I32(1)},
      {"MappointPort", "3", StoreResult::Stored, I16(3)},
      {"HIDEWINAMP", "true", StoreResult::Stored, Bool(true)},
      {"phidget8", "-12.5", StoreResult::Stored, I32(-12)},
  };
  for (const auto& c : cases) {
    // Without this, a refused value would be compared with what an earlier case had stored: voice
    // is set to true first and must read false in the two refused cases.
    ApplyDefaults(s(), kFolders);
    EXPECT_EQ(Store(s(), c.key, c.text), c.result) << c.key << "=" << c.text;
    EXPECT_EQ(Value(c.key), c.after) << c.key << "=" << c.text;
  }
  // Only the named element of an indexed setting changes.
  EXPECT_EQ(s().PhidgetOffset, (std::array<int32_t, 9>{0, 0, 0, 0, 0, 0, 0, 0, -12}));
}

TEST_F(SettingsTest, StoreUsesTheDecimalCommaWhereTheKindReadsTheLocale) {
  // Read as 2.5, which rounds to the even 2. The second call leaves the flag at its default, so
  // the comma groups digits and the same text gives 25.
  EXPECT_EQ(Store(s(), "gpsgammamodeoffset", "2,5", /*decimalComma=*/true), StoreResult::Stored);
  EXPECT_EQ(s().gpsgammamodeoffset, 2);
  EXPECT_EQ(Store(s(), "gpsgammamodeoffset", "2,5"), StoreResult::Stored);
  EXPECT_EQ(s().gpsgammamodeoffset, 25);
  // overspeed takes a leading number, which ends at the comma whatever the flag says, so the
  // result is 2 and not 25.
  EXPECT_EQ(Store(s(), "overspeed", "2,5", true), StoreResult::Stored);
  EXPECT_EQ(s().overspeed, 2);
}

TEST_F(SettingsTest, SpecialAndUnknownKeysStoreNothing) {
  const SettingsValues before = s();
  // Aliases are refused along with their rows, as playerpath and winampclass show. The text "1"
  // would suit many of these fields, so the refusal comes from the mark and not from a failed
  // conversion.
  for (const char* key : {"skinpath", "screenlimit", "transitiontime", "playerpath", "winampclass",
                          "player", "temp1", "autogammamode", "preload", "resolution", "usegpsserv",
                          "gammaday", "ilswaplr", "lineinpar"})
    EXPECT_EQ(Store(s(), key, "1"), StoreResult::Special) << key;
  // gammadayred and AutoGammaState are fields but not keys: a field's name alone does not make it
  // settable.
  for (const char* key : {"nosuchkey", "", "voice ", "gammadayred", "AutoGammaState"})
    EXPECT_EQ(Store(s(), key, "1"), StoreResult::UnknownKey) << key;
  // Goes through the whole table, because a refused key could still have written to some other
  // row's field. The fields checked after it have no row of their own or hold a list.
  for (const SettingRow& row : SettingRows())
    EXPECT_EQ(ReadSetting(s(), row), ReadSetting(before, row)) << row.key;
  EXPECT_EQ(s().preload, std::vector<std::string>{""});
  EXPECT_EQ(s().gammadayred, 0);
  EXPECT_EQ(s().AutoGammaState, 0);
}

}  // namespace
}  // namespace dw
