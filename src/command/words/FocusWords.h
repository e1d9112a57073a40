#pragma once
// The dispatcher's focus words: "ctrlleft", "ctrlright", "ctrlup",
// "ctrldown" and "ctrlexec" drive the focus ring of the screen that issued
// them. The default key table binds the arrow keys and Enter to them.
// "getfocus" brings the issuing screen's window to the front.
#include "command/WordTable.h"

namespace dw {

void RegisterFocusWords(WordTable& words);

}  // namespace dw
