#pragma once
// The RDS decoder: blocks from the tuner device (three bytes each, as the
// kernel delivers them) put together into groups and decoded by libv4l2rds,
// and the two readings the radio takes from it: the record of the station's
// data and the decoder state (signal level and the share of bad blocks).
//
// What the library does and the screens see: a group holding any flagged
// block is dropped whole; the programme service name counts only after it
// came twice the same (about 1.5 s when groups 0A and 2A take turns); name
// and text bytes are passed on raw, as the station sent them.
#include <linux/videodev2.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/loop/Clock.h"

struct v4l2_rds;

namespace dw {

class RadioDevice;
struct RadioState;

// The station's data as last decoded.
struct RdsDecoderRecord {
  uint8_t ProgrammeType = 0;  // 0 to 31
  bool TP = false;
  bool TA = false;
  uint8_t AFCount = 0;           // at most 25
  std::array<uint32_t, 25> AF{};  // Hz; the first AFCount count
  uint16_t PI = 0;
  std::array<uint8_t, 8> PS{};   // programme service name, raw bytes
  std::array<uint8_t, 64> RT{};  // radio text, raw bytes
};

class RdsDecoder {
 public:
  using NowFn = std::function<platform::SteadyTime()>;
  // rbds: the North American tables ("userbds").
  RdsDecoder(bool rbds, NowFn now);
  ~RdsDecoder();
  RdsDecoder(const RdsDecoder&) = delete;
  RdsDecoder& operator=(const RdsDecoder&) = delete;

  void Add(std::span<const v4l2_rds_data> blocks);
  // 0 with the record filled once a programme identification was decoded;
  // 1 (the record untouched) before.
  int32_t EvalData(RdsDecoderRecord& record) const;
  // Bits 0 to 3: 15 - signal (0 to 65535) x 15 / 65535; bits 4 to 10:
  // 127 x the share of flagged blocks among the last 64, or 127 when no
  // block came for 2 s.
  uint32_t DecoderState(int32_t signal) const;
  // Stop: everything decoded is forgotten and blocks are ignored until
  // Start, which begins afresh (both around a change of frequency).
  void Stop();
  void Start();

  // Blocks looked at for the error share, and how many were flagged.
  static constexpr size_t kErrorWindow = 64;
  static constexpr auto kSilence = std::chrono::seconds(2);

 private:
  void Forget();

  v4l2_rds* handle_ = nullptr;
  NowFn now_;
  bool stopped_ = false;
  std::array<bool, kErrorWindow> flagged_{};
  size_t seen_ = 0;  // blocks in the window, at most kErrorWindow
  size_t next_ = 0;  // where the next block goes
  platform::SteadyTime lastBlock_;
};

// The radio's decoder (RadioState::Rds), made for the tuner device and fed
// by it; none before the first device is made.
void ConnectRdsDecoder(RadioState& radio, RadioDevice& device);
// The record and the state of the radio's decoder: 0 when read, non-zero
// when there is no decoder or (the record) nothing decoded yet.
int32_t RdsEvalData(RdsDecoderRecord& record);
int32_t RdsGetDecoderState(uint32_t& state);
// Around a change of frequency: the decoder and the blocks the device holds
// are dropped; Start begins again.
void RdsStop();
void RdsStart();

}  // namespace dw
