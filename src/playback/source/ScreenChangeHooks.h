#pragma once
// What leaving and entering a screen call of their neighbours. The ones
// that exist start as the real functions (tests replace one to watch the
// calls); the owners not built yet start empty, and an empty one does
// nothing: the video backdrop, the map window and the Map Monkey link, the phone lists and the SMS
// outbox.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixels/Rect.h"
#include "shell/ScreenHandle.h"

namespace dw {

class SkinForm;
struct ProgramLine;

struct ScreenChangeHooks {
  // ---- Built: the resume, the player, the active source ----
  std::function<void(bool keepPosition, bool fromAdapter)> SaveResume;
  std::function<void()> StopTrack;
  std::function<void()> CheckResume;
  std::function<void(int32_t volume, bool includeResume)> SetActiveSourceVolume;
  std::function<void()> UpdateActiveSource;
  // The wave-out volume of device 0 (low 16 bits the first channel).
  std::function<std::optional<uint32_t>()> ReadWaveVolume;

  // ---- Built: programs and their windows ----
  // Logs "Shell: " & shown and starts the program, without a shell.
  std::function<void(const std::string& shown, const ProgramLine& line)> StartProgram;
  // 0 when no window answers to the name.
  std::function<uint64_t(const std::string& spec)> FindAppWindow;
  std::function<std::optional<platform::Rect>(uint64_t window)> WindowRect;
  std::function<void(const std::string& spec, int32_t x, int32_t y, int32_t w, int32_t h, uint64_t parent)>
      EmbedAppWindow;
  // Types keys (send-keys notation) into the outside program's window.
  std::function<void(const std::string& keys)> SendKeysToApp;
  // The outside video player opens the DVD.
  std::function<void()> SendDvdKey;
  // The pointer's show count raised until it is visible.
  std::function<void()> ShowMouseCursor;

  // Ends TV mode for the screen being left.
  std::function<void(SkinForm& screen)> TVExit;
  // Takes the caption over the video away.
  std::function<void()> UnloadOSD;
  // Builds and plays a new video list for the screen; answers the screen
  // that then stands in the screen's slot.
  std::function<ScreenHandle(ScreenHandle screen, bool append)> PlayVideos;

  // ---- Not built yet: empty ----
  // The DVD backdrop.
  std::function<void()> ShowBackdrop;
  std::function<void()> HideBackdrop;
  std::function<void()> UnloadBackdrop;
  // The map window over "mappoint_gps.skin", and the route's waypoint names
  // (the map keeps their places itself).
  std::function<void()> ShowMapWindow;
  std::function<void()> HideMapWindow;
  std::function<std::vector<std::string>()> RouteWaypoints;
  // The countries the map's address search offers, in table order.
  std::function<std::vector<std::string>()> MapCountries;
  // Loads the Map Monkey link's form.
  std::function<void()> LoadMapMonkey;
  // The same, only when the program is there to link to (its link object
  // is made); without it nothing changes.
  std::function<void()> LoadMapMonkeyWithProgram;
  // Fills the phone screen's list: 0-2 phone books, 3-6 call lists, 7-10
  // SMS lists.
  std::function<void(int16_t list)> FillPhoneList;
  std::function<void(const std::string& text)> StoreSmsInOutbox;

  // Every hook at its default.
  ScreenChangeHooks();
};

// Installs leaving and entering a screen as the dispatcher's
// BeforeScreenChange and AfterScreenChange, and the source flags as its
// MPCVideoOn and MPCDVDOn.
void InstallScreenChange();

}  // namespace dw
