#pragma once
// The gesture window frmDraw as a real window over the main menu's area.
// A screen change covers the display with a still of it here (CopyCat),
// switches screens unseen beneath, and takes the still away with a
// transition (HideEx), which also hides any other of our windows with an
// effect. Gesture strokes will be traced on the same window: following and
// recognising them is not built yet, so Valid() stays false.
//
// The window is a borderless form of its own, made hidden on first use and
// placed over the main menu's window; Unload() (shutdown) drops it.
// InstallSnapshotServices puts one in the place of the program's frmDraw.
#include <cstdint>
#include <functional>
#include <memory>

#include "draw/frmDraw.h"
#include "platform/FormHandle.h"

namespace dw {

class frmFadeRect;
class frmSkin;
class WipeEffect;

namespace platform {
class Desktop;
class EventLoop;
class Form;
}  // namespace platform

class SnapshotOverlay : public frmDraw {
 public:
  SnapshotOverlay();
  ~SnapshotOverlay() override;
  SnapshotOverlay(const SnapshotOverlay&) = delete;
  SnapshotOverlay& operator=(const SnapshotOverlay&) = delete;

  // The overlay is on the screen (a still, or a gesture trail).
  bool Visible() const override;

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
  // Drops the window; the next use makes a new one.
  void Unload();

  // Chooses the effect for 10: 0 to 9. Seeded once when the overlay is
  // made; tests put their own in.
  std::function<int16_t()> RandomEffect;
  // The fade of the last effect 0; it unloads itself when done.
  std::shared_ptr<frmFadeRect> FadeWindow;

 private:
  void Form_Load(platform::Desktop& desktop);
  // Puts the window exactly over the main menu's window.
  static void PlaceOverMainMenu(platform::Form& overlay);
  // The still of the main menu's area that CopyCat shows.
  static void TakeStill(platform::Form& overlay, const frmSkin& menu);
  void Fade(platform::Desktop& desktop);
  void Wipe(platform::Desktop& desktop, platform::FormHandle tf, const WipeEffect& wipe, double TS);

  platform::Desktop* desktop_ = nullptr;
  platform::FormHandle handle_;
};

}  // namespace dw
