#pragma once
// How long a test waits for an event (a log line, a frame that shows
// something, a bus answer, a child's end) before it calls the event
// missing. A wait ends as soon as its event comes, so the limit costs a
// passing test nothing: it is generous, so that a busy machine (a parallel
// build, a crowded test run, a copy of the program the user runs) makes a
// test slower, never red. DW_TEST_PATIENCE (a number, 1 by default)
// multiplies every limit, for a sanitizer build or a slow machine. What a
// test times in the program itself (a timer's period, a hold of 5 s) is
// never scaled: only how long the test is willing to wait for it.
#include <chrono>
#include <cstdlib>

namespace dw::test {

inline double PatienceFactor() {
  static const double factor = [] {
    const char* text = std::getenv("DW_TEST_PATIENCE");
    const double f = text ? std::atof(text) : 1.0;
    return f >= 1.0 ? f : 1.0;
  }();
  return factor;
}

// limit, scaled by DW_TEST_PATIENCE.
inline std::chrono::milliseconds Patience(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(limit.count()) * PatienceFactor()));
}

}  // namespace dw::test
