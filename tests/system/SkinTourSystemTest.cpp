// A tour of the shipped skin on the real program, headless, with every
// simulated device on: each screen is reached through the button that leads
// to it, and every button, switch and slider on it is touched in turn, the
// screen shown again after each. A touch that changes nothing (the screen
// shown, a log line of the action or a key the browser gets, the player's
// status, the volume or its mute, the text of a scrolling label, the frame
// outside what moves by itself) fails, naming the screen, the item and its
// command. The program is asked over its bus, and a touch that changed
// something is judged at once: only a dead one waits out the limit.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/Text.h"
#include "support/AlsaTestDevice.h"
#include "support/ChildState.h"
#include "support/PluginFolder.h"
#include "support/Processes.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"
#include "support/SkinTour.h"
#include "support/SocketPeer.h"
#include "support/VideoFiles.h"

namespace dw::test {
namespace skin_tour {

namespace fs = std::filesystem;

// Touches that rightly change nothing, or are not made: each with its
// reason.
struct Allowed {
  const char* screen;
  const char* item;
  const char* reason;
  bool touch = true;  // false: not touched at all (it ends the program or starts another)
};
const Allowed kAllowed[] = {
    {"more.skin", "B_EXIT", "ends the program", false},
    {"settings.skin", "B_QUIT", "ends the program", false},
    {"exit_menu.skin", "B_CLOSE", "ends the program", false},
    // An effect the tour cannot see.
    {"settings.skin", "B_SAY", "speaks, and the tour's sound goes to no output"},
    {"smsindetails.skin", "B_SPEAK", "reads the message out, and the tour's sound goes to no output"},
    {"smsoutdetails.skin", "B_SPEAK", "reads the message out, and the tour's sound goes to no output"},
    // What a touch changes there also changes by itself: the tour cannot tell the two apart.
    {"navigation.skin", "B_LOCATE", "its place label changes by itself as the demo drive moves"},
};

// What is done before an item is touched, so that the touch has something
// to act on: each step, in order, is
//   "B_X"             a touch on an item of the screen toured,
//   "row 0"           a touch on the first row of that screen's list,
//   "other.skin B_X"  that screen reached its own way, then a touch there
//                     ("other.skin row 0" the same for its first row),
//   "!command"        a command as another program sends it,
//   "type 055"        those characters typed on a keyboard, on the screen shown,
//   "@forecast"       the weather service's next answer differs,
//   "@longlist"       the play list of all the tones, longer than a page,
//   "@still"          what moved on the screen was stopped by the steps
//                     before: what still moves is learnt again, so that
//                     the touch is judged where the stopped parts were too.
// The screen toured is shown again after the steps when they left it. The
// touch itself is then judged as any other: it must change something.
struct TouchSetUp {
  const char* screen;
  const char* item;
  std::vector<const char*> steps;
  const char* reason;
};
const TouchSetUp kSetUps[] = {
    {"audio_player.skin", "B_PREV", {"@longlist", "B_NEXT"}, "on the first tone there is none before it"},
    {"audio_player.skin", "B_NEXT", {"@longlist"}, "the folder steps before leave a list of one folder's one tone"},
    {"playlist.skin", "B_PGUP", {"@longlist", "B_PGDN"}, "the list opens at its first page"},
    {"playlist.skin", "B_PGDN", {"@longlist"}, "the player's folder steps before leave a list of one folder's tones"},
    // The film plays on by itself (and its end starts the next one): it is
    // held halfway, where a step either way is inside it, and only the
    // step then moves its time and its bar.
    {"video_player.skin", "B_PREV", {"!pause", "!seekto;00:10", "@still"},
     "a step back from the film's first seconds would go before its start"},
    {"video_player.skin", "B_NEXT", {"!pause", "!seekto;00:10", "@still"},
     "a step on from the film's last seconds would go past its end"},
    {"audio_browser.skin", "B_UP", {"!gotofirst", "!down", "B_SELECT"},
     "the browser opens at the top of the music folder: its sub-folder, the row after \"..\", is entered"},
    {"video_browser.skin", "B_UP", {"!gotofirst", "!down", "B_SELECT"},
     "the browser opens at the top of the film folder: its sub-folder, the row after \"..\", is entered"},
    {"skin_browser.skin", "B_PGUP", {"B_PGDN"}, "the list opens at its first page"},
    {"pluginmgr.skin", "B_ENABLE", {"B_DISABLE"}, "the plug-ins start enabled"},
    {"pluginmgr.skin", "B_PGUP", {"B_PGDN"}, "the list opens at its first page"},
    {"weather.skin", "B_HOMEWEATHER", {"@forecast"}, "an unchanged forecast loaded again shows nothing new"},
    {"weather.skin", "B_RELOAD", {"@forecast"}, "an unchanged forecast loaded again shows nothing new"},
    {"radio_player.skin", "B_SEEKDOWN", {"B_SEEKUP"}, "the simulated tuner starts on the band's lowest station"},
    // Store names a preset on the keyboard first; Enter stores it.
    {"radio_player.skin", "B_PRESETDOWN",
     {"B_SEEKUP", "B_STORE", "osk.skin K_1", "osk.skin B_ENTER", "B_SEEKUP", "B_STORE", "osk.skin K_1",
      "osk.skin B_ENTER", "row 1"},
     "two presets are stored and the second chosen: one is before it"},
    {"radio_player.skin", "B_PRESETUP", {"row 0"}, "the first of the presets stored before is chosen: one is after it"},
    {"favorites.skin", "B_DELFAV", {"row 0"}, "deletes the favourite chosen: the list opens with none chosen"},
    {"favorites.skin", "B_PGUP", {"B_PGDN"}, "the list opens at its first page"},
    {"xm.skin", "B_REMOVE", {"xmfavlist.skin row 0", "xmfavlist.skin B_SELECT", "row 0"},
     "takes the channel chosen out of the favourites list chosen: a list and its first channel are chosen"},
    {"sirius.skin", "B_REMOVE", {"srfavlist.skin row 0", "srfavlist.skin B_SELECT", "row 0"},
     "takes the channel chosen out of the favourites list chosen: a list and its first channel are chosen"},
    {"xm.skin", "B_RECALL", {"B_NEXT"}, "tunes the channel before: the screen opens on the first one tuned"},
    {"sirius.skin", "B_RECALL", {"B_NEXT"}, "tunes the channel before: the screen opens on the first one tuned"},
    {"xm.skin", "B_DELLIST", {"B_FAV"},
     "deletes the favourites list chosen, and the next one is chosen: the screen opens on all channels"},
    {"sirius.skin", "B_DELLIST", {"B_FAV"},
     "deletes the favourites list chosen, and the next one is chosen: the screen opens on all channels"},
    {"xmfavlist.skin", "B_PGUP", {"B_PGDN"}, "the list opens at its first page"},
    {"srfavlist.skin", "B_PGUP", {"B_PGDN"}, "the list opens at its first page"},
    {"list.skin", "B_PGUP", {"B_PGDN"}, "the list opens at its first page"},
    {"mappoint_route_list.skin", "B_MOVEUP",
     {"favorites.skin row 0", "favorites.skin B_SELECT", "favorites.skin row 0", "favorites.skin B_SELECT", "row 0",
      "!down"},
     "moves the waypoint chosen: two favourites make a route of two waypoints, the second chosen"},
    {"mappoint_route_list.skin", "B_MOVEDOWN",
     {"favorites.skin row 0", "favorites.skin B_SELECT", "favorites.skin row 0", "favorites.skin B_SELECT", "row 0"},
     "moves the waypoint chosen: two favourites make a route of two waypoints, the first chosen"},
    {"mappoint_route_list.skin", "B_OPTIMIZE",
     {"favorites.skin row 0", "!down", "!down", "favorites.skin B_SELECT", "favorites.skin row 0",
      "favorites.skin B_SELECT", "favorites.skin row 0", "!down", "favorites.skin B_SELECT", "favorites.skin row 0",
      "!down", "!down", "!down", "favorites.skin B_SELECT"},
     "orders the waypoints between the first and the last: the third, the first, the second and the fourth "
     "favourite, a little apart on one line, are added after those before, one out of order"},
    {"mappoint_gps.skin", "B_NIGHT", {"mappoint_menu_pos.skin B_OFF", "@still"},
     "only the map's colours change, and the map follows the demo drive: it stops following it first"},
    {"mappoint_gps.skin", "B_ZOOMIN", {"mappoint_menu_pos.skin B_OFF", "@still"},
     "only the map's scale changes, and the map follows the demo drive: it stops following it first"},
    {"mappoint_gps.skin", "B_ZOOMOUT", {"mappoint_menu_pos.skin B_OFF", "@still"},
     "only the map's scale changes, and the map follows the demo drive: it stops following it first"},
    {"mappoint_map_browser.skin", "B_PGUP", {"B_PGDN"}, "the list opens at its first page"},
    {"calls.skin", "B_ALL", {"B_MISSED"}, "the screen opens on all calls"},
    {"smsindetails.skin", "B_NEWER", {"B_OLDER"}, "the newest message opens: none is newer"},
    {"rozed.skin", "B_ADD", {"K_1"}, "adds the number typed: the pad opens empty"},
    {"rozed.skin", "B_DIAL", {"K_1"}, "dials the number typed: the pad opens empty"},
    // A recipient typed on the keypad and a text typed on the keyboard.
    {"smsoutdetails.skin", "B_SAVE",
     {"B_RECIPIENT", "smsnumber.skin B_KEYPAD", "smsnumber2.skin K_1", "smsnumber2.skin B_USE", "B_EDIT",
      "osk.skin K_1", "osk.skin B_ENTER"},
     "keeps the message: a new one has neither recipient nor text"},
    {"smsoutdetails.skin", "B_SEND",
     {"B_RECIPIENT", "smsnumber.skin B_KEYPAD", "smsnumber2.skin K_1", "smsnumber2.skin B_USE", "B_EDIT",
      "osk.skin K_1", "osk.skin B_ENTER"},
     "sends the message: a new one has neither recipient nor text"},
    {"smsnumber2.skin", "B_USE", {"K_1"}, "uses the number typed: the pad opens empty"},
    // The recipient screen has a list beside its box: a number typed there
    // and a contact of several numbers chosen, Use opens the chooser.
    {"choose_dial_number.skin", "B_TYPED", {"smsnumber.skin row 0", "type 055", "smsnumber.skin B_USE"},
     "takes the number typed: opened from a contact, its row is empty"},
};

// How a screen is reached: the button of the screen before it (after the
// button `first` of that screen when given), or, for a screen no button
// leads to, a command and why. A command beside a button shows the screen
// again when the button no longer leads there (the tour changed what it does).
struct Route {
  const char* screen;
  const char* from;
  const char* button;
  const char* command = "";
  const char* why = "";
  const char* first = "";
};
const Route kRoutes[] = {
    {"menu.skin", "", "", "main", "the first screen"},
    {"audio_player.skin", "menu.skin", "B_MUSIC"},
    {"playlist.skin", "audio_player.skin", "B_LIST"},
    {"audio_browser.skin", "menu.skin", "B_BROWSE"},
    {"video_player.skin", "menu.skin", "B_VIDEO"},
    {"video_browser.skin", "video_player.skin", "B_FILMS"},
    {"settings.skin", "menu.skin", "B_SETTINGS"},
    {"skin_browser.skin", "settings.skin", "B_SKINS"},
    {"more.skin", "menu.skin", "B_MORE"},
    {"weather.skin", "more.skin", "B_WEATHER"},
    {"wbrowser.skin", "more.skin", "B_WEB"},
    {"pluginmgr.skin", "more.skin", "B_PLUGINS"},
    {"tv.skin", "more.skin", "B_TV"},
    {"osk.skin", "more.skin", "B_NOTE"},
    {"sources.skin", "menu.skin", "B_RADIO"},
    {"radio_player.skin", "sources.skin", "B_FMAM"},
    {"radio_menu_function.skin", "radio_player.skin", "B_FUNCTION"},
    {"numosk.skin", "radio_player.skin", "B_TUNE"},
    {"xm.skin", "sources.skin", "B_XM"},
    {"xmfavlist.skin", "xm.skin", "B_ADD", "menu;xmfavlist.skin", "once a list is chosen, Add asks for a number"},
    {"sirius.skin", "sources.skin", "B_SIRIUS"},
    {"srfavlist.skin", "sirius.skin", "B_ADD", "menu;srfavlist.skin", "once a list is chosen, Add asks for a number"},
    {"navigation.skin", "menu.skin", "B_NAVIGATION"},
    {"favorites.skin", "navigation.skin", "B_FAVOURITES"},
    {"mappoint_gps_location.skin", "navigation.skin", "B_FIND"},
    {"list.skin", "mappoint_gps_location.skin", "B_COUNTRY"},
    {"mappoint_gps.skin", "navigation.skin", "B_MAP"},
    {"mappoint_menu_route.skin", "mappoint_gps.skin", "B_ROUTE"},
    {"mappoint_menu_view.skin", "mappoint_gps.skin", "B_VIEW"},
    {"mappoint_menu_pos.skin", "mappoint_gps.skin", "B_MODE"},
    {"mappoint_route_list.skin", "mappoint_menu_route.skin", "B_ROUTE"},
    {"mappoint_map_browser.skin", "mappoint_menu_route.skin", "B_IMPORT"},
    {"rozed.skin", "menu.skin", "B_PHONE"},
    {"contacts.skin", "rozed.skin", "B_CONTACTS"},
    {"contactdetails.skin", "contacts.skin", "B_DETAILS"},
    {"calls.skin", "rozed.skin", "B_CALLS"},
    {"sms.skin", "rozed.skin", "B_SMS"},
    {"smsindetails.skin", "sms.skin", "B_OPEN", "", "", "B_INBOX"},
    {"smsoutdetails.skin", "rozed.skin", "B_NEWSMS"},
    {"smsnumber.skin", "smsoutdetails.skin", "B_RECIPIENT"},
    {"smsnumber2.skin", "smsnumber.skin", "B_KEYPAD"},
    // Every contact of the simulated phone has two numbers or more: dialling one asks which.
    {"choose_dial_number.skin", "contacts.skin", "B_DIAL", "menu;choose_dial_number.skin",
     "Dial acts on the contact chosen, which a list just loaded may not have yet"},
    {"call_out.skin", "calls.skin", "B_DIAL"},
    // A call's number has no contact field yet: adding it asks which field.
    {"choose_save_number.skin", "calls.skin", "B_ADD"},
    {"confirm.skin", "sms.skin", "B_DELETE"},
    {"call_in.skin", "", "", "ring", "shown when a call comes in: the simulated phone rings"},
    {"exit_menu.skin", "", "", "menu;exit_menu.skin",
     "shown by the main menu's exit with exitmode=4: the tour's dw.ini keeps the exit that ends the program"},
};
// Shipped screen files the tour does not visit, and why.
const std::map<std::string, std::string> kNotToured = {
    {"loader.skin", "the picture shown while the program starts: no items"},
};

// What moves by itself on a screen more seldom than the tour's watch sees,
// left out of every frame the tour compares there (a set-up's "@still"
// steps stop it, and bring it back).
struct Mover {
  const char* screen;
  platform::Rect rect;
  const char* why;
};
// Label texts that change by themselves, judged neither by their text nor
// by their pixels.
const std::map<std::string, std::string> kMovingTexts = {
    {"rdstext", "a station's radio text comes a while after it is tuned, and changes as the station sends"},
};
const Mover kMovers[] = {
    {"mappoint_gps.skin", {0, 114, 656, 366},
     "the map follows the demo drive: it pans by itself when the car nears its edge, seconds apart"},
};

// The screens each case tours, each case its own program.
struct Group {
  const char* name;
  std::vector<std::string> screens;
  bool playerStopped = false;  // the player is stopped before the tour
};
const Group kGroups[] = {
    {"Music", {"menu.skin", "audio_player.skin", "playlist.skin", "audio_browser.skin", "video_player.skin",
               "video_browser.skin", "settings.skin", "skin_browser.skin"}},
    {"More", {"more.skin", "weather.skin", "wbrowser.skin", "pluginmgr.skin", "tv.skin", "osk.skin",
              "exit_menu.skin"}},
    {"Radio", {"sources.skin", "radio_player.skin", "radio_menu_function.skin", "numosk.skin", "xm.skin",
               "xmfavlist.skin", "sirius.skin", "srfavlist.skin"}},
    {"Navigation", {"navigation.skin", "favorites.skin", "mappoint_gps_location.skin", "list.skin",
                    "mappoint_gps.skin", "mappoint_menu_route.skin", "mappoint_menu_view.skin",
                    "mappoint_menu_pos.skin", "mappoint_route_list.skin", "mappoint_map_browser.skin"}},
    {"Phone", {"rozed.skin", "contacts.skin", "contactdetails.skin", "calls.skin", "sms.skin", "smsindetails.skin",
               "smsoutdetails.skin", "smsnumber.skin", "smsnumber2.skin", "call_out.skin", "call_in.skin",
               "choose_dial_number.skin", "choose_save_number.skin", "confirm.skin"},
     // The phone screens have no player buttons. A call made while the
     // player plays pauses it, and its end sets the volume climbing back
     // for seconds, which would pass for the effect of the touches then.
     true},
};

const Route* RouteTo(const std::string& screen) {
  for (const Route& r : kRoutes)
    if (screen == r.screen) return &r;
  return nullptr;
}

const Allowed* AllowedFor(const std::string& screen, const std::string& item) {
  for (const Allowed& a : kAllowed)
    if (screen == a.screen && item == a.item) return &a;
  return nullptr;
}

const TouchSetUp* SetUpFor(const std::string& screen, const std::string& item) {
  for (const TouchSetUp& s : kSetUps)
    if (screen == s.screen && item == s.item) return &s;
  return nullptr;
}

// The items in the order they are touched: the file's, but a list's
// clearing last, as it takes away what the others act on, and the radio's
// scan last, as it changes the station by itself from then on.
std::vector<TourItem> TourOrder(std::vector<TourItem> items) {
  std::stable_partition(items.begin(), items.end(),
                        [](const TourItem& i) { return i.command != "clearlist" && i.command != "scan"; });
  return items;
}

// The demo lines as a first dw.ini has them: the drive, the boards, the map.
const char* const kDemoLines[] = {"gpsport=1", "comdevice1=sim:data/tracks/demo.nmea", "tcomport=2",
                                  "comdevice2=sim:data/sensors/demo_temp.txt", "vcomport=3",
                                  "comdevice3=sim:data/sensors/demo_volt.txt", "mapcontrol=simulated",
                                  "mapsimdata=data/maps/demo.csv", "mappointmap=2",
                                  "mapmonkeysim=data/tracks/demo.mm", "hwmonroot=data/sensors/hwmon"};

class SkinTour {
 public:
  SkinTour() = default;
  SkinTour(const SkinTour&) = delete;
  SkinTour& operator=(const SkinTour&) = delete;
  // The program closes, which ends the phone program its link started; one
  // the close did not reach would outlive it (one more for every tour run),
  // so it is ended too.
  ~SkinTour() {
    p.Stop(std::chrono::seconds(5));
    for (const std::string& line : p.LogStarting("Phone link: started ")) {
      const size_t at = line.rfind("(pid ");
      if (at != std::string::npos) ::kill(std::atoi(line.c_str() + at + 5), SIGKILL);
    }
  }

