#pragma once
// The radio's words of the dispatcher's word stage, and the hooks the radio
// puts into the shutdown and the screen heartbeat.
#include "command/WordTable.h"

namespace dw {

// "radioreset": when the radio is the active source, stop it and start it
// again; "pty": programme-type mode on or off.
void RegisterRadioWords(WordTable& words);
// The tuning words: "fineup", "finedown", "freq+", "freq-", "tuneup",
// "tunedown", "seekup", "seekdown", "mono", "radiomute".
void RegisterTuningWords(WordTable& words);
// "rtune;FREQUENCY": MHz with the locale's decimal separator, else the
// radio's own units; "hdsub;N": the HD Radio sub-channel N.
void RegisterTuningArgsWords(WordTable& verbs);
// "xmmute", "srmute" (toggle), "xmreload", "xmreset", "srreload",
// "srreset" (taken, no effect).
void RegisterSatelliteWords(WordTable& words);
// "xmmute;B", "srmute;B" (True, False or a number), "xmchan;N", "srchan;N"
// (the active satellite source tunes N).
void RegisterSatelliteArgsWords(WordTable& verbs);
// The favourites lists' words: "xmfav"/"srfav" (the next list, refresh),
// "xmminus1"/"srminus1" (the selected row's channel leaves the selected
// list), "xmdellist"/"srdellist" (the selected list deleted, refresh).
void RegisterFavouriteWords(WordTable& words);
// "xmfav;N", "srfav;N": list N (0 the whole line-up) selected, refresh.
void RegisterFavouriteArgsWords(WordTable& verbs);
// The preset words: "presetup", "presetdown", "scan", "presetmode",
// "local", "delpreset", "searchpresets".
void RegisterPresetWords(WordTable& words);
// "af" and "ta": alternative frequencies and traffic announcements on or
// off.
void RegisterRdsSwitchWords(WordTable& words);
// The radioSHARK's words: "radiorecord" (recording on or off), "radioband"
// (FM or AM), "radiovol+" and "radiovol-" (its volume dial by 2).
void RegisterSharkWords(WordTable& words);
// "fmpreset;NAME": a station kept in a file of its own, tuned or (repeat
// flag) saved.
void RegisterPresetArgsWords(WordTable& verbs);
// The shutdown's and hibernation's StopRadio, the heartbeat's HideRadioWindow,
// its RDS readings and its programme-type mode, the HD Radio receiver.
void InstallRadio();
// The tuning as the heartbeat, the player words and the lists reach it.
void InstallTuning();
// The presets and the station search as the dispatcher, the heartbeat, the
// player words, the list words and "loadlist" reach them.
void InstallPresets();

}  // namespace dw
