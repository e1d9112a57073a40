#include "platform/pictures/PictureMemory.h"

#include <malloc.h>

namespace dw::platform {

void KeepFreedPictureMemory() {
  // Blocks below 64 MB come from the heap, whose freed memory is reused;
  // up to 128 MB of free memory at its top stays before it is given back
  // (about eighty full-screen layers, far fewer than a skin keeps loaded).
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

void ShareMemoryPools() { mallopt(M_ARENA_MAX, 2); }

void GiveBackFreedMemory() { malloc_trim(0); }

}  // namespace dw::platform
