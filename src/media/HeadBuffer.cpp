/*
 * Reads a file's head once and zero-fills it, so a result has exactly kHeadBufferSize bytes, even
 * for an empty file.
 */
#include "media/HeadBuffer.h"

#include "media/TagFile.h"

namespace dw {

std::optional<std::string> ReadHeadBuffer(const std::string& path) {
  TagFile file(path, TagFile::Mode::Read);
  if (!file.IsOpen()) return std::nullopt;
  std::string buffer = file.ReadAt(0, kHeadBufferSize);
  buffer.resize(kHeadBufferSize, '\0');
  return buffer;
}

}  // namespace dw