  // The program on the shipped skin (copied from `skin` when not empty),
  // every simulated device on; its main menu shown.
  bool Start(const std::string& skin = "") {
    ShippedSkinSetup setup;
    // The tones play from the start: the player's buttons have a list to act on.
    setup.play = true;
    const std::string src = DW_SOURCE_DIR;
    setup.ini = "radiomode=2\r\nradiodevice=sim\r\nmixerdevice=dwtest\r\n"
                "tvviewer=simulated\r\ntvpresets=" + p.File("music") + "\r\n"
                "browsertype=0\r\nbrowserpath=" + src + "/tests/support/fake-browser\r\n"
                "xmport=4\r\nxmsimulated=true\r\nsrport=5\r\nsrsimulated=true\r\n"
                "weatherbase=file://" + p.File("weather-service") + "\r\n"
                "builtinvideo=true\r\nvideohidetime=60\r\nvideofiles=.MP4\r\nvideopath=" + p.File("films") + "/\r\n";
    for (const char* line : kDemoLines) setup.ini += std::string(line) + "\r\n";
    // The phone: dwphone under a name of this run's own on a port of its own.
    const std::string name = "dwphone-tour-" + std::to_string(::getpid());
    setup.ini += "phocopath=" + p.File(name) + "\r\nphonelistspath=" + p.File("lists") + "/\r\n";
    PrepareShippedSkin(p, setup);
    if (!skin.empty())
      fs::copy(skin, p.File("skins/default/"), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::error_code ec;
    fs::create_hard_link(std::string(DW_BINARY_DIR) + "/dwphone", p.File(name), ec);
    if (ec) fs::copy_file(std::string(DW_BINARY_DIR) + "/dwphone", p.File(name));
    fs::create_directories(p.File("lists"));
    fs::copy(src + "/data", p.ConfigFolder() + "/data", fs::copy_options::recursive);
    fs::copy(src + "/data/MAPPOINTERS", p.File("MAPPOINTERS"), fs::copy_options::recursive);
    fs::create_directories(p.File("films/Clips"));
    SilentRedClip(p.File("films/A Red Film.mp4"), 20);
    fs::copy_file(p.File("films/A Red Film.mp4"), p.File("films/B Second Film.mp4"));
    FillWorld(src);
    plugins.emplace(p.File("Plugins"), p.DataFolder() + "/Plugins/");
    plugins->Install("libhello.so", DW_HELLO_PLUGIN);
    for (int i = 0; i < kMoreThanAPage; ++i) plugins->Install("spare" + std::to_string(10 + i) + ".so");
    ProgramLauncher::Options options;
    options.skin.clear();
    options.env = {"DW_PHONE_PORT=" + std::to_string(ClosedLoopbackPort()), "DWPHONE_LOG=" + p.File("phone.log"),
                   "FAKE_BROWSER_LOG=" + p.File("browser.txt"), "FAKE_BROWSER_DWSEND=" + std::string(DW_BINARY_DIR) + "/dwsend"};
    if (!p.Start(options)) return false;
    folder = p.File("skins/default/");
    return WaitShown("menu.skin") && PhoneLinkUp();
  }

  // What a driver's car holds beyond the first start: more tones in the
  // list than a page shows, more skins, plug-ins, favourites, satellite
  // favourites lists and map files than their lists show at once, a
  // weather service of this run's own (its answers can change). Small,
  // made at run time.
  void FillWorld(const std::string& src) {
    std::string list;
    for (const char* tone : {"01 First", "02 Second", "03 Third"}) list += p.File("music/") + tone + ".mp3\r\n";
    for (int i = 4; i < 4 + kMoreThanAPage; ++i) {
      const std::string file = p.File("music/" + std::to_string(i) + " More.mp3");
      fs::create_hard_link(p.File("music/03 Third.mp3"), file);
      list += file + "\r\n";
    }
    p.dir.Write("tones.m3u", list);
    // A tone in the subfolder: a folder chosen in the browser has music to play or add.
    fs::create_hard_link(p.File("music/03 Third.mp3"), p.File("music/Sub/01 Inside.mp3"));
    std::string favourites;
    fs::create_directories(p.DataFolder() + "/Maps");
    for (int i = 0; i < kMoreThanAPage; ++i) {
      const std::string n = std::to_string(10 + i);
      fs::create_directories(p.File("skins/spare" + n));
      std::ofstream(p.DataFolder() + "/Maps/map" + n + ".ptm", std::ios::binary);
      // Places of the demo town, a little apart.
      favourites += "Place " + n + "||39.79" + n + "||-89.63" + n + "\r\n";
    }
    std::ofstream(p.ConfigFolder() + "/favorites.ini", std::ios::binary) << favourites;
    // Satellite favourites lists, none chosen (the first line), each of
    // every channel of the simulated line-up, as three digits.
    std::string channels;
    for (int channel = 1; channel <= 30; ++channel) channels += (channel < 10 ? ",00" : ",0") + std::to_string(channel);
    std::string lists = "0\r\n";
    for (int i = 0; i < kMoreThanAPage; ++i) lists += "List " + std::to_string(10 + i) + channels + "\r\n";
    for (const char* file : {"/xmfavs.ini", "/srfavs.ini"})
      std::ofstream(p.ConfigFolder() + file, std::ios::binary) << lists;
    fs::copy(src + "/skins/default/weather-sample", p.File("weather-service"), fs::copy_options::recursive);
  }

  // The weather service's next answer differs from the last: another
  // temperature now.
  void NewForecast() {
    const std::string file = p.File("weather-service/weather/local/DWSAMPL1");
    std::ifstream in(file, std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), {});
    const size_t at = xml.find("<tmp>");
    if (at == std::string::npos) return;
    const size_t end = xml.find("</tmp>", at);
    xml.replace(at + 5, end - at - 5, std::to_string(forecasts++ % 30 - 5));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << xml;
  }

