#pragma once
// The main window's receiver controls, MainWindow.oHD, MainWindow.oXM and
// MainWindow.oSR: one slot each, filled by name through the object factory on
// the receiver's first power-on and kept until the program ends (a later
// power-on reuses it). The slots are a table: a further receiver is one
// more row.
//
// Every event a held control raises waits in one queue and is handled from
// the loop, after the call that caused it has returned. The queue holds at
// most kMaxQueuedReceiverEvents; what comes beyond is dropped and told once
// per overflow.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "radio/receivers/ReceiverControl.h"

namespace dw {

namespace platform {
class EventLoop;
class ObjectFactory;
}  // namespace platform

enum class ReceiverSlot : int { HD, XM, SR };
inline constexpr int kReceiverSlotCount = 3;

struct ReceiverSlotInfo {
  ReceiverSlot slot;
  std::string_view field;      // "oHD"
  std::string_view className;  // "HDRadioComm", what the factory makes
  std::string_view kind;       // "HD Radio", as messages name it
};
const ReceiverSlotInfo& ReceiverSlotOf(ReceiverSlot slot);

inline constexpr size_t kMaxQueuedReceiverEvents = 16384;

class ReceiverControls {
 public:
  ReceiverControls(platform::EventLoop* loop, const platform::ObjectFactory* factory);
  ~ReceiverControls();
  ReceiverControls(const ReceiverControls&) = delete;
  ReceiverControls& operator=(const ReceiverControls&) = delete;

  // The control in the slot; nullptr while the slot is empty or holds
  // another kind.
  ReceiverControl* Held(ReceiverSlot slot) const;
  template <class T>
  T* Get(ReceiverSlot slot) const {
    return dynamic_cast<T*>(Held(slot));
  }
  // The slot's control, made by its class name when the slot is empty.
  // nullptr, with why, when the factory makes no such control.
  ReceiverControl* Create(ReceiverSlot slot, std::string* why = nullptr);
  // Puts a control made elsewhere into the slot (tests, a real device's
  // control); the old one, if any, goes.
  void Put(ReceiverSlot slot, std::unique_ptr<ReceiverControl> control);

  // The events waiting for the loop.
  size_t Queued() const;
  // Handles what waits now (the loop does this by itself; events raised
  // meanwhile wait for the next round).
  void DeliverQueued();

 private:
  struct Queue;
  void Enqueue(std::function<void()> event);
  void PostDelivery();
  void Adopt(ReceiverSlot slot, std::unique_ptr<ReceiverControl> control);

  platform::EventLoop* loop_;
  const platform::ObjectFactory* factory_;
  std::unique_ptr<ReceiverControl> slots_[kReceiverSlotCount];
  std::shared_ptr<Queue> queue_;
};

// The program's holder (app().radio's), made on first use with the
// runtime's loop and factory.
ReceiverControls& Receivers();

}  // namespace dw
