#include "platform/pictures/PictureMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace dw::platform {

void KeepFreedPictureMemory() {
  // Blocks below 64 MB come from the heap, whose freed memory is reused;
  // up to 128 MB of free memory at its top stays before it is given back
  // (about eighty full-screen layers, far fewer than a skin keeps loaded).
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  ReserveHugePageHeap();
}

void ReserveHugePageHeap() {
  // The heap grows by this much at once (address space only: no page is
  // touched until used) and stays grown, since its top is not trimmed
  // below M_TRIM_THRESHOLD. Below M_MMAP_THRESHOLD, so the block comes
  // from the heap itself.
  constexpr std::size_t kReserve = 48u << 20;
  constexpr std::uintptr_t kHugePage = 2u << 20;
  void* block = std::malloc(kReserve);
  if (!block) return;
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(block) + kReserve) & ~(kHugePage - 1);
  // Where the kernel has no huge pages (or keeps them off) this is refused,
  // and the heap stays as it was.
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(block);
}

void ShareMemoryPools() { mallopt(M_ARENA_MAX, 2); }

void GiveBackFreedMemory() { malloc_trim(0); }

}  // namespace dw::platform
