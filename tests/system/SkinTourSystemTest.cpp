// A tour of the shipped skin on the real program, headless, with every
// simulated device on: each screen is reached through the button that leads
// to it, and every button, switch and slider on it is touched in turn, the
// screen shown again after each. A touch that changes nothing (the screen
// shown, a log line of the action or a key the browser gets, the player's
// status, the volume or its mute, the frame outside what moves by itself)
// fails, naming the screen, the item and its command. The program is asked
// over its bus, and a touch that changed something is judged at once: only
// a dead one waits out the limit.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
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
    // Nothing to act on in the state the tour finds.
    {"audio_player.skin", "B_PREV", "the first tone plays: no entry before it"},
    {"playlist.skin", "B_PGUP", "the three tones fill less than a page"},
    {"playlist.skin", "B_PGDN", "the three tones fill less than a page"},
    {"audio_browser.skin", "B_UP", "the browser opens at the top of the music folder: nothing above it"},
    {"video_browser.skin", "B_UP", "the browser opens at the top of the film folder: nothing above it"},
    {"skin_browser.skin", "B_PGUP", "one skin: one page"},
    {"skin_browser.skin", "B_PGDN", "one skin: one page"},
    {"pluginmgr.skin", "B_ENABLE", "the example plug-in is enabled already (Disable and the switch after it act)"},
    {"pluginmgr.skin", "B_PGUP", "one plug-in: one page"},
    {"pluginmgr.skin", "B_PGDN", "one plug-in: one page"},
    {"weather.skin", "B_HOMEWEATHER", "the offline sample gives the same forecast again, within the same minute"},
    {"weather.skin", "B_RELOAD", "the offline sample gives the same forecast again, within the same minute"},
    {"radio_player.skin", "B_SEEKDOWN", "the simulated tuner starts on the band's lowest station: none below it"},
    {"radio_player.skin", "B_PRESETDOWN", "steps within the stored presets: at the list's start none is left, and "
                                          "the tour does not fix where in the list the tuner starts"},
    {"radio_player.skin", "B_PRESETUP", "steps within the stored presets: at the list's end none is left, and "
                                        "the tour does not fix where in the list the tuner starts"},
    {"favorites.skin", "B_DELFAV", "no favourite is stored: nothing to delete"},
    {"favorites.skin", "B_PGUP", "no favourite is stored: nothing to page"},
    {"favorites.skin", "B_PGDN", "no favourite is stored: nothing to page"},
    {"list.skin", "B_PGUP", "the list opens at its first page"},
    {"xmfavlist.skin", "B_PGUP", "the list opens at its first page"},
    {"srfavlist.skin", "B_PGUP", "the list opens at its first page"},
    {"smsindetails.skin", "B_NEWER", "the newest message is shown: none newer"},
    {"video_player.skin", "B_PREV", "one film: none before it"},
    {"mappoint_route_list.skin", "B_MOVEUP", "no route is planned: no waypoint to move"},
    {"mappoint_route_list.skin", "B_MOVEDOWN", "no route is planned: no waypoint to move"},
    {"mappoint_map_browser.skin", "B_PGUP", "no map file in the maps folder: nothing to page"},
    {"mappoint_map_browser.skin", "B_PGDN", "no map file in the maps folder: nothing to page"},
    {"calls.skin", "B_ALL", "the screen opens on all calls"},
    {"rozed.skin", "B_ADD", "no number typed yet: nothing to add"},
    {"rozed.skin", "B_DIAL", "no number typed yet: nothing to dial"},
    {"smsnumber2.skin", "B_USE", "no number typed yet: nothing to use"},
    {"smsoutdetails.skin", "B_SAVE", "a new message without recipient or text: nothing to keep"},
    {"smsoutdetails.skin", "B_SPEAK", "a new message without text: nothing to read out"},
    {"smsoutdetails.skin", "B_SEND", "a new message without recipient or text: nothing to send"},
    {"choose_dial_number.skin", "B_WORK", "the contact chosen may have no work number: nothing to dial"},
    {"choose_dial_number.skin", "B_FAX", "the contact chosen may have no fax number: nothing to dial"},
    {"choose_dial_number.skin", "B_OTHER", "the contact chosen may have no other number: nothing to dial"},
    {"choose_dial_number.skin", "B_TYPED", "no number typed: nothing to dial"},
    // An effect the tour cannot see.
    {"settings.skin", "B_SAY", "speaks, and the tour's sound goes to no output"},
    {"smsindetails.skin", "B_SPEAK", "reads the message out, and the tour's sound goes to no output"},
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
};
// Shipped screen files the tour does not visit, and why.
const std::map<std::string, std::string> kNotToured = {
    {"loader.skin", "the picture shown while the program starts: no items"},
};

