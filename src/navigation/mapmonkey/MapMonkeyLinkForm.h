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
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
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
// The same, in place, for any text.
void CleanLinkText(std::string& text);

// Texts up to this size are looked over where they are kept.
inline constexpr size_t kShortLinkText = 16;

// Whether a word of 8 (or 4) bytes holds a 0 byte: exact, no false alarms.
inline bool LinkWordHasNul(uint64_t w) { return ((w - 0x0101010101010101ULL) & ~w & 0x8080808080808080ULL) != 0; }
inline bool LinkWordHasNul(uint32_t w) { return ((w - 0x01010101U) & ~w & 0x80808080U) != 0; }

template <class Word>
Word LoadLinkWord(const char* at) {
  Word w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

// Whether the n (at most kShortLinkText) bytes at p hold a 0 byte: a load
// or two, the second overlapping the first; under 4 bytes the first, middle
// and last are all of them.
inline bool ShortLinkTextHasNul(const char* p, size_t n) {
  if (n >= 8) return LinkWordHasNul(LoadLinkWord<uint64_t>(p)) || LinkWordHasNul(LoadLinkWord<uint64_t>(p + n - 8));
  if (n >= 4) return LinkWordHasNul(LoadLinkWord<uint32_t>(p)) || LinkWordHasNul(LoadLinkWord<uint32_t>(p + n - 4));
  return n > 0 && (p[0] == '\0' || p[n / 2] == '\0' || p[n - 1] == '\0');
}

// LinkText in place. The labels keep a text from the link on every refresh
// and a usual one is short and clean: it is looked over here, with no call;
// one that may have something to drop or cut goes the long way.
inline void KeepLinkText(std::string& text) {
  if (text.size() <= kShortLinkText && !ShortLinkTextHasNul(text.data(), text.size())) return;
  CleanLinkText(text);
}

class MapMonkeyLinkForm final : public MonkeyTalkEvents {
 public:
  static constexpr const char* Caption = "Interface for MonkeyTalk";

  MapMonkeyLinkForm();
  ~MapMonkeyLinkForm() override;
  MapMonkeyLinkForm(const MapMonkeyLinkForm&) = delete;
  MapMonkeyLinkForm& operator=(const MapMonkeyLinkForm&) = delete;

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
  void ConnectTick();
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
  // call fails. The labels ask on every refresh: built into the caller.
  [[gnu::always_inline]] std::string ETA() {
    std::string text = Link().ETA();
    KeepLinkText(text);
    return text;
  }
  [[gnu::always_inline]] std::string ETR() {
    std::string text = Link().ETR();
    KeepLinkText(text);
    return text;
  }
  int16_t SatelliteCount() { return Link().SatelliteCount(); }
  // A request of the kind the front end sends (kMonkeyRequestKind).
  std::string Request(const std::string& request) { return Request(request, kRequestKind); }
  [[gnu::always_inline]] std::string Request(const std::string& request, const std::string& kind) {
    std::string text = Link().Request(request, kind);
    KeepLinkText(text);
    return text;
  }
  // Places the program's window in `window` (detach false) or takes it out
  // (0, true).
  void SetParentWindow(uint64_t window, bool detach);

  void MapMonkeyClosed(int32_t exitCode) override;
  void ManeuverUpdate(int32_t distance, const std::string& type, const std::string& street) override;

  // The link object; none when the factory made none.
  std::unique_ptr<MonkeyTalk> MM;

 private:
  // The link object; throws MonkeyTalkError without one.
  MonkeyTalk& Link() {
    if (!MM) [[unlikely]]
      NoLinkObject();
    return *MM;
  }
  [[noreturn]] static void NoLinkObject();
  // kMonkeyRequestKind as a text, made once: the labels send a request on
  // every refresh.
  static const std::string kRequestKind;
  // The factory's link object; none without the program.
  std::unique_ptr<MonkeyTalk> MakeLinkObject();
  void StartLink(std::unique_ptr<MonkeyTalk> link);
  // The record in use after a fetch: the fresh one, else the last.
  MonkeyLocation& FetchLocation();
  std::string NextManeuverName();
  void CloseProgramWindow();
  void GiveBackGpsPort();

  std::unique_ptr<platform::Timer> TimerConnect;
  // Two records: a fetch builds the fresh one in place of the older and
  // only then turns to it, so the labels' fetch on every refresh moves no
  // text and a failed fetch leaves the last record in use.
  std::array<std::optional<MonkeyLocation>, 2> addresses_{MonkeyLocation{}, std::nullopt};
  size_t address_ = 0;
  bool loaded_ = false;
  bool unloading_ = false;
};

}  // namespace dw
