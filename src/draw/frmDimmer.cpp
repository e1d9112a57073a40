#include "draw/frmDimmer.h"

namespace dw {

void frmDimmer::ErrorScr(const std::string& sTitle, const std::string& sSubject, const std::string& sMessage,
                         int16_t iTimeOut) {
  // The error overlay itself is not built yet; the call only reaches the watcher.
  if (OnErrorScr) OnErrorScr(ErrorScrCall{sTitle, sSubject, sMessage, iTimeOut});
}

}  // namespace dw
