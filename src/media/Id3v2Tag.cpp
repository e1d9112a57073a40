#include "media/Id3v2Tag.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "media/ByteReader.h"
#include "media/GenreNames.h"
#include "media/Id3v2FrameData.h"
#include "media/TagError.h"
#include "media/TagFile.h"
#include "media/TagText.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kID3v2Class = "cMP3ID3v2";
constexpr uint64_t kMinFile = 1000;
constexpr uint64_t kSearchBlock = 4096;
constexpr uint64_t kSearchStep = 4093;  // blocks overlap by three bytes
// A tag sits at the start, after a little padding at most: a file that shows
// neither a tag nor an MPEG frame in its first MiB is not searched further
// (a huge file of neither would hold the program for seconds).
constexpr uint64_t kSearchBytes = uint64_t{1} << 20;
// No frame is held in memory beyond this size.
constexpr int64_t kMaxFrame = 4194304;
// A tag unsynchronised as a whole is held in memory up to this size.
constexpr int64_t kMaxHeldTag = 64 << 20;
constexpr uint64_t kPaddingLook = 4096;

bool IsDecodedId(std::string_view id) {
  for (std::string_view d : {"TYER", "TIT2", "TPE1", "TALB", "TRCK", "TCON"})
    if (id == d) return true;
  return false;
}

// A header that can begin a tag: version 2 to 4 and four size bytes of
// seven bits each. "ID3" in audio data rarely passes this.
bool IsValidHeader(std::string_view h) {
  if (h.size() < 10 || h.substr(0, 3) != "ID3") return false;
  const auto version = static_cast<unsigned char>(h[3]);
  if (version < 2 || version > 4) return false;
  for (size_t i = 6; i < 10; ++i)
    if (static_cast<unsigned char>(h[i]) >= 0x80) return false;
  return true;
}