  // Whether the phone link comes up within 20 s. Its log line comes a few
  // seconds after the start by itself: the tour waits for it, so that no
  // touch takes it for its own.
  bool PhoneLinkUp() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (p.LogStarting("Phone link: connected").empty()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Whether the program comes to call that screen current within 5 s.
  bool WaitShown(const std::string& screen) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      if (bus.Screen() == screen) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  // Whether the program, having left screen `from` within 5 s, shows `to`.
  bool WaitLeft(const std::string& from, const std::string& to) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string shown;
    do {
      shown = bus.Screen();
      if (!shown.empty() && shown != from) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return shown == to;
  }

  // Touches an item of a screen's file by its code; false when the file has no such item.
  bool TapItem(const std::string& screen, const std::string& code) {
    for (const TourItem& item : TourItems(folder, screen))
      if (item.code == code) return bus.Tap(item.touchX, item.touchY);
    return false;
  }

  // Shows the screen through the button that leads to it; "" or what failed.
  std::string Reach(const std::string& screen) {
    const Route* route = RouteTo(screen);
    if (!route) return "no route to " + screen;
    // A call a touch left running (Back or Home on a call's screen) is ended
    // first: the phone takes one call at a time.
    if (screen == "call_out.skin" || screen == "call_in.skin") bus.Command("hangup_call_rozed");
    if (*route->from == 0) {
      if (std::string(route->command) == "ring") {
        // The phone is told to end a call still ringing from the last time
        // first: it rings one call at a time.
        bus.Command("main");
        PhoneControl({"--hangup"});
        PhoneControl({"--ring", "0170111222"});
      } else {
        bus.Command("main");
        bus.Command(route->command);
      }
    } else {
      const Route* before = RouteTo(route->from);
      if (std::string(route->from) == "menu.skin") {
        bus.Command("main");
      } else if (IsOverlay(route->from) || (before && *before->from == 0)) {
        // A menu, or a screen no button leads to, is shown again its own way.
        if (auto failed = Reach(route->from); !failed.empty()) return failed;
      } else {
        bus.Command(std::string("load;") + route->from);
      }
      if (!WaitShown(route->from)) return route->from + std::string(" not shown on the way to ") + screen;
      if (*route->first && !TapItem(route->from, route->first)) return route->from + std::string(" has no ") + route->first;
      if (!TapItem(route->from, route->button)) return route->from + std::string(" has no ") + route->button;
      // The button leads on at once (another screen shown) or not at all.
      if (*route->command && !WaitLeft(route->from, screen)) bus.Command(route->command);
    }
    if (!WaitShown(screen)) {
      return screen + " not shown after " + (*route->from ? route->from + std::string(" ") + route->button
                                                          : std::string(route->command)) +
             " (the program shows " + bus.Screen() + ")";
    }
    return {};
  }

  // Whether the screen has a list: its chosen row, when longer than the
  // list is wide, shows its text a part at a time, a part every 2.5 s.
  bool HasList(const std::string& screen) {
    for (const std::string& line : TourLines(folder, screen))
      if (line.starts_with("S_PL,") || line.starts_with("S_DL,") || line.starts_with("PB,") || line.starts_with("P,"))
        return true;
    return false;
  }

  // A screen shown over another (its picture smaller than the window).
  bool IsOverlay(const std::string& screen) {
    auto rest = platform::LoadPicture(folder + TourRestPicture(folder, screen), platform::PictureMode::Alpha);
    return rest.Ok() && (rest.picture.Width() < 800 || rest.picture.Height() < 480);
  }

  // What moves by itself on the screen shown: its clock labels, its
  // scrolling labels (a long text scrolls, and pauses between its runs for
  // longer than any watch), what kMovers names (unless `stilled`: set-up
  // steps stopped it), and what changes while it is left alone for longer
  // than what moves each second (the map, a seek, a reading) takes to move
  // again; a label with a change in it whole. A touch is judged outside
  // these places, so that they cannot pass for its effect; the scrolling
  // labels are judged by their text instead, unless it changed by itself
  // meanwhile.
  TourMask LearnMask(const std::string& screen, bool* moved = nullptr, bool stilled = false) {
    TourMask mask;
    for (const std::string& line : TourLines(folder, screen))
      if (line.starts_with("L_")) {
        const auto f = TourFields(line);
        const platform::Rect r{std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), std::atoi(f[3].c_str()),
                               std::atoi(f[4].c_str())};
        if (f.size() > 11 && (f[10] == "time" || f[10] == "date")) mask.Add(r);
        if (f.size() > 11 && f.back().starts_with("scroll")) {
          mask.Add(r);
          if (!kMovingTexts.contains(f[10]) && std::find(mask.Texts().begin(), mask.Texts().end(), f[10]) == mask.Texts().end()) mask.JudgeText(f[10]);
        }
      }
    if (!stilled)
      for (const Mover& m : kMovers)
        if (screen == m.screen) mask.Add(m.rect);
    std::vector<std::string> texts;
    for (const std::string& code : mask.Texts()) texts.push_back(bus.Value(code));
    std::optional<platform::Surface> last = bus.Frame();
    const auto end = std::chrono::steady_clock::now() + (HasList(screen) ? kListStillWatch : kStillWatch);
    while (last && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(kStillFrameGap);
      std::optional<platform::Surface> next = bus.Frame();
      if (!next) break;
      if (moved && mask.Changed(*last, *next) > 0) *moved = true;
      mask.Learn(*last, *next);
      last = std::move(next);
    }
    mask.Spread(LabelRects(screen));
    const std::vector<std::string> codes = mask.Texts();
    for (size_t i = 0; i < codes.size(); ++i)
      if (bus.Value(codes[i]) != texts[i]) {
        mask.DropText(codes[i]);
        if (moved) *moved = true;
      }
    if (verbose) {
      std::string judged;
      for (const std::string& code : mask.Texts()) judged += " " + code;
      std::printf("%s: scrolling labels judged by their text:%s\n", screen.c_str(), judged.c_str());
    }
    log.Skip();
    return mask;
  }

