#pragma once
// Brings the desktop to the display: on every round of the loop it hands the
// display's input to the router, and on its frame timer it composes and
// presents a new frame whenever the desktop changed.
#include <vector>

#include "platform/Compositor.h"
#include "platform/Desktop.h"
#include "platform/Display.h"
#include "platform/InputRouter.h"
#include "platform/Timer.h"

namespace dw::platform {

class Presenter {
 public:
  // Frames at most every frameMs milliseconds (at least 1).
  Presenter(Desktop& desktop, Display& display, InputRouter& input, int frameMs = 16);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Composes and presents now, changed or not.
  void PresentNow();
  // Composes only the damaged area into the last frame and presents it;
  // nothing when nothing changed. The frame timer does this.
  void PresentChanges();
  // The last composed frame.
  const Surface& Frame() const { return frame_; }

 private:
  void OnTick();

  Desktop& desktop_;
  Display& display_;
  Timer timer_;
  EventLoop::SourceId source_ = 0;
  Surface frame_;
  // The damage being composed, kept so that its memory is reused.
  std::vector<Rect> damaged_;
  std::uint64_t shownRevision_ = 0;
};

}  // namespace dw::platform
