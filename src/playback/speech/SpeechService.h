#pragma once
// Speech for the whole program: the dispatcher's SpeakText (announcements
// that lower the music and polite texts spoken only while nothing plays),
// and the answer to "is anything still spoken" that the heartbeat's volume
// return and the shutdown's wait ask.
#include <string>

namespace dw {

// Announcing (duck): with "voice" on, the active source is lowered to
// "mapvol" percent (a negative "mapvol" keeps it) unless a return is
// already pending, the volume read becomes the return's target, and the
// text is spoken. Politely: spoken only with "voice" on while no radio,
// XM or Sirius is the source, the player does not play and no video plays.
void SpeakTextByVoice(const std::string& text, bool duck);

// Whether the voice has finished; a missing voice, or one that fails, has
// nothing to say, so the volume returns and the shutdown does not wait.
bool SpeechWaitUntilDone(int ms);
bool SpeechSpeaking();

// Installs SpeakTextByVoice as the dispatcher's SpeakText and the two
// answers as the heartbeat's and the shutdown's speech services.
void InstallSpeech();

}  // namespace dw
