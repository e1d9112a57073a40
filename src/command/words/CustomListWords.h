#pragma once
// The ";" verbs that fill and keep the custom list (CL), the touch list a
// skin places for its own rows: "clclear;n" keeps the first n rows (none
// for 0 or no number), "cladd;value[;text]" adds an "LST" row, "cldel;n"
// removes row n (from 1), "clset;n;value[;text]" replaces row n without
// scrolling, "clsave;file" and "clload;file[;plain]" store and read the
// list. Each does nothing on a screen without a custom list, skips a row
// number that is no number or names no row, and answers None.
#include "command/WordTable.h"

namespace dw {

// Takes the place of the six verbs' stand-ins.
void RegisterCustomListArgsWords(WordTable& verbs);

}  // namespace dw
