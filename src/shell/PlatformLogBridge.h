#pragma once
// Carries the platform layer's log lines into the debug log. The display
// opens before dw.ini is read, so lines from before the start-up has settled
// the log wait here (a bounded number) and are written once it has.
#include <cstddef>
#include <deque>
#include <string>

namespace dw {

class PlatformLogBridge {
 public:
  // Lines kept while the log is not ready; later ones are counted, not kept.
  static constexpr std::size_t kMaxWaiting = 64;

  // Installs this bridge as the platform layer's log sink (and removes it
  // again when destroyed).
  PlatformLogBridge();
  ~PlatformLogBridge();
  PlatformLogBridge(const PlatformLogBridge&) = delete;
  PlatformLogBridge& operator=(const PlatformLogBridge&) = delete;

  // The debug log is set up: waiting lines are written, later lines go
  // straight through.
  void LogReady();

 private:
  void Write(const std::string& text);

  bool ready_ = false;
  std::deque<std::string> waiting_;
  std::size_t dropped_ = 0;
};

}  // namespace dw