// Decimal digits with an optional sign and surrounding spaces, as a 32-bit
// number.
std::optional<int32_t> ToLong(std::string_view s) {
  s = text::TrimSpaces(s);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  int32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

Id3v2Tag::Id3v2Tag() { Reset(); }

std::string Id3v2Tag::FrameKey(std::string_view id, int32_t n) {
  return text::ToLower(id) + ":" + std::to_string(n);
}

std::string Id3v2Tag::GenreName(uint8_t genre) { return Id3v2GenreName(genre); }

void Id3v2Tag::SetMP3File(const std::string& path) {
  mp3File_ = path;
  ReadID3v2Tag();
}

void Id3v2Tag::Reset() {
  frameIds_.clear();
  frameTagCounts_.clear();
  frameTags_.clear();
  frameBytes_.clear();
  unreadable_.clear();
  commentAssigned_ = false;
  tagPosition_ = 0;
  version_ = 0;
  for (std::string* s : {&title_, &artist_, &album_, &year_, &comment_, &track_, &playCounter_, &encodedBy_,
                         &otherGenreName_, &linkTo_, &originalArtist_, &composer_, &copyRight_, &audioURL_,
                         &buyURL_, &artistURL_, &sncTag_, &recordedYear_})
    s->clear();
  genre_ = "255";
  lyrics_.assign(1, 0);
  iLyrics_.assign(1, 0);
}

void Id3v2Tag::ReadID3v2Tag() {
  Reset();
  TagFile file(mp3File_, TagFile::Mode::Read);
  if (!file.IsOpen()) throw OpenError(file.OpenErrno(), kID3v2Class);
  const int64_t start = FindTag(file);
  if (start < 0) return;
  tagPosition_ = static_cast<int32_t>(std::min<int64_t>(start + 4, INT32_MAX));
  const std::string header = file.ReadAt(static_cast<uint64_t>(start), 10);  // whole: FindTag checked it
  version_ = static_cast<uint8_t>(header[3]);
  const int32_t tagSize = SyncsafeToLong(std::string_view(header).substr(6, 4));
  if (version_ == 2) {
    // Three-letter frames with their own picture layout: a version 3 tag
    // written in front would hide every one of them. They are read, never
    // written over.
    NoteUnreadable("it is a version 2.2 tag, whose frames a version 2.3 tag cannot hold");
    ReadVersion2Frames(file, static_cast<uint64_t>(start), tagSize, static_cast<uint8_t>(header[5]));
    return;
  }
  if (version_ != 3 && version_ != 4) return;
  if (static_cast<uint64_t>(start) + 10 + static_cast<uint64_t>(tagSize) > file.Size())
    NoteUnreadable("its tag runs past the end of the file");
  ReadFrames(file, static_cast<uint64_t>(start), tagSize, static_cast<uint8_t>(header[5]));
  // Version 2.4 taggers write the year into TDRC alone; a TYER frame wins.
  if (TagsInFrame("TYER") == 0) year_ = recordedYear_;
}

int64_t Id3v2Tag::FindTag(const TagFile& file) {
  const uint64_t size = file.Size();
  if (size < kMinFile) return -1;
  // The last block stops before the file's last byte.
  const uint64_t limit = std::min(size - 1, kSearchBytes);
  for (uint64_t start = 0;; start += kSearchStep) {
    const bool last = start + kSearchBlock >= limit;
    const std::string block = file.ReadAt(start, static_cast<size_t>(last ? limit - start : kSearchBlock));
    for (size_t at = block.find("ID3"); at != std::string::npos; at = block.find("ID3", at + 1))
      if (IsValidHeader(file.ReadAt(start + at, 10))) return static_cast<int64_t>(start + at);
    if (block.find("\xFF\xFB") != std::string::npos || last) return -1;
  }
}

bool Id3v2Tag::StartsWithTag(const TagFile& file) { return IsValidHeader(file.ReadAt(0, 10)); }

namespace {

// The bytes after a tag's header: read from the file where they lie, or,
// for a version 3 tag unsynchronised as a whole, held resynchronised (the
// frame sizes count the bytes as they were before unsynchronisation).
class TagBody {
 public:
  TagBody(const TagFile& file, uint64_t at, uint64_t size) : file_(file), at_(at), end_(size) {}
  void Hold(std::string bytes) {
    held_ = std::move(bytes);
    end_ = held_->size();
  }
  uint64_t End() const { return end_; }
  // Up to count bytes at offset; a frame read from the file may run on past
  // the tag's end, held bytes end with the tag.
  std::string Read(uint64_t offset, size_t count) const {
    if (!held_) return file_.ReadAt(at_ + offset, count);
    return offset >= held_->size() ? std::string() : held_->substr(static_cast<size_t>(offset), count);
  }

 private:
  const TagFile& file_;
  uint64_t at_, end_;
  std::optional<std::string> held_;
};

bool IsFrameIdChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A frame ending at `next` is followed by another frame, by padding to the
// tag's end, or by the tag's end itself.
bool EndsWell(const TagBody& body, uint64_t next) {
  if (next == body.End()) return true;
  if (next > body.End()) return false;
  const std::string id = body.Read(next, 4);
  if (id.size() == 4 && std::all_of(id.begin(), id.end(), IsFrameIdChar)) return true;
  // Padding: zero bytes, of which the first few KiB are looked at.
  const std::string rest = body.Read(next, static_cast<size_t>(std::min<uint64_t>(body.End() - next, kPaddingLook)));
  return std::all_of(rest.begin(), rest.end(), [](char c) { return c == '\0'; });
}

// A version 3 extended header gives its size without its own four bytes, a
// version 4 one with them.
std::optional<uint64_t> ExtendedHeaderBytes(const TagBody& body, uint8_t version) {
  const std::string field = body.Read(0, 4);
  if (field.size() < 4) return std::nullopt;
  const uint64_t bytes = version == 3 ? uint64_t{static_cast<uint32_t>(Id3v2Tag::SwapLong(field))} + 4
                                      : static_cast<uint64_t>(Id3v2Tag::SyncsafeToLong(field));
  if (bytes < 6 || bytes > body.End()) return std::nullopt;
  return bytes;
}

// The size of the frame at `at`.
int64_t FrameSize(const TagBody& body, uint8_t version, uint64_t at, std::string_view sizeBytes) {
  const int64_t plain = Id3v2Tag::SwapLong(sizeBytes);
  if (version == 3) return plain;
  // Some taggers write version 4 sizes as plain numbers: such a size is
  // taken when only it leads to the next frame, padding or the tag's end.
  const int64_t syncsafe = Id3v2Tag::SyncsafeToLong(sizeBytes);
  if (plain == syncsafe || plain < 0) return syncsafe;
  const bool syncsafeValid = std::none_of(sizeBytes.begin(), sizeBytes.end(), [](char c) { return c & 0x80; });
  if (syncsafeValid && EndsWell(body, at + 10 + static_cast<uint64_t>(syncsafe))) return syncsafe;
  if (EndsWell(body, at + 10 + static_cast<uint64_t>(plain))) return plain;
  return syncsafe;
}

}  // namespace

void Id3v2Tag::ReadFrames(const TagFile& file, uint64_t tagStart, int64_t tagSize, uint8_t tagFlags) {
  TagBody body(file, tagStart + 10, static_cast<uint64_t>(tagSize));
  if (version_ == 3 && (tagFlags & 0x80)) {
    if (tagSize > kMaxHeldTag) {
      NoteUnreadable("its unsynchronised tag is too large to read");
      return;
    }
    body.Hold(id3v2::Resynchronise(file.ReadAt(tagStart + 10, static_cast<size_t>(tagSize))));
  }
  uint64_t pos = 0;
  if (tagFlags & 0x40) {
    const std::optional<uint64_t> extended = ExtendedHeaderBytes(body, version_);
    if (!extended) {
      NoteUnreadable("its extended header does not fit in the tag");
      return;
    }
    pos = *extended;
  }
  while (pos + 10 <= body.End()) {
    const std::string header = body.Read(pos, 10);
    if (header.size() < 10) return;  // past the file's end, already noted
    const std::string_view id = std::string_view(header).substr(0, 4);
    if (id.find('\0') != std::string_view::npos) return;  // padding
    const int64_t size = FrameSize(body, version_, pos, std::string_view(header).substr(4, 4));
    if (size < 0 || size > kMaxFrame) {
      NoteUnreadable("the size of its frame " + tagtext::SingleByte(id) + " is out of range");
      return;
    }
    pos += 10;
    // A frame running past the tag or the file keeps the bytes that are there.
    std::string data = body.Read(pos, static_cast<size_t>(size));
    if (data.size() < static_cast<size_t>(size)) NoteUnreadable("its tag is cut short");
    const bool pastTag = pos + static_cast<uint64_t>(size) > body.End();
    if (pastTag) NoteUnreadable("its frame " + tagtext::SingleByte(id) + " runs past the end of the tag");
    pos += static_cast<uint64_t>(size);
    ReadFrame(header, std::move(data), tagFlags);
    if (pastTag) return;
  }
  // Fewer bytes than a frame header left: padding, or a frame cut off.
  const std::string rest = body.Read(pos, static_cast<size_t>(body.End() - std::min(pos, body.End())));
  if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c == '\0'; }))
    NoteUnreadable("a frame runs past the end of the tag");
}