  // The values a program reads of the player's state, the volume and its
  // mute, the length of the play list, the frequency tuned and the entry
  // playing; then the texts of the labels the mask judges by their text.
  std::vector<std::string> Values(const TourMask& mask) {
    std::vector<std::string> values = {bus.Value("status"),        bus.Value("volume"),
                                       bus.Indicator("mastermute"), bus.Value("playlistcount"),
                                       bus.Value("frequence"),      bus.Value("tracknumber")};
    for (const std::string& code : mask.Texts()) values.push_back(bus.Value(code));
    return values;
  }
  // Each value that differs, named, as "name: before -> now".
  static std::string ChangedValues(const TourMask& mask, const std::vector<std::string>& before,
                                   const std::vector<std::string>& now) {
    std::vector<std::string> names = {"status", "volume", "mastermute", "playlistcount", "frequence", "tracknumber"};
    names.insert(names.end(), mask.Texts().begin(), mask.Texts().end());
    std::string out;
    for (size_t i = 0; i < names.size() && i < before.size() && i < now.size(); ++i)
      if (before[i] != now[i]) out += (out.empty() ? "" : "; ") + names[i] + ": " + before[i] + " -> " + now[i];
    return out;
  }

  // The rectangles of the screen's labels and sliders: a change seen in a
  // part of one (a time's last digit, a knob) stands for the whole, whose
  // other parts move at another pace (the next digit, every ten seconds;
  // the knob onwards).
  std::vector<platform::Rect> LabelRects(const std::string& screen) {
    std::vector<platform::Rect> rects;
    for (const std::string& line : TourLines(folder, screen)) {
      if (!line.starts_with("L_") && !line.starts_with("S_")) continue;
      const std::vector<std::string> f = TourFields(line);
      // A list (no direction field) is no slider: its rows are what touches change.
      const bool slider = f.size() > 9 && (f[9] == "H" || f[9] == "V");
      // A scrolling label is masked whole already, and judged by its text.
      const bool scrolling = line[0] == 'L' && f.back().starts_with("scroll");
      if (f.size() > 4 && ((line[0] == 'L' && !scrolling) || slider))
        rects.push_back({std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), std::atoi(f[3].c_str()), std::atoi(f[4].c_str())});
    }
    return rects;
  }

