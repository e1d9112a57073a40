// The editing and writing side of Id3v2Tag: the setters, the frame
// collections' members, Update and RemoveID3Tag.
#include <algorithm>
#include <cstring>

#include "media/Id3v2FrameData.h"
#include "media/TagError.h"
#include "media/TagFile.h"
#include "media/Id3v2Tag.h"
#include "platform/system/AtomicFile.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kWritingClass = "cMP3ID3v2";
constexpr uint64_t kWritingMinFile = 1000;  // shorter files have no tag to the reader: none is written either
constexpr uint32_t kMaxTagSize = 0x0FFFFFFF;  // what a syncsafe size field holds
constexpr size_t kFrameHeaderBytes = 10;

// The area a new or grown tag takes: the tag rounded up to the next
// multiple of 16, a whole 16 more when it already is one.
uint64_t AreaSize(uint64_t tagBytes) { return (tagBytes / 16 + 1) * 16; }

void PutSyncsafe(std::string& buffer, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) buffer[at + static_cast<size_t>(k)] = static_cast<char>(v >> (21 - 7 * k) & 0x7F);
}

uint32_t Syncsafe(std::string_view b) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k) v = v << 7 | (static_cast<unsigned char>(b[6 + k]) & 0x7F);
  return v;
}

// The bytes a tag at this header takes in the file: header, size and a
// version 4 footer.
uint64_t TagExtent(std::string_view header) {
  const bool footer = header[3] == 4 && (static_cast<unsigned char>(header[5]) & 0x10);
  return 10 + uint64_t{Syncsafe(header)} + (footer ? 10 : 0);
}

bool IsLyricsRun(const std::string& text, size_t arraySize) {
  return text.size() == arraySize && std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; });
}

}  // namespace

// ---- The setters -----------------------------------------------------------

void Id3v2Tag::SetFrameText(std::string_view id, const std::string& text) {
  if (TagsInFrame(id) > 0) RemoveFrame(id);
  AddTag(id, text);
}

void Id3v2Tag::SetArtistURL(const std::string& v) { artistURL_ = v; SetFrameText("WOAR", v); }
void Id3v2Tag::SetBuyURL(const std::string& v) { buyURL_ = v; SetFrameText("WCOM", v); }
void Id3v2Tag::SetAudioURL(const std::string& v) { audioURL_ = v; SetFrameText("WOAF", v); }
void Id3v2Tag::SetCopyRight(const std::string& v) { copyRight_ = v; SetFrameText("TCOP", v); }
void Id3v2Tag::SetComposer(const std::string& v) { composer_ = v; SetFrameText("TCOM", v); }
void Id3v2Tag::SetOriginalArtist(const std::string& v) { originalArtist_ = v; SetFrameText("TOPE", v); }
void Id3v2Tag::SetLinkTo(const std::string& v) { linkTo_ = v; SetFrameText("WXXX", std::string(1, '\0') + v); }
void Id3v2Tag::SetPlayCounter(const std::string& v) { playCounter_ = v; SetFrameText("PCNT", v); }
void Id3v2Tag::SetEncodedBy(const std::string& v) { encodedBy_ = v; SetFrameText("TENC", v); }
void Id3v2Tag::SetTitle(const std::string& v) { title_ = v; SetFrameText("TIT2", v); }
void Id3v2Tag::SetArtist(const std::string& v) { artist_ = v; SetFrameText("TPE1", v); }
void Id3v2Tag::SetAlbum(const std::string& v) { album_ = v; SetFrameText("TALB", v); }
void Id3v2Tag::SetYear(const std::string& v) { year_ = v; SetFrameText("TYER", v); }
void Id3v2Tag::SetTrack(const std::string& v) { track_ = v; SetFrameText("TRCK", v); }

void Id3v2Tag::SetComment(const std::string& v) {
  comment_ = v;
  commentAssigned_ = true;
  SetFrameText("COMM", std::string("\0eng\0", 5) + v);
}

void Id3v2Tag::SetLyrics(std::vector<uint8_t> v) {
  if (TagsInFrame("USLT") > 0) RemoveFrame("USLT");
  if (v.size() != 1) AddTag("USLT", std::string(v.size(), '\0'));
  lyrics_ = std::move(v);
}

void Id3v2Tag::SetiLyrics(std::vector<uint8_t> v) {
  if (TagsInFrame("TXXX") > 0) RemoveFrame("TXXX");
  if (v.size() != 1) AddTag("TXXX", std::string(v.size(), '\0'));
  iLyrics_ = std::move(v);
}

void Id3v2Tag::SetSNCTag(const std::string& v) {
  sncTag_ = v;
  if (TagsInFrame("TSNC") > 0) RemoveFrame("TSNC");
  if (!v.empty()) AddTag("TSNC", v);
}

void Id3v2Tag::SetGenre(uint8_t v) {
  genre_ = std::to_string(v);
  SetFrameText("TCON", "(" + genre_ + ")" + otherGenreName_);
}

void Id3v2Tag::SetOtherGenreName(const std::string& v) {
  otherGenreName_ = v;
  SetFrameText("TCON", "(" + genre_ + ")" + v);
}

