/*
 * Wraps a libv4l2rds handle and turns the tuner's RDS blocks into a station record and a packed
 * signal and error figure. Blocks come in through the callback that ConnectRdsDecoder puts on the
 * device; Add notes each one for the error share and hands the usable ones to the library. The
 * free functions work on the decoder kept in the radio state and report 1 while there is none. A
 * change of frequency goes between RdsStop and RdsStart, so that data of two stations does not
 * mix.
 */
#include "radio/RdsDecoder.h"

#include <libv4l2rds.h>

#include <algorithm>
#include <memory>

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "radio/RadioState.h"
#include "radio/RadioTuner.h"
#include "radio/device/RadioDevice.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

// Block numbers beyond C' (4) are no block of a group.
constexpr uint8_t kLastBlockNumber = V4L2_RDS_BLOCK_C_ALT;

}  // namespace

// The first lastBlock_ comes from calling now_, so now_ must stay declared before it. Without a
// handle the object still counts blocks, but EvalData keeps answering 1.
RdsDecoder::RdsDecoder(bool rbds, NowFn now)
    : handle_(v4l2_rds_create(rbds)), now_(std::move(now)), lastBlock_(now_()) {
  if (!handle_) WriteDebugLog("ERROR: Radio: the RDS decoder could not be made");
}

RdsDecoder::~RdsDecoder() {
  if (handle_) v4l2_rds_destroy(handle_);
}

// The old flags may stay in the array, since seen_ = 0 keeps them from being counted. Setting
// lastBlock_ to now gives a new station two seconds before silence reads as 127.
void RdsDecoder::Forget() {
  if (handle_) v4l2_rds_reset(handle_, true);
  seen_ = 0;
  next_ = 0;
  lastBlock_ = now_();
}

void RdsDecoder::Stop() {
  Forget();
  stopped_ = true;
}

void RdsDecoder::Start() {
  Forget();
  stopped_ = false;
}

void RdsDecoder::Add(std::span<const v4l2_rds_data> blocks) {
  if (stopped_ || blocks.empty()) return;
  lastBlock_ = now_();
  for (const v4l2_rds_data& block : blocks) {
    const bool known = (block.block & V4L2_RDS_BLOCK_MSK) <= kLastBlockNumber;
    // An unknown block number counts as bad too, though it never reaches the library.
    flagged_[next_] = !known || (block.block & V4L2_RDS_BLOCK_ERROR);
    next_ = (next_ + 1) % kErrorWindow;
    seen_ = std::min(seen_ + 1, kErrorWindow);
    if (!known || !handle_) continue;
    // The library takes a pointer to a block it could change, and the span is read-only.
    v4l2_rds_data copy = block;
    v4l2_rds_add(handle_, &copy);
  }
}

int32_t RdsDecoder::EvalData(RdsDecoderRecord& record) const {
  if (!handle_ || !(handle_->valid_fields & V4L2_RDS_PI)) return 1;
  record.ProgrammeType = static_cast<uint8_t>(handle_->pty & 31);
  record.TP = handle_->tp;
  record.TA = handle_->ta;
  record.AFCount = std::min<uint8_t>(handle_->rds_af.size, MAX_AF_CNT);
  record.AF = {};
  std::copy_n(handle_->rds_af.af, record.AFCount, record.AF.begin());
  record.PI = handle_->pi;
  std::copy_n(handle_->ps, record.PS.size(), record.PS.begin());
  // The library keeps a closing NUL after the 8 name and 64 text bytes; the record's sizes leave
  // it out.
  std::copy_n(handle_->rt, record.RT.size(), record.RT.begin());
  return 0;
}

uint32_t RdsDecoder::DecoderState(int32_t signal) const {
  const int64_t clamped = std::clamp<int64_t>(signal, 0, 65535);
  // The scale runs backwards: 65535 gives 0, 32768 gives 8 and 0 gives 15.
  const uint32_t level = static_cast<uint32_t>(15 - clamped * 15 / 65535);
  uint32_t errors = 127;
  if (now_() - lastBlock_ < kSilence) {
    // Until the window is full the blocks fill it from the front, so the first seen_ entries are
    // the valid ones. With 16 of 64 flagged, 127 * 16 / 64 gives 31.
    const auto bad = static_cast<uint32_t>(std::count(flagged_.begin(), flagged_.begin() + seen_, true));
    errors = seen_ ? 127 * bad / static_cast<uint32_t>(seen_) : 0;
  }
  return level | errors << 4;
}

void ConnectRdsDecoder(RadioState& radio, RadioDevice& device) {
  if (!radio.Rds) {
    platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
    RdsDecoder::NowFn now = loop ? RdsDecoder::NowFn([loop] { return loop->Now(); })
                                 : RdsDecoder::NowFn([] { return std::chrono::steady_clock::now(); });
    radio.Rds = std::make_shared<RdsDecoder>(app().shell.userbds, std::move(now));
  }
  // The device's callback holds the decoder weakly: it does not keep it alive, and blocks that
  // come after its end are dropped.
  device.SetRdsCallback([decoder = std::weak_ptr<RdsDecoder>(radio.Rds)](std::span<const v4l2_rds_data> blocks) {
    if (const auto d = decoder.lock()) d->Add(blocks);
  });
}

int32_t RdsEvalData(RdsDecoderRecord& record) {
  const auto& decoder = app().radio.Rds;
  return decoder ? decoder->EvalData(record) : 1;
}

int32_t RdsGetDecoderState(uint32_t& state) {
  const auto& decoder = app().radio.Rds;
  if (!decoder) return 1;
  RadioDevice* tuner = OpenTuner();
  state = decoder->DecoderState(tuner ? tuner->Signal() : 0);
  return 0;
}

void RdsStop() {
  if (const auto& decoder = app().radio.Rds) decoder->Stop();
  if (RadioDevice* tuner = OpenTuner()) tuner->DropRdsBlocks();
}

// The reverse order of RdsStop: the device's leftover blocks go while the decoder still ignores
// input, so none of them can enter the new station's data.
void RdsStart() {
  if (RadioDevice* tuner = OpenTuner()) tuner->DropRdsBlocks();
  if (const auto& decoder = app().radio.Rds) decoder->Start();
}

}  // namespace dw
