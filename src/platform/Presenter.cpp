#include "platform/Presenter.h"

#include <algorithm>
#include <vector>

#include "platform/Blit.h"

namespace dw::platform {

Presenter::Presenter(Desktop& desktop, Display& display, InputRouter& input, int frameMs)
    : desktop_(desktop), display_(display), timer_(desktop.Loop(), std::max(frameMs, 1), true) {
  timer_.SetOnTimer([this] { OnTick(); });
  source_ = desktop_.Loop().AddSource([this, &input] { display_.PumpInput(input); });
}

Presenter::~Presenter() { desktop_.Loop().RemoveSource(source_); }

void Presenter::OnTick() { PresentChanges(); }

void Presenter::PresentNow() {
  shownRevision_ = desktop_.Revision();
  desktop_.TakeDamage();
  Compositor::Compose(desktop_, frame_);
  display_.Present(frame_);
}

void Presenter::PresentChanges() {
  if (desktop_.Revision() == shownRevision_) return;
  const bool sameSize = frame_.Width() == desktop_.Width() && frame_.Height() == desktop_.Height();
  const Rect damage = desktop_.Damaged();
  desktop_.TakeDamageRects(damaged_);
  const std::vector<Rect>& damaged = damaged_;
  if (!sameSize || damage == Rect{0, 0, desktop_.Width(), desktop_.Height()}) {
    PresentNow();
    return;
  }
  shownRevision_ = desktop_.Revision();
  // A small change (one button pressed) composes its own rectangles only,
  // straight into the frame, and only the rows they cover travel on.
  for (const Rect& r : damaged) Compositor::ComposeArea(desktop_, frame_, r);
  // One rectangle (a list scrolling) travels alone, not its whole rows.
  if (damaged.size() == 1) display_.PresentArea(frame_, damaged.front());
  else display_.PresentRows(frame_, damage.y, damage.Empty() ? damage.y : damage.Bottom());
}

}  // namespace dw::platform
