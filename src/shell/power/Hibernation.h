#pragma once
// Sleep and wake. PrepareForHibernate gets the program ready before the
// machine suspends or hibernates: "ONSUSPEND", and with `hibernateaware`
// the serial devices, tuners and player stopped, the resume state saved
// and, with `hormdrive`, the changing files saved to the save volume; then
// a wait of "sleepdelay" + 2 s. ResumeFromHibernate undoes it after waking:
// a wait of "resumedelay" + 2 s, the lists' surfaces, the sound card and
// the night gamma back, "ONRESUME", and with `hibernateaware` the devices
// and the player restarted, the saved files restored and playback resumed.
// Every wait is 100 ms sleeps with the events pumped, on the steady clock.
#include <cstdint>
#include <string>

namespace dw {

void PrepareForHibernate();
void ResumeFromHibernate();

// "sleepdelay" or "resumedelay" from the variables: whole seconds as a
// 16-bit number; missing, not a number or out of range reads 0.
int16_t SleepDelaySetting(const std::string& name);

// Makes the two the main window's power steps.
void InstallHibernation();

}  // namespace dw
