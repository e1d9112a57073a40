#pragma once
// Memory a buffer took for one large burst (a peer's oversized message, a
// long answer) goes back once the burst is over. A std::string keeps its
// room through clear() and erase(), and glibc keeps freed heap pages for
// later, so a peer could otherwise leave the program larger for as long as
// it runs.
#include <cstddef>
#include <string>

namespace dw::platform {

// Room up to this size is kept: small buffers are reused as they are.
inline constexpr std::size_t kKeptBufferRoom = std::size_t{1} << 20;

// Gives back the room of a buffer that has more than kKeptBufferRoom and
// holds at most a quarter of it; what it holds stays. True when room went.
bool ReleaseSpareRoom(std::string& buffer);

// Hands the pages freed inside the allocator back to the system, where
// glibc would keep them for later allocations. Costs a walk over the heap:
// call it after a large buffer went, not after each small one.
void GiveFreedMemoryBack();

}  // namespace dw::platform
