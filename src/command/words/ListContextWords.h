#pragma once
// The list words as the list's state and the issuing screen read them,
// before the lists' own words run:
//   "back", "flashback"  at the top of the browser list (not inside an open
//                        playlist) go back to the browse places ("browse",
//                        "flashbrowse"); the media library's selection is
//                        emptied in every case;
//   "add1"               at the top level on a folder or category row adds it
//                        whole ("select+") and moves on to the next row, with
//                        a beep on the last one;
//   "select", "select+"  start the selected program on the launcher, carry
//                        out the keyboard's purpose on the favourites lists
//                        and on the country list of the map.
#include "command/WordTable.h"

namespace dw {

void RegisterListContextWords(WordTable& simpleWords);

}  // namespace dw
