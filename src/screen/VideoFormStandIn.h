#pragma once
// What the screens, the labels and the list words reach of the video form
// until that form is built: its idle counter, which a key pressed on the
// video screen sets back to 0, the number of the movie shown, the built-in
// player's calls, and what the form reports of the video playing. Each call
// starts empty and then does nothing; until the video form takes the place
// of all of it no video plays and the reports stay empty.
#include <cstdint>
#include <functional>
#include <string>

namespace dw {

struct VideoFormStandIn {
  int16_t SC = 0;
  // The outside video player's window; 0 or less for none.
  int64_t MPH = 0;
  // The file the built-in player plays.
  std::string MovieFilename;
  // Length and elapsed time ("hh:mm:ss" or "mm:ss") and the state text.
  std::string TotalTime;
  std::string Position;
  std::string Status;
  // Position of the current movie in videos.m3u, from 1.
  int16_t MovieNumber = 0;
  // The video mode ("True" built-in, "False" the outside player) the screen
  // change remembers while video plays, restored when video is left.
  std::string Tag;
  // The outside video player's window is attached to the form.
  bool Attached = false;
  // Showing, hiding and unloading the form.
  std::function<void()> Show;
  std::function<void()> Hide;
  std::function<void()> Unload;
  // Resumes the outside video player at a position (a line of video.ini or
  // dvd.ini).
  std::function<void(const std::string& position)> ResumeMPC;
  // Finds the outside video player's windows again.
  std::function<void()> SetHandles;
  // Loads movie MovieNumber of videos.m3u.
  std::function<void()> LoadMovie;
  // The built-in player (MovieModule) closing and playing the loaded movie.
  std::function<void()> closeMovie;
  std::function<void()> playMovie;
  std::function<void()> pauseMovie;
  std::function<void()> stopMovie;
  // The built-in player's state text ("playing", "paused", ...), the
  // movie's length and position in seconds, a seek to a second, and the
  // position as the controls show it.
  std::function<std::string()> getStatus;
  std::function<double()> getLengthInSec;
  std::function<double()> getPositionInSec;
  std::function<void(double seconds)> setPositionTo;
  std::function<std::string()> getFormatPosition;
  // The picture's zoom: 0 (also "no zoom" on entering a screen) steps
  // to the next mode.
  std::function<void(int16_t mode)> ChangeZoom;
  // Seeks the movie to a percentage of its length.
  std::function<void(int32_t percent)> SeekMPC;
};

}  // namespace dw
