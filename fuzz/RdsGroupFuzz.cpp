// RDS blocks as the tuner delivers them (three bytes each: low byte, high
// byte, block number and error flags) through the radio's decoder, the
// input cut into the device's wakes at bytes it chooses
// (support/InputPieces.h); a wake's part of a block waits for the next, as
// the tuner device keeps it. After each wake the record is taken into the
// radio's values as the RDS poll takes it; an empty piece is a change of
// frequency (the decoder stops and starts again). The mark byte's lowest
// bit picks the North American tables.
#include <linux/videodev2.h>

#include <array>
#include <chrono>
#include <cstring>
#include <span>
#include <vector>

#include "FuzzApp.h"
#include "radio/RdsDecoder.h"
#include "radio/RdsValues.h"
#include "support/InputPieces.h"

namespace {

// A wake of the tuner device: the bytes left from the last one, then this
// piece; whole blocks go to the decoder, the rest waits.
void DeliverWake(dw::RdsDecoder& decoder, std::vector<uint8_t>& waiting, std::string_view piece) {
  waiting.insert(waiting.end(), piece.begin(), piece.end());
  const size_t count = waiting.size() / sizeof(v4l2_rds_data);
  std::vector<v4l2_rds_data> blocks(count);
  if (count) std::memcpy(blocks.data(), waiting.data(), count * sizeof(v4l2_rds_data));
  waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(count * sizeof(v4l2_rds_data)));
  decoder.Add(blocks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kRadioPart};
  fuzz.Begin();
  const std::string_view input = dw::fuzz::AsText(data, size);
  const bool rbds = !input.empty() && (static_cast<uint8_t>(input.front()) & 1);
  dw::platform::FakeClock& clock = fuzz.Clock();
  dw::RdsDecoder decoder(rbds, [&clock] { return clock.Now(); });
  std::vector<uint8_t> waiting;
  for (std::string_view piece : dw::test::InputPieces(input)) {
    if (piece.empty()) {
      decoder.Stop();
      waiting.clear();
      decoder.Start();
    }
    DeliverWake(decoder, waiting, piece);
    dw::RdsDecoderRecord record;
    if (decoder.EvalData(record) == 0) dw::TakeRdsRecord(record);
    (void)decoder.DecoderState(static_cast<int32_t>(piece.size() * 257 % 65536));
    clock.Advance(std::chrono::milliseconds(90));
  }
  fuzz.End();
  return 0;
}
