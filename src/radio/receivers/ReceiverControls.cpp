/*
 * Holds one control per slot and turns the events they raise into work for the event loop. Create
 * and Put both go through Adopt, which wires the control to Enqueue; Enqueue stores the event and
 * has PostDelivery ask the loop for a round, and the loop then runs DeliverQueued. The queue lives
 * in a shared object apart from its holder, so a round still waiting when the holder goes finds no
 * owner and does nothing.
 */
#include "radio/receivers/ReceiverControls.h"

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "platform/system/ObjectFactory.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

// Rows stand in the order of the enum, because ReceiverSlotOf indexes the table and does not
// search it: SR is 2 and reads the third row.
constexpr ReceiverSlotInfo kReceiverSlotTable[kReceiverSlotCount] = {
    {ReceiverSlot::HD, "oHD", "HDRadioComm", "HD Radio"},
    {ReceiverSlot::XM, "oXM", "XMComm", "XM"},
    {ReceiverSlot::SR, "oSR", "SiriusComm", "Sirius"},
};

size_t ReceiverSlotIndex(ReceiverSlot slot) { return static_cast<size_t>(slot); }

}  // namespace

const ReceiverSlotInfo& ReceiverSlotOf(ReceiverSlot slot) { return kReceiverSlotTable[ReceiverSlotIndex(slot)]; }

struct ReceiverControls::Queue {
  std::deque<std::function<void()>> events;
  // A round of delivery is posted to the loop and not yet run.
  bool posted = false;
  // Events dropped since the queue last had room.
  size_t dropped = 0;
  // The holder, until it goes: a round posted earlier then does nothing.
  ReceiverControls* owner = nullptr;
};

ReceiverControls::ReceiverControls(platform::EventLoop* loop, const platform::ObjectFactory* factory)
    : loop_(loop), factory_(factory), queue_(std::make_shared<Queue>()) {
  queue_->owner = this;
}

ReceiverControls::~ReceiverControls() { queue_->owner = nullptr; }

void ReceiverControls::PostDelivery() {
  Queue& q = *queue_;
  // One round at a time: a hundred events raised in one call post a single round. Without a loop
  // the events stay queued until DeliverQueued is called directly.
  if (q.posted || !loop_) return;
  q.posted = true;
  loop_->Post([weak = std::weak_ptr<Queue>(queue_)] {
    const std::shared_ptr<Queue> q = weak.lock();
    if (q && q->owner) q->owner->DeliverQueued();
  });
}

ReceiverControl* ReceiverControls::Held(ReceiverSlot slot) const { return slots_[ReceiverSlotIndex(slot)].get(); }

ReceiverControl* ReceiverControls::Create(ReceiverSlot slot, std::string* why) {
  if (ReceiverControl* held = Held(slot)) return held;
  const ReceiverSlotInfo& info = ReceiverSlotOf(slot);
  std::unique_ptr<ReceiverControl> made;
  if (factory_) made = factory_->Create<ReceiverControl>(info.className);
  if (!made) {
    if (why) *why = "no " + std::string(info.kind) + " control registered";
    return nullptr;
  }
  Adopt(slot, std::move(made));
  return Held(slot);
}

void ReceiverControls::Put(ReceiverSlot slot, std::unique_ptr<ReceiverControl> control) {
  Adopt(slot, std::move(control));
}

void ReceiverControls::Adopt(ReceiverSlot slot, std::unique_ptr<ReceiverControl> control) {
  if (control) control->SetEventQueue([this](std::function<void()> event) { Enqueue(std::move(event)); });
  slots_[ReceiverSlotIndex(slot)] = std::move(control);
}

void ReceiverControls::Enqueue(std::function<void()> event) {
  Queue& q = *queue_;
  if (q.events.size() >= kMaxQueuedReceiverEvents) {
    // Only the step from 0 to 1 writes this warning; later drops are just counted, and
    // DeliverQueued logs the total and restarts at 0.
    if (q.dropped++ == 0)
      WriteDebugLog("WARNING! Receiver control: more than " + std::to_string(kMaxQueuedReceiverEvents) +
                    " events waiting; further events are dropped until the loop has handled them");
    return;
  }
  q.events.push_back(std::move(event));
  PostDelivery();
}

size_t ReceiverControls::Queued() const { return queue_->events.size(); }

void ReceiverControls::DeliverQueued() {
  // Keeps the queue alive while a handler might drop the holder.
  const std::shared_ptr<Queue> keep = queue_;
  Queue& q = *keep;
  // Cleared before the handlers run, so that an event they raise can post the next round.
  q.posted = false;
  if (q.dropped) {
    WriteDebugLog("WARNING! Receiver control: " + std::to_string(q.dropped) + " events were dropped");
    q.dropped = 0;
  }
  // The count is fixed here: with 3 waiting and the first raising 2 more, this round runs 3 and
  // leaves 2 to the next.
  size_t n = q.events.size();
  while (n-- > 0 && !q.events.empty()) {
    // Taken out before the call, because the handler may itself change the queue.
    std::function<void()> event = std::move(q.events.front());
    q.events.pop_front();
    event();
    if (!q.owner) return;  // the holder went while the event ran
  }
  // Raised while these ran: the next round.
  if (!q.events.empty()) PostDelivery();
}

ReceiverControls& Receivers() {
  std::shared_ptr<ReceiverControls>& held = app().radio.Receivers;
  if (!held) {
    platform::Runtime* runtime = app().runtime;
    held = std::make_shared<ReceiverControls>(runtime ? &runtime->Loop() : nullptr,
                                              runtime ? &runtime->Objects() : nullptr);
  }
  return *held;
}

}  // namespace dw
