#pragma once
// The two call screens: call_in.skin while a call rings, call_out.skin
// while one is dialled or under way. They are shown and left only through
// nested commands given to the dispatcher from the current screen.
#include <string>

namespace dw {

// Gives one nested command ("-EXIT-", "-menu;call_out.skin-" ...) to the
// dispatcher from the current screen: run at once when the dispatcher is
// idle (a tick, a message), queued behind the word under way otherwise.
void IssueCallCommand(const std::string& command);

// Gives the current screen's own close ("-EXIT-", or a nested text that
// begins with one) to the dispatcher for that screen alone: queued behind a
// running command, it is left out when another screen is shown by its turn
// (a tap on Home, a chained "load;").
void IssueCloseOfCurrentScreen(const std::string& close = "-EXIT-");

// Sets the caller's picture (CoverArtPath) for every kind; "callout" leaves
// the number chooser and the ringing screen and shows call_out.skin unless
// it is shown, "callin" the same with the two call screens exchanged. Each
// test reads the current screen anew, so from a tick it sees what the
// command before it did; from a word, the screen of the moment of the call.
void ShowCallScreen(const std::string& kind);

// Leaves call_in.skin, then call_out.skin, whichever is current.
void CloseCallScreens();

}  // namespace dw
