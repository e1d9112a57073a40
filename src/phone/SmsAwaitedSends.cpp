/*
 * Keeps the text messages awaiting an answer in a first-in, first-out queue in the phone state,
 * and finds the outbox record matching one of them. NoteAwaiting follows each change to the queue,
 * keeping SmsAwaitingResult in step with it.
 */
#include "phone/SmsAwaitedSends.h"

#include <utility>

#include "shell/App.h"

namespace dw {
namespace {

constexpr int16_t kAwaitedSmsNotSent = 3;

PhoneState& AwaitingPhone() { return app().phone; }

void NoteAwaiting() {
  PhoneState& phone = AwaitingPhone();
  phone.SmsAwaitingResult = !phone.SmsAwaitedSends.empty();
}

}  // namespace

void AwaitSmsAnswer(const SmsEntry& sent) {
  SmsEntry copy;
  copy.name = sent.name;
  copy.number = sent.number;
  copy.text = sent.text;
  AwaitingPhone().SmsAwaitedSends.push_back(std::move(copy));
  NoteAwaiting();
}

std::optional<SmsEntry> TakeOldestAwaitedSms() {
  std::deque<SmsEntry>& queue = AwaitingPhone().SmsAwaitedSends;
  if (queue.empty()) {
    NoteAwaiting();
    return std::nullopt;
  }
  SmsEntry oldest = std::move(queue.front());
  queue.pop_front();
  NoteAwaiting();
  return oldest;
}

int32_t FindAwaitedInOutbox(const SmsEntry& sent) {
  const std::vector<SmsEntry>& outbox = AwaitingPhone().SmsOutList;
  // The lowest match wins: with equal records at 1 and 4 the result is 1, and once that one is
  // removed the next search gives 3.
  for (size_t i = 0; i < outbox.size(); ++i) {
    const SmsEntry& record = outbox[i];
    if (record.name == sent.name && record.number == sent.number && record.text == sent.text)
      return static_cast<int32_t>(i);
  }
  return -1;
}

void EndAwaitedSmsSends() {
  PhoneState& phone = AwaitingPhone();
  // Tested before the clear, which would hide that sends were waiting.
  if (!phone.SmsAwaitedSends.empty()) phone.SmsSendState = kAwaitedSmsNotSent;
  phone.SmsAwaitedSends.clear();
  NoteAwaiting();
}

}  // namespace dw
