#include "draw/LocaleCharset.h"

namespace dw {

// Setting the fonts' character set by locale is not built yet.
void ApplyLocaleCharset(frmSkin& /*screen*/) {}

}  // namespace dw
