#pragma once
// Traffic announcements: with "ta" on, an announcement of the station the
// tuner listens to in the background interrupts whatever source plays once
// it has lasted two seconds: the music is stopped and remembered, the "TA"
// audio preset's mixer part applied (the settings before kept in
// TA_TMP.pst) and the radio screen shown. When the announcement ends the
// radio screen is left, the tuner goes back to the background (powered and
// muted), the mixer is put back, the screen shown before the announcement
// comes back (unless the driver went to another one meanwhile), the music
// plays on from where it was and is the active source again.
// A phone call screen holds both the switch and the return.
namespace dw {

// One heartbeat tick.
void CheckTrafficAnnouncement();

}  // namespace dw
