#include "platform/display/Presenter.h"

#include <algorithm>
#include <vector>

#include "platform/pixels/Blit.h"

namespace dw::platform {

Presenter::Presenter(Desktop& desktop, Display& display, InputRouter& input, int frameMs)
    : desktop_(desktop), display_(display), timer_(desktop.Loop(), std::max(frameMs, 1), true) {
  timer_.SetOnTimer([this] { OnTick(); });
  // The frame timer runs only while the desktop has changes to show; a
  // change wakes it on its old rhythm, so a change long after the last
  // frame shows at the next round of the loop and frames still come at
  // most every frameMs.
  desktop_.SetOnChange([this] {
    if (!timer_.Enabled()) timer_.Resume();
  });
  // A display without input of its own (headless) is not asked every round:
  // the loop then sleeps until a timer or a descriptor wants it.
  if (display_.HasInput()) source_ = desktop_.Loop().AddSource([this, &input] { display_.PumpInput(input); });
}

Presenter::~Presenter() {
  desktop_.SetOnChange(nullptr);
  if (source_) desktop_.Loop().RemoveSource(source_);
}

void Presenter::OnTick() {
  PresentChanges();
  if (desktop_.Revision() == shownRevision_) timer_.SetEnabled(false);
}

void Presenter::PresentNow() {
  if (layer_) DropLayer(false);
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
  if (!sameSize || damage == Rect{0, 0, desktop_.Width(), desktop_.Height()}) {
    PresentNow();
    return;
  }
  shownRevision_ = desktop_.Revision();
  // A control changed alone in its own rectangle (a list scrolling): the
  // display moves its layer and nothing is composed there. The damage's
  // rectangles never overlap, so the rest is composed beside it.
  for (auto it = damaged_.begin(); it != damaged_.end(); ++it) {
    if (!ShowAsLayer(*it)) continue;
    damaged_.erase(it);
    break;
  }
  if (damaged_.empty()) return;
  // Anything drawn over a layer's place, or a layer its control no longer
  // offers, puts the place back into the frame.
  if (layer_) {
    const Rect place = layer_->place;
    const auto over = [&](const Rect& r) { return !r.Intersect(place).Empty(); };
    if (std::any_of(damaged_.begin(), damaged_.end(), over)) {
      DropLayer(false);
      if (std::none_of(damaged_.begin(), damaged_.end(), [&](const Rect& r) { return r.Contains(place); }))
        damaged_.push_back(place);
    }
  }
  // A small change (one button pressed) composes its own rectangles only,
  // straight into the frame, and only the rows they cover travel on.
  Rect rows;
  for (const Rect& r : damaged_) {
    Compositor::ComposeArea(desktop_, frame_, r);
    rows = rows.Union(r);
  }
  // One rectangle travels alone, not its whole rows.
  if (damaged_.size() == 1) display_.PresentArea(frame_, damaged_.front());
  else display_.PresentRows(frame_, rows.y, rows.Bottom());
}

Control* Presenter::LayerControlAt(const Rect& area) const {
  const auto& order = desktop_.ZOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Form& form = **it;
    if (!form.Visible() || form.Bounds().Intersect(area).Empty()) continue;
    // The first form met must show every pixel there itself: nothing
    // above it (a menu, the dimmer) and nothing of it keyed, faded or cut.
    if (!Compositor::HidesBelow(form, area)) return nullptr;
    Control* top = form.TopControlOver(area.Offset(-form.Left(), -form.Top()));
    if (!top || top->Bounds().Offset(form.Left(), form.Top()) != area) return nullptr;
    return top;
  }
  return nullptr;
}

bool Presenter::ShowAsLayer(const Rect& area) {
  Control* control = LayerControlAt(area);
  if (!control) return false;
  taking_.changed.Clear();
  taking_.underChanged = false;
  if (!control->TakeLayer(taking_)) return false;
  taking_.place = area;
  const bool same = layer_ && layer_->control == control && layer_->place == area &&
                    layer_->picture == taking_.picture.Row(0) && layer_->pictureBounds == taking_.picture.Bounds();
  // Another control's layer, or one shown elsewhere, goes back into the
  // frame first: one layer shows.
  if (layer_ && (layer_->control != control || layer_->place != area)) DropLayer(true);
  // A layer new to the display, moved or of another picture goes whole.
  if (!same) taking_.changed.AddAll();
  if (!display_.ShowLayer(taking_)) {
    // The frame shows the place again; the next take goes whole.
    if (layer_) DropLayer(true);
    return false;
  }
  layer_ = ShownLayer{control, area, taking_.picture.Row(0), taking_.picture.Bounds()};
  return true;
}

void Presenter::DropLayer(bool present) {
  const Rect place = layer_->place;
  layer_.reset();
  display_.DropLayer();
  if (!present) return;
  Compositor::ComposeArea(desktop_, frame_, place);
  display_.PresentArea(frame_, place);
}

}  // namespace dw::platform
