#pragma once
// The mixer table: the sound card's playback mixer as one table that every
// other part reads and writes by position (0 the master, 1 to
// MixerLineCount the sources, then treble and bass). The device is reached
// through a MixerBackend; the logic here is the same for every back end.
//
// Positions outside the table make an operation fail: nothing is read or
// written, and the caller goes on with its next step.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "playback/mixer/MixerBackend.h"

namespace dw {

// The device the mixer opens: the setting "mixerdevice", or "hw:" and the
// card number when that is empty.
std::string MixerDeviceName();

// True when that device opens. The first time in a run it does not, one
// "Mixer: " line says why (alsa-lib's own messages summed up).
bool MixerPresent();
// Opens the device and starts a table with the master entry only; false
// (and nothing opened) when it does not open.
bool OpenMixer();
// Closes the device; the table stays as it was.
void CloseMixer();

// Re-reads the whole table from the device. The first read writes a report
// of what it found to the debug log; every read rebuilds MixerVols and, once
// reported, lets loudness follow a changed master volume.
void ReadMixer();

// Writes the entry's Volume to the device (the master's role with the
// balance).
void ApplySourceVolume(int32_t position);
// Stores the volume (0 to 65535), writes it, then reads the table again.
void SetSourceVolume(int32_t position, int32_t volume);
// The stored Volume without a device read; none outside the table.
std::optional<int32_t> GetSourceVolume(int32_t position);
// The stored Volume; 0 outside the table.
int32_t ReadSourceVolume(int32_t position);
// True when the entry is muted; none outside the table.
std::optional<bool> GetSourceMute(int32_t position);
void SetSourceMute(int32_t position, bool mute);
// The first position from 1 on whose name equals name in any case; 0 when
// none. The tone entries have no name, so "" finds the treble entry.
int16_t FindSource(std::string_view name);

enum class MixerControlType { Volume, Mute, Treble, Bass, OnOff };
// The id of a line's control of that type; 0 when it has none.
int32_t GetLineControl(const MixerDeviceLine& line, MixerControlType type);

// The position playing the master's role: the absolute value of
// "mastervolmap".
int32_t MasterPosition();
// The last position of the table; -1 while there is none.
int32_t LastMixerPosition();
// The last position offered to others: MixerLineCount + 2 when the card has
// tone controls, else MixerLineCount (never beyond the table).
int32_t LastOfferedPosition();

// The wave line's volume as the device reports it now: low 16 bits the left
// channel, high 16 the right. Opens the device for this one read when the
// mixer is not open. None without a wave line.
std::optional<uint32_t> ReadWaveVolume();

}  // namespace dw
