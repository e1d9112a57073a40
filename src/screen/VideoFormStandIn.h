#pragma once
// What the screens and the list words reach of the video form until that
// form is built: its idle counter, which a key pressed on the video screen
// sets back to 0, the number of the movie shown, and the built-in player's
// calls. Each call starts empty and then does nothing; the video form takes
// the place of all of it.
#include <cstdint>
#include <functional>

namespace dw {

struct VideoFormStandIn {
  int16_t SC = 0;
  // Position of the current movie in videos.m3u, from 1.
  int16_t MovieNumber = 0;
  // Finds the outside video player's windows again.
  std::function<void()> SetHandles;
  // Loads movie MovieNumber of videos.m3u.
  std::function<void()> LoadMovie;
  // The built-in player (MovieModule) closing and playing the loaded movie.
  std::function<void()> closeMovie;
  std::function<void()> playMovie;
};

}  // namespace dw
