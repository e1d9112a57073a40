#pragma once
// One refresh of a screen, as the heartbeat, showing a screen and the
// commands ask for it. Only the current screen does work: it polls the
// devices, and while it is shown it keeps an embedded program window in
// place, the player window hidden, the speed volume and the day/night look
// up to date, redraws sliders and indicators, follows the player's list file
// and the playing song (lists, tags, cover picture), and gives every label
// its text, passing label texts and changed lists on to its Flash movies.
//
// Every statement is a step of its own: a failing one is skipped and the
// next runs. The screen is reached through its handle; once a step has
// unloaded it (a skin switch does), the refresh ends there.
#include <string>

#include "shell/ScreenHandle.h"

namespace dw {

class SkinForm;

class ScreenRefresh {
 public:
  explicit ScreenRefresh(SkinForm& screen);
  void Run();

 private:
  bool Gone() const { return !handle_.Loaded(); }
  // The screen; raises ScreenGone once it is unloaded.
  SkinForm& Screen() const { return *handle_; }

  void PollDevices();
  bool IsShownCurrent() const;
  void PlaceAppWindow();
  void HidePlayer();
  void TellVoiceControl();
  void SpeedVolume();
  // False when the skin folder was switched: the screen is gone.
  bool DayAndNight();
  void SlidersAndIndicators();
  void WatchPlaylistFile();
  void FollowSong();
  void RadioPicture();
  void Labels();

  // Song-change parts (ScreenRefreshSong.cpp).
  void PlayPendingPosition();
  void SelectPlayingRow();
  void SelectPlayingFile(int32_t position);
  void ReadTrackTags(int32_t position);
  void FindCover(int32_t position);

  // One label: its text set when it changed, then handed to the movies.
  // False when the screen is gone afterwards (s with it).
  bool RefreshLabel(SkinForm& s, int n);
  // The code of a "byind;" tag for its indicator's state.
  std::string ChooseByIndicator(const std::string& tag) const;
  void PassToMovies(SkinForm& s, int n, const std::string& tag, const std::string& value);

  ScreenHandle handle_;
};

// The refresh of one screen (the screens' UpdateScreen hook).
void UpdateScreen(SkinForm& screen);
// Makes UpdateScreen the screens' refresh.
void InstallScreenRefresh();

}  // namespace dw
