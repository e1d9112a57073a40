#pragma once
// The gesture window: it follows a finger drawn across a screen and decides
// whether the stroke is a gesture. Tracking and recognising strokes is not
// built yet, so the window is never shown and never holds a stroke.
namespace dw {

class frmDraw {
 public:
  virtual ~frmDraw() = default;
  // A gesture trail is being drawn. Never, until tracking exists.
  virtual bool Visible() const { return false; }
  // The stroke drawn is long enough to count as a gesture. Never, until
  // recognising strokes exists.
  virtual bool Valid() const { return false; }
};

}  // namespace dw
