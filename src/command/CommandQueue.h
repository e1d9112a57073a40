#pragma once
// The commands waiting for the dispatcher: wrapped texts exactly as Exec
// will receive them, first item next. Other subsystems append events and
// typed keys, or put a text in front so that it runs next.
#include <cstddef>
#include <deque>
#include <string>

namespace dw {

class CommandQueue {
 public:
  // Appends: runs after everything already waiting.
  void Add(std::string text) { items_.push_back(std::move(text)); }
  // Inserts before the first item (on an empty queue the same as Add).
  void AddFirst(std::string text) { items_.push_front(std::move(text)); }
  // Removes and answers the first item; "" on an empty queue.
  std::string TakeFirst();

  bool Empty() const { return items_.empty(); }
  std::size_t Count() const { return items_.size(); }
  // Item i, 0 the first; "" past the end.
  const std::string& Item(std::size_t i) const;
  void Clear() { items_.clear(); }

 private:
  std::deque<std::string> items_;
};

}  // namespace dw