  // Touches the item and looks, until something changed or `limit` ran
  // out, at the log, the screen shown and the frame.
  PressOutcome PressAndWatch(const std::string& screen, const TourItem& item, const TourMask& mask,
                             std::chrono::milliseconds limit) {
    PressOutcome out;
    const std::optional<platform::Surface> before = bus.Frame();
    const std::vector<std::string> values = Values(mask);
    log.Skip();
    bus.Tap(item.touchX, item.touchY);
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
      // The frame, the dearest to ask for, last.
      out.screen = bus.Screen();
      if (const std::vector<std::string> lines = log.NewActionLines(); !lines.empty())
        out.changed = "log: " + lines.front();
      else if (!out.screen.empty() && out.screen != screen)
        out.changed = "screen: " + out.screen;
      else if (const std::vector<std::string> now = Values(mask); now != values)
        out.changed = "values: " + ChangedValues(mask, values, now);
      else if (const auto frame = bus.Frame(); frame && before) {
        platform::Rect where;
        if (const int n = mask.Changed(*before, *frame, &where); n > 0) {
          out.changed = "frame: " + std::to_string(n) + " pixels in " + std::to_string(where.w) + "x" +
                        std::to_string(where.h) + " at " + std::to_string(where.x) + "," + std::to_string(where.y);
        }
        // A slider that moves by itself is masked; a touch on it is seen in its own place.
        else if (item.code.starts_with("S_") && TourMask::ChangedIn(*before, *frame, item.rect) > 0)
          out.changed = "frame: the slider";
      }
      if (!out.changed.empty() || p.Ended()) break;
    } while (std::chrono::steady_clock::now() < end);
    return out;
  }

