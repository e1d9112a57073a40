#pragma once
// Lets a loop on a fake clock serve its sockets in real time until done: the
// fake clock stands still while outside programs take real time.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/loop/EventLoop.h"

namespace dw::test {

inline bool PumpInRealTime(platform::EventLoop& loop, const std::function<bool()>& done,
                           std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    loop.DoEvents();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace dw::test
