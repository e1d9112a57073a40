#include "command/CommandQueue.h"

namespace dw {

std::string CommandQueue::TakeFirst() {
  if (items_.empty()) return {};
  std::string first = std::move(items_.front());
  items_.pop_front();
  return first;
}

const std::string& CommandQueue::Item(std::size_t i) const {
  static const std::string kNone;
  return i < items_.size() ? items_[i] : kNone;
}

}  // namespace dw
