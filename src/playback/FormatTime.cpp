#include "playback/FormatTime.h"

#include <limits>

#include "shell/Text.h"

namespace dw {
namespace {

// The largest whole number not above a / b (b > 0).
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

}  // namespace

std::string FormatTime(int32_t seconds) {
  // The hour count is a 16-bit number: one that does not fit stays 0 and is
  // not shown, the minutes and seconds still are.
  int64_t hours = FloorDiv(seconds, 3600);
  if (hours > std::numeric_limits<int16_t>::max() || hours < std::numeric_limits<int16_t>::min()) hours = 0;
  const int64_t rest = static_cast<int64_t>(seconds) % 3600;  // the sign of seconds
  const int64_t minutes = FloorDiv(rest, 60);
  const int64_t secs = rest % 60;
  std::string out;
  if (hours > 0) out = text::AtLeastTwoDigits(hours) + ":";
  return out + text::AtLeastTwoDigits(minutes) + ":" + text::AtLeastTwoDigits(secs);
}

}  // namespace dw