  // Runs the simulated phone's control: what the phone itself does.
  void PhoneControl(const std::vector<std::string>& args) {
    std::vector<std::string> a = {std::string(DW_BINARY_DIR) + "/dwphone"};
    a.insert(a.end(), args.begin(), args.end());
    WaitExit(Spawn(a, p.Environment(), "", p.File("control.err")), std::chrono::seconds(20));
  }

  // Ends a call a touch started, so that the phone is free for the next.
  void HangUp() {
    TapItem("call_out.skin", "B_HANGUP");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (bus.Screen() == "call_out.skin" && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  // Unless the player's status reads `status` already, sends the player
  // command (a "play" while playing starts the entry again, which a pause
  // right after can miss) and waits (at most 3 s) until it does.
  void PlayerTo(const std::string& command, const std::string& status) {
    if (text::ToUpper(bus.Value("status")).starts_with(status)) return;
    bus.Command(command);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!text::ToUpper(bus.Value("status")).starts_with(status) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  // A player's play, pause and stop each act on another state: before one
  // is touched, the player is put in a state it changes. A keyboard's
  // editing keys act on typed text: before one is touched, a key is typed,
  // and the caret moved off the end for one that acts there.
  void Prepare(const std::string& screen, const TourItem& item) {
    if (item.command == "play") PlayerTo("stop", "STOP");
    if (item.command == "pause" || item.command == "stop") PlayerTo("play", "PLAY");
    const std::vector<TourItem> items = TourItems(folder, screen);
    const auto key = std::find_if(items.begin(), items.end(), [](const TourItem& i) { return i.code.starts_with("K_"); });
    if (key == items.end() || !item.code.starts_with("B_")) return;
    const std::string& c = item.command;
    if (c != "backspace" && c != "cleartext" && c != "left" && c != "right" && c != "space") return;
    bus.Tap(key->touchX, key->touchY);
    if (c == "right" || c == "space")
      for (const TourItem& left : items)
        if (left.command == "left") bus.Tap(left.touchX, left.touchY);
  }

  // Where a touch lands on row n (from 0) of the screen's list (its first
  // list line): rows are as high as the list's font and a margin. A phone
  // list's line ends in its font size, its font and its alignment.
  std::optional<std::pair<int, int>> RowPlace(const std::string& screen, int n) {
    for (const std::string& line : TourLines(folder, screen)) {
      const bool phoneList = line.starts_with("PB,");
      if (!line.starts_with("S_DL,") && !line.starts_with("S_PL,") && !phoneList) continue;
      const std::vector<std::string> f = TourFields(line);
      if (f.size() < 8) return std::nullopt;
      const int rowHeight = std::atoi(f[f.size() - (phoneList ? 3 : 2)].c_str()) + 8;
      return std::pair{std::atoi(f[1].c_str()) + std::atoi(f[3].c_str()) / 2,
                       std::atoi(f[2].c_str()) + n * rowHeight + rowHeight / 2};
    }
    return std::nullopt;
  }

  // Takes the steps of a set-up (see kSetUps) and shows the screen toured
  // again; "" or what failed.
  std::string TakeSteps(const std::string& screen, const TouchSetUp& setUp) {
    for (const std::string step : setUp.steps) {
      if (step.starts_with("!")) {
        bus.Command(step.substr(1));
        continue;
      }
      if (step.starts_with("type ")) {
        if (!bus.Type(step.substr(5))) return "the set-up step \"" + step + "\" cannot be taken";
        continue;
      }
      if (step == "@forecast") {
        NewForecast();
        continue;
      }
      if (step == "@longlist") {
        bus.Command("loadlist;" + p.File("tones.m3u"));
        continue;
      }
      if (step == "@still") continue;  // taken by the tour once the steps have settled
      std::string on = screen, what = step;
      if (const size_t space = step.find(".skin "); space != std::string::npos) {
        on = step.substr(0, space + 5);
        what = step.substr(space + 6);
      }
      if (bus.Screen() != on)
        if (std::string failed = Reach(on); !failed.empty()) return failed;
      bool done = false;
      if (what.starts_with("row ")) {
        if (const auto at = RowPlace(on, std::atoi(what.c_str() + 4))) done = bus.Tap(at->first, at->second);
      } else {
        done = TapItem(on, what);
      }
      if (!done) return "the set-up step \"" + step + "\" cannot be taken";
    }
    if (bus.Screen() != screen) return Reach(screen);
    return {};
  }

  // Waits (at most 1.5 s) until what the set-up started has ended: no new
  // log line, the same values and texts (a station's radio text comes a
  // while after it is tuned) and the same frame twice, kStillFrameGap
  // apart, so that the touch after it is not given its effects. Two frames
  // taken at once can fall between two steps of a list's slide.
  void Settle(const TourMask& mask) {
    std::optional<platform::Surface> last = bus.Frame();
    std::vector<std::string> values = Values(mask);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (last && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(kStillFrameGap);
      const bool quiet = log.NewActionLines().empty();
      std::vector<std::string> now = Values(mask);
      std::optional<platform::Surface> next = bus.Frame();
      if (!next) break;
      if (quiet && now == values && mask.Changed(*last, *next) == 0) break;
      last = std::move(next);
      values = std::move(now);
    }
  }

  // Touches every item of the screen; the failures, each naming the screen,
  // the item and its command.
  std::vector<std::string> Tour(const std::string& screen) {
    std::vector<std::string> failures;
    if (auto failed = Reach(screen); !failed.empty()) return {failed};
    const TourMask mask = LearnMask(screen);
    bool shown = true;
    for (const TourItem& item : TourOrder(TourItems(folder, screen))) {
      const Allowed* allowed = AllowedFor(screen, item.code);
      if (allowed && !allowed->touch) continue;
      if (!shown) {
        const auto reaching = std::chrono::steady_clock::now();
        const std::string failed = Reach(screen);
        if (verbose)
          std::printf("reach %s: %lld ms\n", screen.c_str(),
                      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - reaching).count()));
        if (!failed.empty()) {
          failures.push_back(failed + " (after " + item.code + ")");
          return failures;
        }
      }
      Prepare(screen, item);
      std::optional<TourMask> stillMask;
      if (const TouchSetUp* setUp = SetUpFor(screen, item.code)) {
        const auto settingUp = std::chrono::steady_clock::now();
        if (const std::string failed = TakeSteps(screen, *setUp); !failed.empty()) {
          failures.push_back(screen + " " + item.code + " \"" + item.command + "\": " + failed);
          shown = false;
          continue;
        }
        const bool still = std::find(setUp->steps.begin(), setUp->steps.end(), std::string_view("@still")) !=
                           setUp->steps.end();
        Settle(mask);
        // What the steps did may still be on its way (a paused film's seek
        // shows at the next refresh, within a second): what moves is learnt
        // again until a whole watch sees nothing new move, three at most.
        if (still) {
          bool moved = true;
          for (int pass = 0; moved && pass < 3; ++pass) {
            moved = false;
            stillMask = LearnMask(screen, &moved, true);
          }
        }
        if (verbose)
          std::printf("set up %s %s: %lld ms\n", screen.c_str(), item.code.c_str(),
                      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - settingUp).count()));
      }
      const auto started = std::chrono::steady_clock::now();
      PressOutcome out;
      if (allowed) {
        // Touched to see that it harms nothing; its change is not looked for.
        bus.Tap(item.touchX, item.touchY);
        out.screen = bus.Screen();
      } else {
        out = PressAndWatch(screen, item, stillMask ? *stillMask : mask, stillMask ? kStilledWatchLimit : kWatchLimit);
      }
      if (verbose)
        std::printf("%s %s \"%s\" -> %s [%s] %lld ms\n", screen.c_str(), item.code.c_str(), item.command.c_str(),
                    allowed ? "(allowed)" : out.changed.c_str(), out.screen.c_str(),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - started).count()));
      if (out.changed.empty() && !allowed)
        failures.push_back(screen + " " + item.code + " \"" + item.command + "\": nothing changed");
      if (p.Ended()) {
        failures.push_back(screen + " " + item.code + " \"" + item.command + "\": the program ended");
        return failures;
      }
      shown = out.screen == screen;
      if (out.screen == "call_out.skin" && screen != out.screen) HangUp();
    }
    return failures;
  }

  // More entries than a list of the skin shows at once.
  static constexpr int kMoreThanAPage = 14;
  // How long a touch may take to show its effect; only a touch that
  // changes nothing waits this long.
  static constexpr std::chrono::milliseconds kWatchLimit{2500};
  // The same after set-up steps that stopped what moves: the map or film
  // held still shows a touch at its own next redraw, which a crowded
  // machine puts off by seconds, and nothing else moves to be mistaken for it.
  static constexpr std::chrono::milliseconds kStilledWatchLimit{5000};
  // How long a screen is left alone to learn what moves by itself on it:
  // longer than what moves each second takes to move again; a frame is
  // taken every kStillFrameGap meanwhile.
  static constexpr std::chrono::milliseconds kStillWatch{1100};
  // The same on a screen with a list: longer than its chosen row takes to
  // show the next part of its text.
  static constexpr std::chrono::milliseconds kListStillWatch{2700};
  static constexpr std::chrono::milliseconds kStillFrameGap{100};

  // The mixer the volume buttons and the mute switches act on.
  AlsaTestDevice mixer;
  ProgramLauncher p;
  TourBus bus{p};
  // What the program writes, and the keys and addresses the simulated
  // browser is sent (its window's moves follow the screens shown).
  TourLogs log{{TourLogTail(p.DebugLogFile()), TourLogTail(p.File("browser.txt"), {"@keys", "argv"})}};
  std::optional<PluginFolder> plugins;
  std::string folder;
  int forecasts = 0;
  bool verbose = std::getenv("DW_TOUR_VERBOSE") != nullptr;
};

