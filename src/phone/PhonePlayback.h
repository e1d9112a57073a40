#pragma once
// What the phone link asks of the player and the sound player: the ring and
// message tones, and whether something plays that a call must pause.
#include <string>

namespace dw {

// Plays a tone file (a setting's value: "ringtone", "smstone") on the
// program's sound player, in place of a tone still playing; "" stops the
// tone. A name that finds no file plays nothing and writes nothing: a
// ringing call asks for its tone every third second.
void PlayPhoneSound(const std::string& file);

// Whether something plays that a call pauses: the radio, video, a satellite
// receiver, the player ("PLAYING"), or what a call before found playing
// (PlayerWasPlaying). The answer is kept in PlayerWasPlaying.
bool IsPlayerPlaying();

}  // namespace dw
