#include "media/Id3v1Tag.h"

#include <algorithm>

#include "media/ByteReader.h"
#include "media/GenreNames.h"
#include "media/TagError.h"
#include "media/TagFile.h"
#include "media/TagText.h"
#include "platform/system/AtomicFile.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kClass = "cMP3ID3v1";
constexpr uint64_t kBlock = 128;
// The version 1 Lyrics3 scan gives up after this many characters.
constexpr uint64_t kLyrics1Limit = 20000;
constexpr std::string_view kBegin = "LYRICSBEGIN";

// The decimal value of the leading digits; none give 0.
uint64_t LeadingNumber(std::string_view s) {
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  return v;
}

// A Lyrics3 block that points before the file's start.
[[noreturn]] void ThrowReadError(const std::string& path) {
  throw TagError(kTagErrBadRecord, kClass, "Bad record number: the Lyrics3 block of " + path + " reaches before the file's start");
}

// UTF-8 text cut to at most width bytes without splitting a character, then
// padded with spaces.
std::string FixedField(const std::string& value, size_t width) {
  size_t end = 0;
  for (size_t i = 0; i < value.size();) {
    size_t next = i;
    if (!text::DecodeUtf8At(value, next)) next = i + 1;
    if (next > width) break;
    end = i = next;
  }
  std::string out = value.substr(0, end);
  out.resize(width, ' ');
  return out;
}

}  // namespace

std::string Id3v1Tag::GenreName(uint8_t genre) { return Id3v1GenreName(genre); }

void Id3v1Tag::SetMP3File(const std::string& path) {
  lyrics_.clear();
  mp3File_ = path;
  ReadID3v1Tag();
}

std::string Id3v1Tag::StripNul(std::string_view field) {
  std::string bytes;
  bytes.reserve(field.size());
  for (char c : field)
    if (c != '\0') bytes += c;
  return std::string(text::TrimSpaces(tagtext::SingleByte(bytes)));
}

void Id3v1Tag::ReadID3v1Tag() {
  hasTag_ = false;
  title_.clear(), artist_.clear(), album_.clear(), year_.clear(), comment_.clear();
  genre_ = 255;
  track_ = 0;

  TagFile file(mp3File_, TagFile::Mode::Read);
  if (!file.IsOpen()) throw OpenError(file.OpenErrno(), kClass);
  const uint64_t size = file.Size();
  if (size <= kBlock) return;
  const std::string block = file.ReadAt(size - kBlock, kBlock);
  if (block.size() != kBlock || block.compare(0, 3, "TAG") != 0) return;

  hasTag_ = true;
  const std::string_view b(block);
  title_ = StripNul(b.substr(3, 30));
  artist_ = StripNul(b.substr(33, 30));
  album_ = StripNul(b.substr(63, 30));
  year_ = StripNul(b.substr(93, 4));
  comment_ = StripNul(b.substr(97, 28));
  track_ = static_cast<uint8_t>(b[126]);
  genre_ = static_cast<uint8_t>(b[127]);

  if (size > 136) ReadLyrics3(file);
}

void Id3v1Tag::ReadLyrics3(const TagFile& file) {
  const uint64_t size = file.Size();
  const uint64_t end = size - 137;  // where the 9-byte end marker stands
  const std::string marker = file.ReadAt(end, 9);

  if (marker == "LYRICSEND") {
    // The text runs back from the marker to the nearest "LYRICSBEGIN", at
    // most 20,000 characters; reaching the file's start first is a read error.
    const uint64_t span = std::min(end, kLyrics1Limit);
    const std::string before = file.ReadAt(end - span, static_cast<size_t>(span));
    const size_t at = before.size() >= kBegin.size() ? before.rfind(kBegin) : std::string::npos;
    if (at == std::string::npos && span < kLyrics1Limit) ThrowReadError(file.Path());
    const size_t from = at == std::string::npos ? 0 : at;
    std::string_view text(before);
    text.remove_prefix(std::min(text.size(), from + kBegin.size()));
    lyrics_ = tagtext::SingleByte(text);
    return;
  }

  if (marker != "LYRICS200") return;
  if (end < 6) ThrowReadError(file.Path());
  const uint64_t blockSize = LeadingNumber(file.ReadAt(end - 6, 6));
  if (blockSize > end - 6) ThrowReadError(file.Path());  // the block would begin before the file
  const uint64_t start = end - 6 - blockSize;
  // The whole block is at most 999,999 bytes (six digits).
  const std::string blockBytes = file.ReadAt(start, static_cast<size_t>(blockSize));
  ByteReader block(blockBytes);
  if (block.Bytes(0, kBegin.size()) != kBegin) return;
  uint64_t p = kBegin.size();
  while (p < blockSize) {
    const std::string_view id = block.Bytes(p, 3);
    const uint64_t length = LeadingNumber(block.Bytes(p + 3, 5));
    p += 8;
    if (id == "LYR") {
      // Cut at the file's end; the data may not run past the bytes we hold.
      lyrics_ = tagtext::SingleByte(file.ReadAt(start + p, static_cast<size_t>(length)));
      return;
    }
    p += length;
  }
}

void Id3v1Tag::Update() { WriteTag(); }

void Id3v1Tag::WriteTag() {
  TagFile file(mp3File_, TagFile::Mode::ReadWriteCreate);  // locked until the new file is in place
  if (!file.IsOpen()) {
    mp3File_.clear();
    return;
  }
  if (file.Size() == 0) throw TagError(kTagErrNotMp3, kClass, mp3File_ + " is not a valid MP3 file.");
  if (file.Size() <= kBlock) return;
  std::string bytes = file.ReadAll();
  if (bytes.size() != file.Size()) return;  // the file could not be read whole: leave it alone

  const bool tagged = bytes.compare(bytes.size() - kBlock, 3, "TAG") == 0;
  std::string fields = FixedField(title_, 30) + FixedField(artist_, 30) + FixedField(album_, 30) +
                       FixedField(year_, 4) + FixedField(comment_, 28);
  fields += '\0';
  fields += static_cast<char>(track_);
  fields += static_cast<char>(genre_);
  if (tagged) bytes.replace(bytes.size() - 125, 125, fields);
  else bytes += "TAG" + fields;
  // Every other byte stays as it was; the new content replaces the file in
  // one rename, so no reader sees half a tag.
  platform::WriteFileAtomic(mp3File_, bytes);
}

}  // namespace dw
