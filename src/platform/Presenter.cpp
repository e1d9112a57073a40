#include "platform/Presenter.h"

#include <algorithm>

namespace dw::platform {

Presenter::Presenter(Desktop& desktop, Display& display, InputRouter& input, int frameMs)
    : desktop_(desktop), display_(display), timer_(desktop.Loop(), std::max(frameMs, 1), true) {
  timer_.SetOnTimer([this] { OnTick(); });
  source_ = desktop_.Loop().AddSource([this, &input] { display_.PumpInput(input); });
}

Presenter::~Presenter() { desktop_.Loop().RemoveSource(source_); }

void Presenter::OnTick() {
  if (desktop_.Revision() != shownRevision_) PresentNow();
}

void Presenter::PresentNow() {
  shownRevision_ = desktop_.Revision();
  Compositor::Compose(desktop_, frame_);
  display_.Present(frame_);
}

}  // namespace dw::platform
