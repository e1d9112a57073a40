#pragma once
// Placing, accepting, ignoring and ending calls through the phone program.
// The screens, the call log and the sound around a call are CallsScreens,
// CallsLog and CallsMixer; the words that reach these are CallsWords.
#include <string>

namespace dw {

// Chooses a number and dials it. word (any case): "bycommand" dials number;
// "manual" the number typed on the phone screen (or on the screen that
// opened the number chooser); "home", "work", "mobil", "fax", "other" that
// number of the selected contact; any other word the plain dial, which takes
// the typed number, the selected contact's only number or the selected
// call's number, and opens the chooser (choose_dial_number.skin) when there
// is more than one or none to choose from. While a call is announced or
// ringing it accepts the call instead; during a dial or a call it does
// nothing. Nothing is dialled while the link is down, nor "" or "+".
// With the chooser open for a text message's recipient the number goes to
// the message instead. A dial whose message the link cannot take (no
// connection) changes nothing: no dialling state, screen or log entry.
void DialNumber(const std::string& word, const std::string& number);

// Answers the call announced or ringing ("phoconoincallevent": the call is
// in progress at once, since the phone program will not say so).
void AcceptCall();

// Ends the call: hang-up sent, call screens left, tone stopped, idle, the
// mixer and the paused source back.
void HangUp();

// Stops the ringing here (the screens, the tone, the mixer, the source);
// the call itself goes on ringing on the phone, and nothing is sent.
void IgnoreCall();

}  // namespace dw
