#include "draw/frmDimmer.h"

namespace dw {

void frmDimmer::ErrorScr(const std::string& sTitle, const std::string& sSubject, const std::string& sMessage,
                         int16_t iTimeOut) {
  // The error overlay itself is not built yet; the call only reaches the watcher.
  if (OnErrorScr) OnErrorScr(ErrorScrCall{sTitle, sSubject, sMessage, iTimeOut});
}

// The dimmer window is not built yet: each member only reaches the watcher.
void frmDimmer::Move(int left, int top, int width, int height) {
  if (OnWindowCall)
    OnWindowCall("Move " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) + " " +
                 std::to_string(height));
}
void frmDimmer::SetOpacity(int alpha) {
  if (OnWindowCall) OnWindowCall("SetOpacity " + std::to_string(alpha));
}
void frmDimmer::SetClickThrough(bool on) {
  if (OnWindowCall) OnWindowCall(on ? "SetClickThrough 1" : "SetClickThrough 0");
}
void frmDimmer::SetTopMost() {
  if (OnWindowCall) OnWindowCall("SetTopMost");
}
void frmDimmer::Show() {
  if (OnWindowCall) OnWindowCall("Show");
}
void frmDimmer::Hide() {
  if (OnWindowCall) OnWindowCall("Hide");
}
// No error screen can be up until the error overlay is built, unless a
// watcher says so.
bool frmDimmer::ErrorShown() const { return ErrorShownWatch && ErrorShownWatch(); }

}  // namespace dw
