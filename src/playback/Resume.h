#pragma once
// The resume state: resume.ini in the cache folder remembers what was
// playing and a few switches across a stop of the player, a change of
// source, hibernation and a restart, one value per line, CR LF line ends:
//   1 play list index (-1 when the player was stopped)
//   2 position in ms, negative when the player was paused
//   3 audiorepeat, 4 audioshuffle ("True"/"False")
//   5 the skin folder
//   6 BaseVol
//   7 videoshuffle, 8 ScanOn, 9 RDSAF, 10 RDSTA ("True"/"False")
//   11 WasRadio: 0 music, 1 FM/AM radio, 2 XM, 3 Sirius
// Readers take a line's leading number, blanks ignored; a line that is no
// number reads as 0.

namespace dw {

// Writes resume.ini. keepPosition keeps lines 1 and 2 of the file there is
// (-1 and 0 for a line or file that is missing); otherwise fromAdapter
// takes them from the adapter's resume data, else from its state, the
// selected entry and the position.
void SaveResume(bool keepPosition, bool fromAdapter);

// Resumes what resume.ini remembers, when "resumemusic" asks for it and
// nothing else plays: the radio source of line 11 ("resumemusic" 2 or more),
// else the music: the entry, paused or playing, at its position, the volume
// held at 0 until the seek. Deletes resume.ini once the music is resumed
// (or line 1 says nothing played); a radio resume keeps it.
void CheckResume();

// Makes CheckResume the start-up's resume.
void InstallResume();

}  // namespace dw
