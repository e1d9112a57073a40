#pragma once
// The web words: "webback", "webforward", "webup", "webdown", "webhistory",
// "webfav", "webaddfav", "webhome", "webstop", "webzoom+", "webzoom-" and
// "webzoom0" type their keys into the outside web browser through the
// browser remote. "webup" and "webdown" scroll a line while the repeat flag
// is set (a held button, or a leading "!") and a page otherwise.
#include "command/WordTable.h"

namespace dw {

void RegisterWebWords(WordTable& ownWords);

}  // namespace dw
