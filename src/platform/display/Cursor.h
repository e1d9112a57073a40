#pragma once
// The mouse pointer as the program drives it: a show count (shown while it
// is 0 or more; each show request raises it by one, each hide lowers it) and
// the arrow's picture, normal or invisible. The display carries out the
// result; headless only the state is kept.
namespace dw::platform {

class Display;

class Cursor {
 public:
  explicit Cursor(Display& display) : display_(display) {}

  // One show (true) or hide (false) request; answers the new count.
  int ShowCursor(bool show);
  int ShowCount() const { return count_; }
  // The arrow's picture: invisible (the "null" cursor) or the normal one.
  void SetArrowInvisible(bool invisible);
  bool ArrowInvisible() const { return arrowInvisible_; }
  // What a user sees: the count allows it and the arrow has a picture.
  bool Visible() const { return count_ >= 0 && !arrowInvisible_; }

 private:
  void Apply();

  Display& display_;
  int count_ = 0;
  bool arrowInvisible_ = false;
};

}  // namespace dw::platform