// ---- The frame collections -------------------------------------------------

void Id3v2Tag::AddTag(std::string_view id, std::string_view text) {
  auto [it, isNew] = frameTagCounts_.try_emplace(text::ToLower(id), 0);
  if (isNew) frameIds_.emplace_back(id);
  ++it->second;
  const std::string key = FrameKey(id, it->second);
  frameTags_[key] = std::string(text);
  frameBytes_.erase(key);  // a new text: written from the text
}

void Id3v2Tag::RemoveFrame(std::string_view id) {
  auto count = frameTagCounts_.find(text::ToLower(id));
  if (count == frameTagCounts_.end())
    throw TagError(kTagErrArgument, kWritingClass, "Invalid procedure call or argument: no frame " + std::string(id));
  frameTagCounts_.erase(count);
  frameIds_.erase(std::find_if(frameIds_.begin(), frameIds_.end(),
                               [&](const std::string& f) { return text::IEquals(f, id); }));
  for (int32_t n = 1;; ++n) {
    const std::string key = FrameKey(id, n);
    if (frameTags_.erase(key) == 0) break;
    frameBytes_.erase(key);
  }
}

void Id3v2Tag::RemoveTag(std::string_view id, int32_t tagNumber) {
  if (frameTags_.find(FrameKey(id, tagNumber)) == frameTags_.end())
    throw TagError(kTagErrArgument, kWritingClass,
                   "Invalid procedure call or argument: no tag " + std::to_string(tagNumber) + " of frame " +
                       std::string(id));
  int32_t& count = frameTagCounts_[text::ToLower(id)];
  if (count <= 1) {
    RemoveFrame(id);
    return;
  }
  // The later tags move down one place, their read bytes with them.
  for (int32_t n = tagNumber; n < count; ++n) {
    const std::string key = FrameKey(id, n), next = FrameKey(id, n + 1);
    frameTags_[key] = std::move(frameTags_[next]);
    auto bytes = frameBytes_.find(next);
    if (bytes != frameBytes_.end()) {
      frameBytes_[key] = std::move(bytes->second);
      frameBytes_.erase(next);
    } else {
      frameBytes_.erase(key);
    }
  }
  frameTags_.erase(FrameKey(id, count));
  frameBytes_.erase(FrameKey(id, count));
  --count;
}

void Id3v2Tag::KeepFrameBytes(const std::string& id, const std::string& header, std::string data, std::string group,
                               std::string unfit) {
  ReadFrameBytes kept;
  // A version 3 frame keeps its own flags; a version 4 frame keeps what its
  // flags say in their version 3 places once its data is plain.
  kept.flags = version_ == 3 ? header.substr(8, 2) : id3v2::Version3Flags(header.substr(8, 2), !group.empty());
  kept.group = std::move(group);
  kept.unfit = std::move(unfit);
  kept.needsVersion3 = version_ == 4 && kept.unfit.empty() && id3v2::IsRewritableTextFrame(id) && !data.empty() &&
                       (data[0] == '\x02' || data[0] == '\x03');
  kept.data = std::move(data);
  frameBytes_[FrameKey(id, TagsInFrame(id))] = std::move(kept);
}

// ---- Building the tag ------------------------------------------------------

std::optional<std::string> Id3v2Tag::FrameData(const std::string& id, const std::string& key,
                                                std::string& why) const {
  auto read = frameBytes_.find(key);
  std::string data, flags(2, '\0');
  if (read != frameBytes_.end()) {
    const ReadFrameBytes& kept = read->second;
    if (!kept.unfit.empty()) {
      why = "its frame " + id + " " + kept.unfit + ", so a version 2.3 tag cannot carry it whole";
      return std::nullopt;
    }
    // Unchanged since it was read: byte for byte, or a version 4 text in an
    // encoding version 3 does not know made anew from the same text.
    data = kept.group + (kept.needsVersion3 ? id3v2::Version3Data(id, kept.data).value_or(kept.data) : kept.data);
    flags = kept.flags;
  } else {
    const std::string& text = frameTags_.at(key);
    const bool lyrics = text::IEquals(id, "USLT"), iLyrics = text::IEquals(id, "TXXX");
    const std::vector<uint8_t>& array = lyrics ? lyrics_ : iLyrics_;
    if ((lyrics || iLyrics) && IsLyricsRun(text, array.size()))
      data = array.empty() ? std::string(1, '\0') : std::string(array.begin(), array.end());
    else
      data = id3v2::DataFromText(id, text);
  }
  if (data.size() > kMaxTagSize) {
    why = "the frame " + id + " is too large for a tag";
    return std::nullopt;
  }
  return id3v2::FrameHeader(id, static_cast<uint32_t>(data.size()), flags) + data;
}

