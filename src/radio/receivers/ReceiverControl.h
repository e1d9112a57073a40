#pragma once
// What every receiver control (HD Radio, XM, Sirius) shares: it is an object
// made by name, and it raises its events through the queue its holder gives
// it, so that they run later on the loop and never inside the call that
// caused them.
#include <functional>

#include "platform/system/ObjectFactory.h"

namespace dw {

class ReceiverControl : public platform::Object {
 public:
  using EventQueue = std::function<void(std::function<void()> event)>;

  // The holder hands the control its queue as it takes the control in.
  void SetEventQueue(EventQueue queue) { queue_ = std::move(queue); }

 protected:
  // An event for later; dropped while no holder took the control.
  void QueueEvent(std::function<void()> event) {
    if (queue_) queue_(std::move(event));
  }

 private:
  EventQueue queue_;
};

}  // namespace dw
