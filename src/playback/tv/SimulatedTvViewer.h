#pragma once
// A TV viewer without a TV card: a window of our own of class "TV Window",
// found by the same "!TV Window" look-up as a real viewer program's, showing
// a test pattern (colour bars) with the name of the channel the player
// plays. `tvviewer=simulated` in dw.ini makes TV mode open it.
#include <memory>
#include <string>

#include "platform/forms/FormHandle.h"

namespace dw {

namespace platform {
class Runtime;
class Timer;
}  // namespace platform

class SimulatedTvViewer {
 public:
  static constexpr const char* kClassName = "TV Window";
  // The channel name is looked at this often.
  static constexpr int kLookMs = 250;

  // Opens the window hidden, at 0,0 and 320 x 240 until TV mode places it.
  explicit SimulatedTvViewer(platform::Runtime& runtime);
  ~SimulatedTvViewer();
  SimulatedTvViewer(const SimulatedTvViewer&) = delete;
  SimulatedTvViewer& operator=(const SimulatedTvViewer&) = delete;

  platform::FormHandle Window() const { return form_; }
  // The channel shown: the file name, without its extension, of the
  // player's selected entry; "" when the player has none.
  const std::string& Channel() const { return channel_; }
  // Keeps the window directly above the screen's while it shows (a real
  // viewer's window lies inside our display window, above every form);
  // an empty handle stops it.
  void StayAbove(platform::FormHandle screen);
  // While shown: looks at the player and draws the pattern again when the
  // channel or the window's size has changed; a new channel is logged as
  // "TV viewer (simulated): " & its name.
  void Update();

 private:
  void Draw();
  void KeepAboveScreen();

  platform::Runtime& runtime_;
  platform::FormHandle form_;
  platform::FormHandle above_;
  std::unique_ptr<platform::Timer> look_;
  std::string channel_;
  int drawnWidth_ = -1;
  int drawnHeight_ = -1;
};

// Opens the simulated viewer when `tvviewer` says "simulated" and none is
// open yet; answers it, or none.
std::shared_ptr<SimulatedTvViewer> OpenSimulatedTvViewer();

}  // namespace dw
