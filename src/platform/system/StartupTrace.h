#pragma once
// A step timer for the way from exec to the first frame. With
// DW_TRACE_START=1 in the environment every traced step is recorded on the
// monotonic clock and, when the first frame has been shown (Finish), printed
// to stderr in the order the steps began: its start since the process
// started, its duration and its thread's processor time in it (work apart
// from waiting), nested steps indented below their parent; then the
// processor time and page faults of the process so far. Without the
// variable a span costs one load of a flag.
//
//   { StartupTrace::Span span("LoadSettings"); LoadSettings(); }
//   ...
//   StartupTrace::Finish("first frame");
#include <string_view>

namespace dw::platform {

class StartupTrace {
 public:
  // Tracing asked for and not yet finished.
  static bool On();

  // A step from its construction to its destruction. Spans nest on the
  // thread that traces (the start-up's); a span on another thread, or after
  // Finish, records nothing.
  class Span {
   public:
    explicit Span(std::string_view name);
    ~Span();
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

   private:
    int index_ = -1;
  };

  // Records a moment without a duration ("bus listens").
  static void Mark(std::string_view what);
  // Records the end point, prints every step and stops tracing. Later calls
  // do nothing.
  static void Finish(std::string_view endPoint);

  // For tests: turns tracing on or off here, as the variable does at start,
  // and forgets what was recorded; output goes to the function given
  // (stderr when null).
  using Sink = void (*)(std::string_view line);
  static void ResetForTest(bool on, Sink sink);
};

}  // namespace dw::platform