class SkinTourSystemTest : public ::testing::TestWithParam<Group> {};

TEST_P(SkinTourSystemTest, EveryButtonSwitchAndSliderChangesSomething) {
  SkinTour tour;
  const auto starting = std::chrono::steady_clock::now();
  ASSERT_TRUE(tour.Start()) << tour.p.LogText();
  if (tour.verbose)
    std::printf("start: %lld ms\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                std::chrono::steady_clock::now() - starting).count()));
  // DW_TOUR_ONLY=a.skin,b.skin tours those screens of the group alone (while
  // looking into one screen's touches).
  const char* only = std::getenv("DW_TOUR_ONLY");
  if (GetParam().playerStopped) tour.PlayerTo("stop", "STOP");
  for (const std::string& screen : GetParam().screens) {
    if (only && std::string(only).find(screen) == std::string::npos) continue;
    SCOPED_TRACE(screen);
    for (const std::string& failure : tour.Tour(screen)) ADD_FAILURE() << failure;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SkinTourSystemTest, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<Group>& info) { return std::string(info.param.name); });

// Every entry of the tables names an item its screen has, and no item is
// both allowed and set up.
TEST(SkinTourScreensTest, EveryAllowedOrSetUpItemIsOnItsScreen) {
  const auto has = [](const std::string& screen, const std::string& code) {
    for (const std::string& line : TourLines(ShippedSkinSource(), screen))
      if (line.starts_with(code + ",")) return true;
    return false;
  };
  for (const Allowed& a : kAllowed) EXPECT_TRUE(has(a.screen, a.item)) << a.screen << " " << a.item;
  for (const TouchSetUp& s : kSetUps) {
    EXPECT_TRUE(has(s.screen, s.item)) << s.screen << " " << s.item;
    EXPECT_EQ(AllowedFor(s.screen, s.item), nullptr) << s.screen << " " << s.item;
    for (const std::string step : s.steps) {
      const size_t space = step.find(".skin ");
      const std::string on = space == std::string::npos ? s.screen : step.substr(0, space + 5);
      const std::string what = space == std::string::npos ? step : step.substr(space + 6);
      if (what.starts_with("B_") || what.starts_with("K_")) {
        EXPECT_TRUE(has(on, what)) << s.screen << " " << step;
      }
    }
  }
}

// Every shipped screen file has its way in and its group, or a reason to be left out.
TEST(SkinTourScreensTest, EveryShippedScreenIsToured) {
  for (const auto& entry : fs::directory_iterator(ShippedSkinSource())) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with(".skin") || kNotToured.contains(file)) continue;
    EXPECT_NE(RouteTo(file), nullptr) << file << " has no way in";
    int groups = 0;
    for (const Group& g : kGroups) groups += static_cast<int>(std::count(g.screens.begin(), g.screens.end(), file));
    EXPECT_EQ(groups, 1) << file;
  }
}

