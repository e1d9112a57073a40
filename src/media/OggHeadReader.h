#pragma once
// The Vorbis comments of an Ogg file, searched for in its first 5001 bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

class OggHeadReader {
 public:
  std::string Artist, Album, Title, Genre, Year, Track;

  // Clears the six texts and fills them from the file. Nothing is looked for
  // unless a "TITLE=" comment is there. A value running past the searched
  // bytes raises TagError; the texts filled before it stay.
  void Get_OGG_Header(const std::string& strFileName);

  // The text of buffer[first..top] (both included) as UTF-8, bounded to
  // those bytes: valid UTF-8 sequences decoded, other bytes as
  // Windows-1252. Empty when top is 0 or below first.
  static std::string UTF8ToUniStr(std::string_view buffer, int64_t first, int64_t top);
  // The character code of a one-, two- or three-byte UTF-8 sequence; 0 for
  // any other length.
  static uint32_t ToUTF16(std::string_view bytes);
};

}  // namespace dw
