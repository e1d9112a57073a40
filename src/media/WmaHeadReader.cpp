/*
 * Reads the title, artist, album, genre, year and track from the first bytes of a WMA file. The
 * buffer must begin with the header object's id; the content description, found by its id, gives
 * title and artist, and only with a title is the extended description's list of named values
 * walked. A length or count outside the buffer raises TagError, and texts filled before it stay.
 */
#include "media/WmaHeadReader.h"

#include "media/ByteReader.h"
#include "media/HeadBuffer.h"
#include "media/TagError.h"
#include "media/TagText.h"

namespace dw {
namespace {

constexpr std::string_view kWmaReaderClass = "clsWMAHeadReader";
// The size is spelled out because the id contains zero bytes, where a plain literal would be cut
// short.
constexpr std::string_view kHeaderObject{"\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16};
constexpr std::string_view kContentDescription{
    "\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16};
constexpr std::string_view kExtendedContentDescription{
    "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16};
// Length and count fields are read as signed 16-bit numbers; larger ones
// are refused.
constexpr uint32_t kFieldLimit = 32768;

[[noreturn]] void ThrowPastTheBuffer(const std::string& path) {
  throw TagError(kTagErrSubscript, kWmaReaderClass,
                 "Subscript out of range: a WMA header field of " + path + " lies past the first 5001 bytes");
}

// A 16-bit length or count field that is there and below the limit.
uint32_t Field(const ByteReader& head, size_t offset, const std::string& path) {
  auto v = head.U16LE(offset);
  if (!v) ThrowPastTheBuffer(path);
  // 32767 passes, 32768 is refused.
  if (*v >= kFieldLimit)
    throw TagError(kTagErrOverflow, kWmaReaderClass, "Overflow: a WMA length of " + std::to_string(*v) + " in " + path);
  return *v;
}

// length bytes of UTF-16LE text with its 2-byte terminator; below 2 there is
// no text. The locale's code page round trip is plain UTF-16LE here.
std::string Text(const ByteReader& head, size_t offset, uint32_t length) {
  // Without this test, length - 2 would wrap round to a huge unsigned number.
  if (length < 2) return {};
  return tagtext::Utf16(head.Bytes(offset, length - 2), false);
}

}  // namespace

void WmaHeadReader::Get_WMA_Header(const std::string& strFileName) {
  Artist.clear(), Title.clear(), Album.clear(), Genre.clear(), Year.clear(), Track.clear();
  const auto buffer = ReadHeadBuffer(strFileName);
  if (!buffer) return;
  const ByteReader head(*buffer);
  if (head.Bytes(0, 16) != kHeaderObject) return;

  const size_t c = head.Find(kContentDescription, 15);
  if (c != ByteReader::npos) {
    // The lengths follow the 16-byte id and an 8-byte object size, hence 24. Five 2-byte lengths
    // stand there, so the texts begin at 34.
    const uint32_t titleLength = Field(head, c + 24, strFileName);
    const uint32_t authorLength = Field(head, c + 26, strFileName);
    Title = Text(head, c + 34, titleLength);
    // The step uses the title's full length, terminator included: a four-letter title has length
    // 10, and the artist starts at c + 44.
    Artist = Text(head, c + 34 + titleLength, authorLength);
  }
  if (Title.empty()) return;

  const size_t x = head.Find(kExtendedContentDescription, 15);
  if (x == ByteReader::npos) return;
  const uint32_t count = Field(head, x + 24, strFileName);
  // The first entry follows the 2-byte count. Within an entry, "WM/Year" takes 16 bytes with its
  // terminator, so its type is at d + 18, its value length at d + 20 and its value at d + 22.
  size_t d = x + 26;
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t nameLength = Field(head, d, strFileName);
    const std::string name = Text(head, d + 2, nameLength);
    // Read without Field, since the limit for lengths does not apply to a type.
    const auto typeField = head.U16LE(d + 2 + nameLength);
    if (!typeField) ThrowPastTheBuffer(strFileName);
    const uint32_t type = *typeField & 0xFFu;  // the low byte tells
    const uint32_t valueLength = Field(head, d + 4 + nameLength, strFileName);
    const size_t value = d + 6 + nameLength;
    if (type == 0) {
      std::string* target = name == "WM/AlbumTitle" ? &Album
                            : name == "WM/Genre"    ? &Genre
                            : name == "WM/Year"     ? &Year
                            : name == "WM/TrackNumber" ? &Track
                                                       : nullptr;
      // When a name occurs twice, the later entry wins.
      if (target) *target = Text(head, value, valueLength);
    } else if (type == 3 && name == "WM/TrackNumber") {
      auto number = head.U32LE(value);
      if (!number) ThrowPastTheBuffer(strFileName);
      Track = std::to_string(*number);
    }
    // Runs for ignored entries too, keeping the walk aligned. d grows by at least 6 each time, so
    // a count larger than the real list ends in TagError at the buffer's end.
    d = value + valueLength;
  }
}

}  // namespace dw
