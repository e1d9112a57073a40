#pragma once
// The gesture window GestureOverlay as a real window over the main menu's area.
// A screen change covers the display with a still of it here (CopyCat),
// switches screens unseen beneath, and takes the still away with a
// transition (HideEx), which also hides any other of our windows with an
// effect. Gesture strokes are traced on the same window: every 5 ms while
// TimerDraw runs, the tracker samples the pointer and, once a stroke moves
// away from where it began, raises the overlay with a still of the display
// and stamps the trail on it; the stroke's command runs when it ends.
//
// The window is a borderless form of its own, made hidden on first use and
// placed over the main menu's window; Unload() (shutdown, skin switch)
// drops it. InstallSnapshotServices puts one in the place of the program's
// GestureOverlay.
#include <cstdint>
#include <functional>
#include <memory>

#include "draw/GestureTracker.h"
#include "draw/TrailBrush.h"
#include "draw/GestureOverlay.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/forms/FormHandle.h"

namespace dw {

class FadeOutWindow;
class SkinForm;
class WipeEffect;

namespace platform {
class Desktop;
class EventLoop;
class Form;
class Timer;
}  // namespace platform

class SnapshotOverlay : public GestureOverlay, private GestureSurface {
 public:
  SnapshotOverlay();
  ~SnapshotOverlay() override;
  SnapshotOverlay(const SnapshotOverlay&) = delete;
  SnapshotOverlay& operator=(const SnapshotOverlay&) = delete;

  // The overlay is on the screen (a still, or a gesture trail).
  bool Visible() const override;
  // The stroke under way, or the last one, moved more than 60 pixels.
  bool Valid() const override { return tracker_.Valid(); }

  // Covers the main menu's area with a still of what it shows and raises
  // the overlay above everything (the dimmer, when on, stays above it).
  // Nothing is copied while the overlay already shows: its picture serves.
  // With the dimmer on, the still is the first visible screen's own picture
  // (neither darkened nor covered by a menu); with no screen visible, or
  // the dimmer off, it is the display as composed.
  void CopyCat();

  // Hides TF with an effect: below 0 or above 10 at once; 0 a fade of the
  // main menu's area over what lies beneath (TF hides at once); 1 to 9 a
  // wipe or slide lasting about distance x TS / speed seconds (TS of 0 or
  // below counts as 0.2); 10 any of 0 to 9. The program runs on meanwhile.
  // TF ends hidden, with its whole region and its top as they were.
  void HideEx(platform::Form& TF, int16_t Effect, double TS);

  // Takes the overlay (and any trail on it) off the screen.
  void Hide();

  // The window, made on first use; nullptr without a platform runtime.
  platform::Form* Window();
  // The window if it is made, without making it.
  platform::Form* LoadedWindow() const;
  // Drops the window and stops TimerDraw; the next use makes a new one.
  void Unload();

  // TimerDraw, the tracker's 5 ms timer: on makes the window when it is not
  // made yet. Off leaves a stroke under way where it is.
  void SetTimerDraw(bool on);
  bool TimerDrawOn() const;
  // A press: an on TimerDraw resting while nothing moved ticks again.
  void WakeTimerDraw();
  // One tick of the tracker: nothing while there are no gestures or the
  // program is minimised.
  void DrawTick();
  // The stroke the tracker follows (tests and benchmarks look at it).
  const GestureTracker& Tracker() const { return tracker_; }
  const TrailBrush& Brush() const { return brush_; }

  // Chooses the effect for 10: 0 to 9. Seeded once when the overlay is
  // made; tests put their own in.
  std::function<int16_t()> RandomEffect;
  // The fade of the last effect 0; it unloads itself when done.
  std::shared_ptr<FadeOutWindow> FadeWindow;

 private:
  // Makes the window over the main menu and its trail brush.
  void Form_Load(platform::Desktop& desktop);
  // Puts the window exactly over the main menu's window.
  static void PlaceOverMainMenu(platform::Form& overlay);
  // The still of the main menu's area that CopyCat shows.
  static void TakeStill(platform::Form& overlay, const SkinForm& menu);
  // Copies the area of the display, as composed, to the overlay's (0, 0).
  static void CopyDisplay(platform::Form& overlay, const platform::Rect& area, bool withLayered);
  void Fade(platform::Desktop& desktop);

  // What the tracker asks of the window.
  bool InNoGestureZone(StrokePoint point) override;
  void ShowOverlay() override;
  bool OverlayVisible() const override { return Visible(); }
  void HideOverlay() override { Hide(); }
  void Stamp(StrokePoint centre) override;
  void Recognize(std::span<const StrokePoint> points) override;

  void Wipe(platform::Desktop& desktop, platform::FormHandle tf, const WipeEffect& wipe, double TS);

  platform::Desktop* desktop_ = nullptr;
  platform::FormHandle handle_;
  // The window's picture as a drawing target for the stamps; made with it.
  std::unique_ptr<platform::DeviceContext> surfaceDc_;
  GestureTracker tracker_;
  TrailBrush brush_;
  // Kept for the overlay's life (only enabled and disabled): a gesture's
  // command may unload the window from inside the timer's own tick.
  std::unique_ptr<platform::Timer> TimerDraw;
  platform::EventLoop* timerLoop_ = nullptr;
  // TimerDraw is on but its timer sleeps: the pointer is up and no stroke is
  // under way, so ticks would change nothing. A press wakes it.
  bool resting_ = false;
};

}  // namespace dw
