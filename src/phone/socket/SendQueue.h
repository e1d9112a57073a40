#pragma once
// The bytes a socket has accepted and the system has not taken yet. The
// system takes a large queue a few hundred kilobytes at a time, so taken
// bytes are only skipped over, and cut off once they are the larger part.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/system/SpareRoom.h"

namespace dw {

class SendQueue {
 public:
  std::size_t size() const { return bytes_.size() - start_; }
  bool empty() const { return size() == 0; }
  const char* data() const { return bytes_.data() + start_; }
  void append(std::string_view more) { bytes_.append(more); }
  // The first n bytes went out.
  void consume(std::size_t n) {
    start_ += n;
    if (start_ >= bytes_.size()) {
      clear();
    } else if (start_ >= kCompactFrom && start_ * 2 >= bytes_.size()) {
      bytes_.erase(0, start_);
      start_ = 0;
      platform::ReleaseSpareRoom(bytes_);
    }
  }
  // Also gives back the memory of a large queue.
  void clear() {
    if (bytes_.capacity() > kCompactFrom) std::string().swap(bytes_);
    bytes_.clear();
    start_ = 0;
  }

 private:
  static constexpr std::size_t kCompactFrom = platform::kKeptBufferRoom;
  std::string bytes_;
  std::size_t start_ = 0;
};

}  // namespace dw
