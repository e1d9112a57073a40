#pragma once
// The phone lists on the phone screens: which of the eleven lists a
// screen's phone list (PB) shows, the rows it shows, and the entry a row
// selects. Everything acts on the current screen and does nothing on a
// screen without a phone list.
#include <cstdint>

namespace dw {

// Shows list 0..10 in the current screen's phone list; a negative number
// shows the list the screen shows already. Selects the row last selected
// in that list (row 0 when the list got shorter). A list not loaded yet
// is shown empty and selects nothing.
void FillPhoneList(int16_t list);

// Show the next or previous list of the current screen's group (the three
// contact lists, the four call lists, the four message lists), round.
void NextPhoneList();
void PreviousPhoneList();

// Makes row `index` of the current screen's phone list the selection: the
// contact, call or message of that row goes into the detail values and
// the list remembers the row. A row beyond the list leaves the values it
// would have given as they were.
void SelectPhoneListEntry(int32_t& index);

// On a message's detail screen: up shows the newer neighbour of the
// message list last shown, else the older one; nothing at either end.
void StepSmsEntry(bool up);

// Installs the list fill for the screen changes and the message step for
// "prev" and "next" on the detail screens.
void InstallPhoneList();

}  // namespace dw
