#pragma once
// The simulated tuner's stations (radiosim.ini in the config folder): one
// station a line, fields separated by "|":
//   frequency | signal | stereo | PI | PS | RT | PTY | TP | TA | AF | bad blocks
//   | HD call sign | HD sub-channels
// frequency in the radio's units (FM in 10 kHz, AM in kHz), signal 0 to
// 100, stereo, TP and TA 0 or 1, PI hexadecimal, PTY 0 to 31, AF a list of
// FM frequencies separated by ";", bad blocks the share of RDS blocks sent
// flagged as errors (0 to 100), HD sub-channels "n:artist:title" separated
// by ";". Fields left off at the end are empty or 0. Lines beginning "#"
// are comments; "key=value" lines set receiver options. "traffic=PERIOD,LENGTH"
// scripts traffic announcements: every station with TP 1 announces during
// the first LENGTH seconds of every PERIOD seconds from the tuner's opening
// (decimals allowed; "traffic=60,20": 20 seconds of every minute).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct SimHDSubChannel {
  int32_t Number = 0;
  std::string Artist;
  std::string Title;
};

struct SimStation {
  int32_t Frequency = 0;  // radio units
  int32_t Signal = 0;     // 0 to 100
  bool Stereo = false;
  uint16_t PI = 0;
  std::string PS;  // at most 8 characters
  std::string RT;  // at most 64 characters
  int32_t PTY = 0;
  bool TP = false;
  bool TA = false;
  std::vector<int32_t> AF;  // radio units
  int32_t BadBlocks = 0;    // percent
  std::string HDCallSign;
  std::vector<SimHDSubChannel> HDSubChannels;
};

// The scripted announcements; none while Period or Length is 0.
struct SimTrafficSchedule {
  double Period = 0;  // seconds
  double Length = 0;  // seconds
  // On the air at this many seconds from the tuner's opening.
  bool OnAir(double seconds) const;
};

struct RadioSimTable {
  std::vector<SimStation> Stations;
  SimTrafficSchedule Traffic;
  // "key=value" lines, keys in lower case.
  std::map<std::string, std::string> Options;
};

// At most this many stations are kept; further lines are left out.
constexpr size_t kMaxSimStations = 200;
// A longer line is no station.
constexpr size_t kMaxSimLineBytes = 1024;

// Reads the text; lines that are no station are skipped and told in one
// "WARNING! " line of the debug log (name is the file named there).
RadioSimTable ParseRadioSim(std::string_view text, std::string_view name);
// The stations used when there is no radiosim.ini.
RadioSimTable BuiltInRadioSim();

}  // namespace dw