// A button whose command is taken out of a copy of the skin fails the
// tour, which names it: on a still screen, and on screens that move by
// themselves, where what moves must not pass for the dead touch's effect.
struct DeadButton {
  const char* screen;
  const char* item;
  const char* why;
};
class SkinTourCheckTest : public ::testing::TestWithParam<DeadButton> {};

TEST_P(SkinTourCheckTest, AButtonWithoutItsCommandFailsNamingIt) {
  const DeadButton& dead = GetParam();
  SkinTour tour;
  const std::string copy = tour.p.File("edited/");
  fs::create_directories(copy);
  std::string edited;
  for (std::string line : ShippedSkinLines(dead.screen)) {
    if (line.starts_with(std::string(dead.item) + ",")) line = line.substr(0, line.find('"')) + "\"\"";
    edited += line + "\r\n";
  }
  std::ofstream(copy + dead.screen, std::ios::binary) << edited;
  ASSERT_TRUE(tour.Start(copy)) << tour.p.LogText();
  const std::vector<std::string> failures = tour.Tour(dead.screen);
  ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(failures);
  EXPECT_EQ(failures[0], std::string(dead.screen) + " " + dead.item + " \"\": nothing changed");
}

// The music player, whose time and seek bar move each second, is not among
// them yet: there a dead Previous-folder touch is still taken for a change
// in about one run of two.
const DeadButton kDeadButtons[] = {
    {"more.skin", "B_TV", "a screen where nothing moves"},
};
INSTANTIATE_TEST_SUITE_P(Screens, SkinTourCheckTest, ::testing::ValuesIn(kDeadButtons),
                         [](const ::testing::TestParamInfo<DeadButton>& info) {
                           return std::string(info.param.screen).substr(0, std::string(info.param.screen).find('.'));
                         });

}  // namespace skin_tour
}  // namespace dw::test
