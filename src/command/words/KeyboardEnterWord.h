#pragma once
// "enter" finishes the on-screen keyboard's input: it reads text box 0 of
// its screen and does what OSKTarget asks, then leaves the keyboard through
// the exit path (a list searched on the keyboard's own screen stays: Done).
//   "tune", "addpreset", "editpreset", "xmadd1", "sradd1", "xmnewlist",
//   "srnewlist", "xmfavlist", "srfavlist"   tune the radio or a receiver,
//                    keep a preset, fill a favourites list (RadioPurposes.h);
//   "savelist", "renamefile", "deletefile"  the playlist or the browser's
//                    file (FilePurposes.h); "delete" a contact or an SMS;
//   "$name"          the variable name (lower-cased) holds the text;
//   "@name", "#name" the same, and the line name=text goes to dw.ini or the
//                    skin folder's skin.ini;
//   "!name;command"  the same, and the command is queued last;
//   "preset", "searchlist", "searchfiles", "weburl", "editcontact",
//   "editsms"        select a preset, search a list or the files, open an
//                    address, fill a contact field or the message text;
//   the map purposes (navigation/MapPurposes.h).
// A purpose not listed, "" and "apposk" only leave.
#include "command/WordTable.h"

namespace dw {

void RegisterKeyboardEnterWord(WordTable& ownWords);

}  // namespace dw
