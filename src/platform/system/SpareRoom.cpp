#include "platform/system/SpareRoom.h"

#include <malloc.h>

namespace dw::platform {

bool ReleaseSpareRoom(std::string& buffer) {
  if (buffer.capacity() <= kKeptBufferRoom || buffer.size() > buffer.capacity() / 4) return false;
  // A copy is made with room for what it holds only; shrink_to_fit is a
  // request the library may ignore.
  std::string(buffer).swap(buffer);
  return true;
}

void GiveFreedMemoryBack() { ::malloc_trim(0); }

}  // namespace dw::platform
