#pragma once
// The playback subsystem's share of the program-wide state: the player
// adapter, the play list's paths and titles, the browser place remembered
// when a browser screen was left, and the active source with its fade-in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "playback/player/PlayerAdapter.h"
#include "playback/playlist/PlaylistHooks.h"
#include "playback/source/ScreenChangeHooks.h"
#include "playback/source/SourceHooks.h"
#include "playback/TransportHooks.h"
#include "playback/video/OnScreenCaption.h"
#include "playback/video/VideoBackdrop.h"
#include "platform/loop/Clock.h"

namespace dw {

class SoundPlayer;
class SimulatedTvViewer;

struct PlayerState {
  // None until the playback subsystem makes one.
  std::shared_ptr<PlayerAdapter> Player;
  // The play list's file paths and display titles, same indices; one empty
  // slot while nothing has been read.
  std::vector<std::string> PlaylistPaths{""};
  std::vector<std::string> PlaylistTitles{""};
  // The two arrays must be rebuilt before they are shown.
  bool PlaylistStale = false;
  // The name of the list the arrays were built from (a folder, an album, a
  // list, or "On-The-Fly Playlist"); kept in tagcache.ini.
  std::string PlaylistName;
  // The next rebuild reads the player's play list file and its "#EXTINF"
  // titles even when the player can list; one rebuild clears it.
  bool ForceFilePlaylist = false;
  // The player's play list file's modification time (nanoseconds since
  // 1970 UTC) when the screen refresh last rebuilt the arrays; 0 before.
  int64_t PlaylistFileTime = 0;
  PlaylistHooks Hooks;
  // The browser list's folder and position remembered when a browser screen
  // was left; "" when none.
  std::string BrowsePath;
  int32_t BrowseValue = 0;

  // The active source: 1 "HD Radio", 2 "Radio", 3 "XM Radio", 4 "Sirius
  // Radio", 5 "Audio", 6 "Video", 7 "DVD", 8 "TV"; 0 and "" until the
  // first update. Mirrored in the variable "activesourceid".
  int32_t activesourceid = 0;
  std::string ActiveSourceName;
  // The id "ONSOURCECHANGE" announced last.
  int32_t LastSource = 0;
  // The volume a fade-in raises the active source to, in the scale of the
  // device that carries it; 0 while no fade is pending.
  int32_t FadeTargetVolume = 0;
  SourceHooks Sources;
  // The video sources a screen change switches: an outside DVD program
  // plays, or video files, or a DVD, play through the outside video player.
  bool ExtDVDOn = false;
  bool MPCVideoOn = false;
  bool MPCDVDOn = false;
  // What leaving and entering a screen call of their neighbours.
  ScreenChangeHooks ScreenChange;
  // The folder step of the video source hands "up" or "down" on: that one
  // word steps the built-in video player, and clears it.
  bool VideoFolderStep = false;
  // The caption over the video: the zoom mode's name, or "Controls".
  OnScreenCaption frmOSD;
  // The black backdrop behind an outside DVD program.
  VideoBackdrop frmBack;

  // When "startffwd" or "startfrwd" last ran; the stop words measure a short
  // press from it. On the steady clock, so a press across midnight counts
  // what it lasted.
  platform::SteadyTime SeekStartTime{};
  // What the player words call of owners not built yet.
  TransportHooks Transport;
  // The second player that "playsound;" plays sounds on; made on first use.
  std::shared_ptr<SoundPlayer> Sounds;
  // The TV viewer of `tvviewer=simulated`; opened by the first TV entry.
  std::shared_ptr<SimulatedTvViewer> TvViewer;
};

}  // namespace dw
