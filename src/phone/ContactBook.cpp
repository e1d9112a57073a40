#include "phone/ContactBook.h"

#include <atomic>

namespace dw {

uint64_t ContactBook::NewStamp() {
  // Shared by every book of every App a process makes (tests make many,
  // some on threads of their own), so it is atomic; 0 is never handed out.
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace dw
