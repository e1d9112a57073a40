#pragma once
// Brings the desktop to the display: on every round of the loop it hands the
// display's input to the router, and on its frame timer it composes and
// presents a new frame whenever the desktop changed. A control that changes
// alone in its own rectangle, on top of everything there (a list
// scrolling), is handed to the display as a layer instead of being composed
// where the display can show one.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/forms/Compositor.h"
#include "platform/forms/Desktop.h"
#include "platform/display/Display.h"
#include "platform/pixels/DisplayLayer.h"
#include "platform/forms/InputRouter.h"
#include "platform/loop/Timer.h"

namespace dw::platform {

class Presenter {
 public:
  // Frames at most every frameMs milliseconds (at least 1).
  Presenter(Desktop& desktop, Display& display, InputRouter& input, int frameMs = 16);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Composes and presents now, changed or not; a layer the display showed
  // is composed into the frame again.
  void PresentNow();
  // Composes only the damaged area into the last frame and presents it, or
  // hands a control changed alone to the display as its layer; nothing when
  // nothing changed. The frame timer does this.
  void PresentChanges();
  // The last composed frame. Where the display shows a layer, its place
  // holds what was composed there before; PresentNow composes it all.
  const Surface& Frame() const { return frame_; }

 private:
  void OnTick();
  // The control whose layer may show at area (display pixels): the top-most
  // visible control there of the top-most visible form there, which hides
  // everything beneath, with the control's rectangle exactly area.
  Control* LayerControlAt(const Rect& area) const;
  // Hands that control's layer to the display; false when it has none now
  // or the display cannot take it.
  bool ShowAsLayer(const Rect& area);
  // The display shows the frame alone again, with the layer's place
  // composed and presented when `present`.
  void DropLayer(bool present);

  Desktop& desktop_;
  Display& display_;
  Timer timer_;
  EventLoop::SourceId source_ = 0;
  Surface frame_;
  // The damage being composed, kept so that its memory is reused.
  std::vector<Rect> damaged_;
  std::uint64_t shownRevision_ = 0;
  // The layer being handed over, kept so that its memory is reused.
  DisplayLayer taking_;
  // What the display shows as a layer: whose, where, and which picture.
  struct ShownLayer {
    const Control* control = nullptr;
    Rect place;
    const uint32_t* picture = nullptr;
    Rect pictureBounds;
  };
  std::optional<ShownLayer> layer_;
};

}  // namespace dw::platform