namespace {

// The four-letter id of a version 2.2 frame of the same meaning; the id
// itself for the others.
std::string Version2Id(std::string_view id) {
  static constexpr std::pair<std::string_view, std::string_view> kIds[] = {
      {"TP1", "TPE1"}, {"TT2", "TIT2"}, {"TAL", "TALB"}, {"COM", "COMM"},
      {"TRK", "TRCK"}, {"TEN", "TENC"}, {"TYE", "TYER"}, {"TCO", "TCON"}};
  for (const auto& [old, now] : kIds)
    if (id == old) return std::string(now);
  return std::string(id);
}

}  // namespace

void Id3v2Tag::ReadVersion2Frames(const TagFile& file, uint64_t tagStart, int64_t tagSize, uint8_t tagFlags) {
  if (tagFlags & 0x40) return;  // compressed as a whole, in a way never settled: nothing to read
  TagBody body(file, tagStart + 10, static_cast<uint64_t>(tagSize));
  if (tagFlags & 0x80) {
    if (tagSize > kMaxHeldTag) return;
    body.Hold(id3v2::Resynchronise(file.ReadAt(tagStart + 10, static_cast<size_t>(tagSize))));
  }
  uint64_t pos = 0;
  while (pos + 6 <= body.End()) {
    const std::string header = body.Read(pos, 6);
    if (header.size() < 6) return;  // past the file's end
    const std::string_view id = std::string_view(header).substr(0, 3);
    if (!std::all_of(id.begin(), id.end(), IsFrameIdChar)) return;  // padding or garbage
    const auto size = static_cast<size_t>(static_cast<unsigned char>(header[3]) << 16 |
                                          static_cast<unsigned char>(header[4]) << 8 |
                                          static_cast<unsigned char>(header[5]));
    pos += 6;
    // A frame running past the tag keeps the bytes that are there, and ends it.
    const std::string data = body.Read(pos, static_cast<size_t>(std::min<uint64_t>(size, body.End() - pos)));
    pos += size;
    const std::string textId = Version2Id(id);
    ApplyFrame(textId, IsDecodedId(textId) ? DecodeText(data) : tagtext::SingleByte(data));
  }
}

