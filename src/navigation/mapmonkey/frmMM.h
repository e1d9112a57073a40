#pragma once
// The hidden link form of the navigation program: it holds the link object
// (MM) while loaded, asks for the link until it is up (TimerConnect, 100 ms),
// keeps the last address, takes the program's events, and on unload hands
// the GPS receiver back to the front end's own poll.
//
// Every call to the link runs on its own: a failing one leaves what it would
// have set as it was and the procedure goes on. Texts from the link are cut
// at kMaxLinkText bytes and lose their NUL bytes, so a program answering
// garbage cannot flood a label or the GPS poll.
#include <cstdint>
#include <memory>
#include <string>

#include "navigation/mapmonkey/MonkeyTalk.h"

namespace dw::platform {
class Timer;
}

namespace dw {

inline constexpr const char* kMapMonkeyScreen = "destinator_gps.skin";
// The program's own window, as the alias opening its screen names it.
inline constexpr const char* kMapMonkeyWindow = "Map Monkey -";
inline constexpr size_t kMaxLinkText = 4096;

// A text from the link as the front end keeps it: NUL bytes dropped, cut at
// kMaxLinkText bytes on a character boundary.
std::string LinkText(std::string text);
// The same, in place.
void KeepLinkText(std::string& text);

class frmMM final : public MonkeyTalkEvents {
 public:
  static constexpr const char* Caption = "Interface for MonkeyTalk";

  frmMM();
  ~frmMM() override;
  frmMM(const frmMM&) = delete;
  frmMM& operator=(const frmMM&) = delete;

  // The link's start; nothing while already loaded.
  void Form_Load();
  // The link's start only when the program's link object is made: without
  // it nothing loads and MapMonkeyOn stays off, so the GPS poll keeps the
  // receiver. True when the link is loaded (also when it already was).
  bool Form_LoadWithProgram();
  // The link's end; runs once however many callers ask at the same time.
  void Form_Unload();
  bool Loaded() const { return loaded_; }
  bool Unloading() const { return unloading_; }
  void TimerConnect_Timer();
  bool TimerConnectOn() const;

  // The address: each fetches a fresh record, the last one kept when the
  // fetch fails. The text stays valid until the next fetch.
  const std::string& GetCity();
  const std::string& GetZip();
  const std::string& GetStreet();

  // Brings the maneuver picture's name up to date; true when it changed.
  bool ManeuverPicture(std::string& picture);
  // The distance to the next maneuver as text; its street when it is not
  // the present one, else "".
  std::string ManeuverDistance() const;
  std::string ManeuverStreet();

  // The link's values for the labels; each throws MonkeyTalkError when the
  // call fails.
  std::string ETA();
  std::string ETR();
  int16_t SatelliteCount();
  // A request of the kind the front end sends (kMonkeyRequestKind).
  std::string Request(const std::string& request);
  std::string Request(const std::string& request, const std::string& kind);
  // Places the program's window in `window` (detach false) or takes it out
  // (0, true).
  void SetParentWindow(uint64_t window, bool detach);

  void MapMonkeyClosed(int32_t exitCode) override;
  void ManeuverUpdate(int32_t distance, const std::string& type, const std::string& street) override;

  // The link object; none when the factory made none.
  std::unique_ptr<MonkeyTalk> MM;

 private:
  MonkeyTalk& Link();
  // The factory's link object; none without the program.
  std::unique_ptr<MonkeyTalk> MakeLinkObject();
  void StartLink(std::unique_ptr<MonkeyTalk> link);
  void FetchLocation();
  std::string NextManeuverName();
  void CloseProgramWindow();
  void GiveBackGpsPort();

  std::unique_ptr<platform::Timer> TimerConnect;
  MonkeyLocation address_;
  bool loaded_ = false;
  bool unloading_ = false;
};

}  // namespace dw