std::optional<std::string> Id3v2Tag::BuildFrames(std::string& why) const {
  // A frame of no bytes (an empty copyright, an empty link) ends some
  // readers' frame lists: such frames go after all the others.
  std::string frames, empty;
  for (const std::string& id : frameIds_) {
    if (id.find("ID3") != std::string::npos) continue;
    if (id.size() != 4) {
      why = "the frame id \"" + id + "\" is not four characters long";
      return std::nullopt;
    }
    for (int32_t n = 1, count = TagsInFrame(id); n <= count; ++n) {
      std::optional<std::string> frame = FrameData(id, FrameKey(id, n), why);
      if (!frame) return std::nullopt;
      (frame->size() == kFrameHeaderBytes ? empty : frames) += *frame;
      if (frames.size() + empty.size() + 32 > kMaxTagSize) {  // room for header, zero bytes and rounding
        why = "the frames are too large for a tag";
        return std::nullopt;
      }
    }
  }
  return frames + empty;
}

bool Id3v2Tag::WriteFailed(const std::string& why) {
  writeError_ = why;
  WriteDebugLog("ID3v2 tag of " + mp3File_ + " left as it was: " + why);
  return false;
}

// ---- Writing ---------------------------------------------------------------

void Id3v2Tag::Update() {
  writeError_.clear();
  try {
    // A tag not read whole is never written again with fewer frames.
    if (!unreadable_.empty()) {
      WriteFailed(unreadable_);
      return;
    }
    std::string why;
    std::optional<std::string> frames = BuildFrames(why);
    if (!frames) {
      WriteFailed(why);
      return;
    }
    // Header, frames and four zero bytes: T bytes in all.
    std::string tag = "ID3" + std::string{3, 0, 0} + std::string(4, '\0') + *frames + std::string(4, '\0');

    // Locked from the first look until the new file has replaced it.
    const TagFile file(mp3File_, TagFile::Mode::ReadWrite);
    if (!file.IsOpen()) {
      WriteFailed("cannot open it: " + std::string(std::strerror(file.OpenErrno())));
      mp3File_.clear();
      return;
    }
    const uint64_t length = file.Size();
    if (length < kWritingMinFile) {
      WriteFailed("shorter than " + std::to_string(kWritingMinFile) + " bytes, not taken for an MP3 file");
      return;
    }

    const int64_t start = FindTag(file);
    const std::string header = start >= 0 ? file.ReadAt(static_cast<uint64_t>(start), 10) : std::string();
    const uint64_t t = tag.size();
    std::string head;
    uint64_t copyFrom = 0;
    // The old tag's room is used only for a tag of a version written here
    // that starts the file: an "ID3" further in (far in, or after other
    // bytes) may be audio, and is never overwritten; a new tag goes in front.
    if (start == 0 && (header[3] == 3 || header[3] == 4)) {
      const uint64_t room = TagExtent(header) - 10;
      if (10 + room > length) {
        WriteFailed("its tag's size runs past the end of the file");
        return;
      }
      if (t - 10 <= room) {
        // In its room: the old tag's bytes after the new one stay as they were.
        PutSyncsafe(tag, 6, static_cast<uint32_t>(room));
        head = std::move(tag);
        copyFrom = t;
      } else {
        // Grown: the old file moves back by area - old tag; the new tag
        // covers the start, the old tag's remaining bytes lie in its area.
        const uint64_t area = AreaSize(t);
        PutSyncsafe(tag, 6, static_cast<uint32_t>(area - 10));
        const uint64_t shift = area - room - 10;
        head = std::move(tag);
        if (shift > t) head.append(shift - t, '\0');
        copyFrom = shift > t ? 0 : t - shift;
      }
    } else {
      const uint64_t area = AreaSize(t);
      PutSyncsafe(tag, 6, static_cast<uint32_t>(area - 10));
      head = std::move(tag);
      head.append(area - t, '\0');
      copyFrom = 0;
    }
    if (!platform::WriteFileAtomicFrom(mp3File_, head, file.Fd(), copyFrom, length - copyFrom, &why))
      WriteFailed(why);
  } catch (const std::exception& e) {
    WriteFailed(e.what());
  }
}

void Id3v2Tag::RemoveID3Tag() {
  writeError_.clear();
  tagRemoved_ = false;
  try {
    {
      const TagFile file(mp3File_, TagFile::Mode::ReadWrite);
      if (!file.IsOpen()) {
        WriteFailed("cannot open it: " + std::string(std::strerror(file.OpenErrno())));
        mp3File_.clear();
        return;
      }
      // Only a tag that starts the file is its own: "ID3" further in may be
      // audio, and the update never takes it for the file's tag either.
      if (!StartsWithTag(file)) return;
      const uint64_t length = file.Size();
      const uint64_t end = TagExtent(file.ReadAt(0, 10));
      if (end > length) {
        WriteFailed("its tag's size runs past the end of the file");
        return;
      }
      std::string why;
      if (!platform::WriteFileAtomicFrom(mp3File_, std::string(), file.Fd(), end, length - end, &why)) {
        WriteFailed(why);
        return;
      }
      tagRemoved_ = true;
    }
  } catch (const std::exception& e) {
    WriteFailed(e.what());
    return;
  }
  try {
    SetMP3File(mp3File_);
  } catch (const std::exception& e) {
    WriteDebugLog("ID3v2 tag of " + mp3File_ + " removed, reading the file again failed: " + e.what());
  }
}

}  // namespace dw
