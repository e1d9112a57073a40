#pragma once
// The radioSHARK back end (radio mode 6). The tuner's kernel driver makes it
// a Video4Linux2 radio device, so the back end drives the radio's tuner
// device (or the simulated one) through its dial positions, as the tuner's
// own program showed them: FM 87.9 to 107.9 MHz in 0.1 MHz positions (0 to
// 200), AM 530 to 1710 kHz in 10 kHz positions (0 to 118), a volume dial
// of 0 to 50 over the tuner's volume control. Its sound is recorded from the
// ALSA capture device "radioaudio" names into the data folder's
// "RadioRecordings/".
//
// Nothing is done before SharkStart or after SharkClose.
#include <cstdint>
#include <string>

namespace dw {

inline constexpr int16_t kSharkFmTop = 200;
inline constexpr int16_t kSharkAmTop = 118;
inline constexpr int16_t kSharkVolumeTop = 50;
// The recordings' folder under the data folder.
inline constexpr const char* kSharkRecordingsFolder = "RadioRecordings";

// A dial position and the tuner's frequency in Hz, both ways; a frequency
// off the dial gives the nearest end.
int64_t SharkDialHz(bool am, int16_t position);
int16_t SharkDialPosition(bool am, int64_t hz);
// The volume dial over a control's range, both ways.
int16_t SharkVolumePosition(int32_t minimum, int32_t maximum, int32_t value);
int32_t SharkVolumeValue(int32_t minimum, int32_t maximum, int16_t position);

void SharkStart();
void SharkClose();
// f in the radio's units (FM 10 kHz, AM kHz).
void SharkTune(double f);
void SharkTuneStep(int32_t up, int16_t step);
void SharkVolumeStep(int32_t up, int16_t step);
void SharkMute();
void SharkSeek();
void SharkBand();
// Starts or ends the recording.
void SharkRecord();
// One refresh of the band, RadioFreq and the skin texts.
void PollShark();

// What the tuner shows ("" when it is not there): "FM" or "AM"; the
// frequency as the dial reads it ("101.1" MHz, "1010" kHz); "Mute" when
// muted; "REC" while recording; "Instant Record" while recording; the
// volume dial's position.
std::string SharkBandText();
std::string SharkFrequencyText();
std::string SharkMuteState();
std::string SharkRecState();
std::string SharkRecordingStatus();
std::string SharkVolume();

// The back end's calls in the radio's hooks and the heartbeat's poll.
void InstallShark();

}  // namespace dw
