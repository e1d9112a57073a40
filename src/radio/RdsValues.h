#pragma once
// The RDS values the screens show, read from the tuner's decoder: the
// station's name and text, programme type, traffic flags, programme code,
// alternative frequencies, signal level and share of bad blocks; the
// stereo report; and the station's logo.
#include <cstdint>
#include <string>

namespace dw {

struct RdsDecoderRecord;

// The card family with RDS (back end 2): the decoder state (signal, bad
// blocks), then the record. A reading that fails leaves its values as they
// were; a programme type of 32 or more, or more than 25 alternative
// frequencies, ends the record at that field.
void ReadRDSDecoder();
// Takes one record into the radio's values (what ReadRDSDecoder does with
// the decoder's record).
void TakeRdsRecord(const RdsDecoderRecord& record);
// Back end 2: RadioStereo from the tuner, when it answers.
void GetRadioState();
// The USB radio (back end 7): the decoder's name and text, trimmed; "" while
// nothing was decoded.
std::string GetRdsStationName();
std::string GetRdsText();

// Installs the readings into the heartbeat (the RDS poll with the
// alternative frequencies, the traffic announcements) and the screen refresh.
void InstallRds();

}  // namespace dw