void Id3v2Tag::NoteUnreadable(std::string why) {
  if (unreadable_.empty()) unreadable_ = std::move(why);
}

void Id3v2Tag::ReadFrame(const std::string& header, std::string data, uint8_t tagFlags) {
  const std::string_view id = std::string_view(header).substr(0, 4);
  // Version 4 format flags: a group byte and a data length in front of
  // the data, unsynchronisation inside it; compressed or encrypted data
  // cannot be read here.
  std::string unfit, group;
  if (version_ == 4) {
    const auto format = static_cast<uint8_t>(header[9]);
    if (format & 0x0C) {
      unfit = "is compressed or encrypted";
    } else {
      if (format & 0x40) {
        group = data.substr(0, 1);
        data.erase(0, 1);
      }
      if (format & 0x01) data.erase(0, std::min<size_t>(4, data.size()));
      if ((format & 0x02) || (tagFlags & 0x80)) data = id3v2::Resynchronise(data);
      if (id == "CHAP" || id == "CTOC") unfit = id3v2::EmbeddedFramesUnfitForVersion3(id, data);
    }
  }

  if (version_ == 4 && id == "TDRC") {
    const std::string when = DecodeText(data);
    if (when.size() >= 4 && std::all_of(when.begin(), when.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
      recordedYear_ = when.substr(0, 4);
  }
  std::string textId = tagtext::SingleByte(id);
  std::string text;
  if (id == "TXXX" || id == "USLT") {
    (id == "TXXX" ? iLyrics_ : lyrics_).assign(data.begin(), data.end());
    text.assign(data.size(), '\0');
  } else if (IsDecodedId(id)) {
    text = DecodeText(data);
  } else {
    text = tagtext::SingleByte(data);
  }
  ApplyFrame(textId, std::move(text));
  KeepFrameBytes(textId, header, std::move(data), std::move(group), std::move(unfit));
}

std::string Id3v2Tag::DecodeText(std::string_view data) {
  if (data.empty()) return {};
  std::string decoded;
  const auto encoding = static_cast<unsigned char>(data[0]);
  std::string_view rest = data.substr(1);
  switch (encoding) {
    case 0: decoded = tagtext::SingleByte(rest); break;
    case 1: {
      // UTF-16 is decoded directly; converting through the locale's code
      // page and back would change nothing with UTF-8 inside.
      bool bigEndian = false;  // no byte-order mark: little-endian, as most writers do
      if (rest.size() >= 2 && rest.substr(0, 2) == "\xFE\xFF") bigEndian = true, rest.remove_prefix(2);
      else if (rest.size() >= 2 && rest.substr(0, 2) == "\xFF\xFE") rest.remove_prefix(2);
      decoded = tagtext::Utf16(rest, bigEndian);
      break;
    }
    case 2: decoded = tagtext::Utf16(rest, true); break;
    case 3: decoded = tagtext::Utf8OrWindows1252(rest); break;
    default: decoded = tagtext::SingleByte(data); break;  // no encoding byte
  }
  // Terminators, separators and line breaks go; the rest is text.
  std::string out;
  out.reserve(decoded.size());
  for (char c : decoded)
    if (static_cast<unsigned char>(c) > 0x0D) out += c;
  return std::string(text::TrimSpaces(out));
}

int32_t Id3v2Tag::SyncsafeToLong(std::string_view b) {
  if (b.size() < 4) return 0;
  auto u = [&](size_t i) { return static_cast<int32_t>(static_cast<unsigned char>(b[i]) & 0x7F); };
  return u(0) << 21 | u(1) << 14 | u(2) << 7 | u(3);
}

int32_t Id3v2Tag::SwapLong(std::string_view b) {
  ByteReader r(b);
  return static_cast<int32_t>(r.U32BE(0).value_or(0));
}

void Id3v2Tag::ApplyFrame(const std::string& id, std::string text) {
  AddTag(id, text);
  const int32_t count = TagsInFrame(id);

  if (id == "TIT2") title_ = std::move(text);
  else if (id == "TPE1") artist_ = std::move(text);
  else if (id == "TALB") album_ = std::move(text);
  else if (id == "TYER") year_ = std::move(text);
  else if (id == "TRCK") track_ = std::move(text);
  else if (id == "TCON") ApplyGenre(text);
  else if (id == "COMM") {
    // Later comments are joined to the first after a NUL, CR and LF.
    if (count > 1) comment_ += std::string("\0\r\n", 3) + text;
    else comment_ = std::move(text);
  }
  else if (id == "TENC") encodedBy_ = std::move(text);
  else if (id == "TCOP") copyRight_ = std::move(text);
  else if (id == "TOPE") originalArtist_ = std::move(text);
  else if (id == "TCOM") composer_ = std::move(text);
  else if (id == "TSNC") sncTag_ = std::move(text);
  else if (id == "PCNT") playCounter_ = std::move(text);
  else if (id == "WXXX") linkTo_ = std::move(text);
  else if (id == "WOAF") audioURL_ = std::move(text);
  else if (id == "WOAR") artistURL_ = std::move(text);
  else if (id == "WCOM") buyURL_ = std::move(text);
}

void Id3v2Tag::ApplyGenre(const std::string& text) {
  const size_t open = text.find('(');
  const size_t close = text.find(')');
  std::optional<int32_t> number;
  if (open != std::string::npos && close != std::string::npos && close > open)
    number = ToLong(std::string_view(text).substr(open + 1, close - open - 1));
  // Many taggers write the genre number alone, without parentheses.
  const std::optional<int32_t> bare = ToLong(text);
  if (!number && bare && *bare >= 0 && *bare <= 255 && !GenreName(static_cast<uint8_t>(*bare)).empty()) {
    genre_ = std::to_string(*bare);
    otherGenreName_ = GenreName(static_cast<uint8_t>(*bare));
    return;
  }
  if (!number) {
    otherGenreName_ = text;
    return;
  }
  genre_ = std::to_string(*number);
  const std::string after = text.substr(close + 1);
  if (!after.empty()) otherGenreName_ = after;
  else if (*number >= 0 && *number <= 255) otherGenreName_ = GenreName(static_cast<uint8_t>(*number));
  else otherGenreName_ = text;
}

std::string Id3v2Tag::Frame(int32_t index) const {
  if (index < 1 || index > FrameCount()) throw TagError(kTagErrSubscript, kID3v2Class,
                   "Subscript out of range: frame " + std::to_string(index) + " of " + std::to_string(FrameCount()));
  return frameIds_[static_cast<size_t>(index - 1)];
}

int32_t Id3v2Tag::TagsInFrame(std::string_view id) const {
  auto it = frameTagCounts_.find(text::ToLower(id));
  return it == frameTagCounts_.end() ? 0 : it->second;
}

std::string Id3v2Tag::FrameTag(std::string_view id, int32_t n) const {
  auto it = frameTags_.find(FrameKey(id, n));
  return it == frameTags_.end() ? std::string() : it->second;
}

std::string Id3v2Tag::Comment() const {
  if (commentAssigned_) return comment_;
  if (text::CharCount(comment_) <= 5) {
    // An empty comment frame: its encoding byte, language and the end of
    // an empty description, and no text.
    const bool emptyFrame = !comment_.empty() && static_cast<unsigned char>(comment_[0]) <= 3;
    return emptyFrame ? std::string() : comment_;
  }
  size_t i = 0;
  for (int skipped = 0; skipped < 5; ++skipped) text::DecodeUtf8At(comment_, i);  // moves one character on
  return comment_.substr(i);
}

uint8_t Id3v2Tag::Genre() const {
  auto n = ToLong(genre_);
  if (!n || *n < 0 || *n > 255) throw TagError(kTagErrOverflow, kID3v2Class, "Overflow: genre number " + genre_);
  return static_cast<uint8_t>(*n);
}

}  // namespace dw
