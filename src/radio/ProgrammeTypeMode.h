#pragma once
// Programme-type mode: the radio screen's list shows the programme types
// instead of the presets, and a seek goes on from station to station until
// one announces the type selected there.
#include "command/WordTable.h"

namespace dw {

// The heartbeat calls it when RDSPTY changed since the screen last looked:
// only the card family with RDS and the HD Radio receiver (back ends 2 and
// 8) on radio_player.skin with its play list keep the mode; on, the list
// shows the type names with the type on air selected; off, the presets
// come back with the current one selected.
void RefreshRadioDisplay();
// The heartbeat calls it after each seek in programme-type mode: after a
// wait to the next whole second (ended early when a command tunes) it reads
// the station's type and stops on the selected one, at the band's end, or
// once a seek that wrapped passed the frequency the search started from;
// else it seeks on. Whenever the search ends the tuner is unmuted.
void RadioScanStep();
// "pty": programme-type mode on or off.
void RegisterProgrammeTypeWords(WordTable& words);
// The mode's services in the heartbeat.
void InstallProgrammeTypeMode();

}  // namespace dw
