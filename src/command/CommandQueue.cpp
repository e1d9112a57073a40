/*
 * Takes and reads waiting entries; an empty queue or a position past the end gives empty text, not
 * an error.
 */
#include "command/CommandQueue.h"

namespace dw {

CommandQueue::Entry CommandQueue::TakeFirstEntry() {
  if (items_.empty()) return {};
  // Moved out first, because pop_front destroys the entry.
  Entry first = std::move(items_.front());
  items_.pop_front();
  return first;
}

const std::string& CommandQueue::Item(std::size_t i) const {
  // Static, so the returned reference outlives the call.
  static const std::string kNone;
  return i < items_.size() ? items_[i].text : kNone;
}

}  // namespace dw