// The screens each case tours, each case its own program.
struct Group {
  const char* name;
  std::vector<std::string> screens;
};
const Group kGroups[] = {
    {"Music", {"menu.skin", "audio_player.skin", "playlist.skin", "audio_browser.skin", "video_player.skin",
               "video_browser.skin", "settings.skin", "skin_browser.skin"}},
    {"More", {"more.skin", "weather.skin", "wbrowser.skin", "pluginmgr.skin", "tv.skin", "osk.skin"}},
    {"Radio", {"sources.skin", "radio_player.skin", "radio_menu_function.skin", "numosk.skin", "xm.skin",
               "xmfavlist.skin", "sirius.skin", "srfavlist.skin"}},
    {"Navigation", {"navigation.skin", "favorites.skin", "mappoint_gps_location.skin", "list.skin",
                    "mappoint_gps.skin", "mappoint_menu_route.skin", "mappoint_menu_view.skin",
                    "mappoint_menu_pos.skin", "mappoint_route_list.skin", "mappoint_map_browser.skin"}},
    {"Phone", {"rozed.skin", "contacts.skin", "contactdetails.skin", "calls.skin", "sms.skin", "smsindetails.skin",
               "smsoutdetails.skin", "smsnumber.skin", "smsnumber2.skin", "call_out.skin", "call_in.skin",
               "choose_dial_number.skin", "choose_save_number.skin", "confirm.skin"}},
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
                "weatherbase=file://" + src + "/skins/default/weather-sample\r\n"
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
    fs::create_directories(p.File("films"));
    SilentRedClip(p.File("films/A Red Film.mp4"), 20);
    plugins.emplace(p.File("Plugins"), p.DataFolder() + "/Plugins/");
    plugins->Install("libhello.so", DW_HELLO_PLUGIN);
    ProgramLauncher::Options options;
    options.skin.clear();
    options.env = {"DW_PHONE_PORT=" + std::to_string(ClosedLoopbackPort()), "DWPHONE_LOG=" + p.File("phone.log"),
                   "FAKE_BROWSER_LOG=" + p.File("browser.txt"), "FAKE_BROWSER_DWSEND=" + std::string(DW_BINARY_DIR) + "/dwsend"};
    if (!p.Start(options)) return false;
    folder = p.File("skins/default/");
    return WaitShown("menu.skin") && PhoneLinkUp();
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
      if (*route->command && !WaitShown(screen)) bus.Command(route->command);
    }
    if (!WaitShown(screen)) {
      return screen + " not shown after " + (*route->from ? route->from + std::string(" ") + route->button
                                                          : std::string(route->command)) +
             " (the program shows " + bus.Screen() + ")";
    }
    return {};
  }

  // A screen shown over another (its picture smaller than the window).
  bool IsOverlay(const std::string& screen) {
    auto rest = platform::LoadPicture(folder + TourRestPicture(folder, screen), platform::PictureMode::Alpha);
    return rest.Ok() && (rest.picture.Width() < 800 || rest.picture.Height() < 480);
  }

  // What moves by itself on the screen shown: its clock labels, and what
  // changes between a few frames taken in a row.
  TourMask LearnMask(const std::string& screen) {
    TourMask mask;
    for (const std::string& line : TourLines(folder, screen))
      if (line.starts_with("L_")) {
        const auto f = TourFields(line);
        if (f.size() > 11 && (f[10] == "time" || f[10] == "date"))
          mask.Add({std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), std::atoi(f[3].c_str()), std::atoi(f[4].c_str())});
      }
    std::optional<platform::Surface> first = bus.Frame();
    for (int i = 0; first && i < kLearnFrames; ++i)
      if (auto next = bus.Frame()) mask.Learn(*first, *next);
    log.Skip();
    return mask;
  }

  // The values a program reads of the player's state, the volume and its mute.
  std::vector<std::string> Values() {
    return {bus.Value("status"), bus.Value("volume"), bus.Indicator("mastermute")};
  }

  // Touches the item and looks, until something changed or `limit` ran
  // out, at the log, the screen shown and the frame.
  PressOutcome PressAndWatch(const std::string& screen, const TourItem& item, const TourMask& mask,
                             std::chrono::milliseconds limit) {
    PressOutcome out;
    const std::optional<platform::Surface> before = bus.Frame();
    const std::vector<std::string> values = Values();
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
      else if (const std::vector<std::string> now = Values(); now != values)
        out.changed = "values: " + now[0] + " " + now[1] + " " + now[2];
      else if (const auto frame = bus.Frame(); frame && before)
        if (const int n = mask.Changed(*before, *frame); n > 0) out.changed = "frame: " + std::to_string(n) + " pixels";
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
      const auto started = std::chrono::steady_clock::now();
      PressOutcome out;
      if (allowed) {
        // Touched to see that it harms nothing; its change is not looked for.
        bus.Tap(item.touchX, item.touchY);
        out.screen = bus.Screen();
      } else {
        out = PressAndWatch(screen, item, mask, kWatchLimit);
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

  // How long a touch may take to show its effect; only a touch that
  // changes nothing waits this long.
  static constexpr std::chrono::milliseconds kWatchLimit{2500};
  // Frames compared to learn what moves by itself on a screen.
  static constexpr int kLearnFrames = 2;

  // The mixer the volume buttons and the mute switches act on.
  AlsaTestDevice mixer;
  ProgramLauncher p;
  TourBus bus{p};
  // What the program writes, and the keys and addresses the simulated
  // browser is sent (its window's moves follow the screens shown).
  TourLogs log{{TourLogTail(p.DebugLogFile()), TourLogTail(p.File("browser.txt"), {"@keys", "argv"})}};
  std::optional<PluginFolder> plugins;
  std::string folder;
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
  for (const std::string& screen : GetParam().screens) {
    SCOPED_TRACE(screen);
    for (const std::string& failure : tour.Tour(screen)) ADD_FAILURE() << failure;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SkinTourSystemTest, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<Group>& info) { return std::string(info.param.name); });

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
// tour, which names it.
TEST(SkinTourCheckTest, AButtonWithoutItsCommandFailsNamingIt) {
  SkinTour tour;
  const std::string copy = tour.p.File("edited/");
  fs::create_directories(copy);
  std::vector<std::string> lines = ShippedSkinLines("more.skin");
  std::string edited;
  for (std::string& line : lines) {
    if (line.starts_with("B_TV,")) line = line.substr(0, line.find('"')) + "\"\"";
    edited += line + "\r\n";
  }
  std::ofstream(copy + "more.skin", std::ios::binary) << edited;
  ASSERT_TRUE(tour.Start(copy)) << tour.p.LogText();
  const std::vector<std::string> failures = tour.Tour("more.skin");
  ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(failures);
  EXPECT_EQ(failures[0], "more.skin B_TV \"\": nothing changed");
}

}  // namespace skin_tour
}  // namespace dw::test
