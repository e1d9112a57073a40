#include "media/ItunesDatabase.h"

#include <charconv>
#include <unordered_set>

#include "media/ByteReader.h"
#include "media/LibraryValueText.h"
#include "media/TagText.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr uint32_t kItunesMinHeader = 12;
constexpr size_t kItunesTrackIdAt = 16;
constexpr size_t kItunesObjectTypeAt = 12;
constexpr size_t kItunesTextLengthAfterHeader = 4;
constexpr size_t kItunesTextAfterHeader = 16;
constexpr size_t kItunesEntryTrackIdAt = 24;
constexpr std::string_view kItunesUnknown = "Unknown";
constexpr std::string_view kItunesAllAlbums = "-- All Albums --";

// An ordered list whose items are unique by key.
class KeyedValues {
 public:
  void Add(std::string item, std::string key) {
    if (keys_.insert(std::move(key)).second) items_.push_back(std::move(item));
  }
  void AddUnkeyed(std::string item) { items_.push_back(std::move(item)); }
  std::vector<std::string> Take() { return std::move(items_); }

 private:
  std::vector<std::string> items_;
  std::unordered_set<std::string> keys_;
};

bool IsBlank(std::string_view text) { return text::TrimSpaces(text).empty(); }

// The decimal track ids of a playlist's id list; words that are no number
// of 32 bits are passed over. At most `limit` ids are kept (more cannot
// match more tracks than there are).
std::unordered_set<uint32_t> ReadTrackIds(std::string_view list, size_t limit) {
  std::unordered_set<uint32_t> ids;
  size_t at = 0;
  while (at < list.size() && ids.size() < limit) {
    while (at < list.size() && list[at] == ' ') ++at;
    size_t end = list.find(' ', at);
    if (end == std::string_view::npos) end = list.size();
    uint32_t id = 0;
    const auto [stop, error] = std::from_chars(list.data() + at, list.data() + end, id);
    if (error == std::errc() && stop == list.data() + end && end > at) ids.insert(id);
    at = end;
  }
  return ids;
}

}  // namespace

void ItunesDatabase::Load(std::string data, std::string drive) {
  data_ = std::move(data);
  drive_ = std::move(drive);
}

std::optional<ItunesDatabase::Chunk> ItunesDatabase::ReadHeader(uint64_t at) const {
  const ByteReader bytes(data_);
  if (at > data_.size() || !bytes.Has(at, kItunesMinHeader)) return std::nullopt;
  const uint32_t header = *bytes.U32LE(at + 4);
  if (header < kItunesMinHeader) return std::nullopt;
  return Chunk{at, bytes.Bytes(at, 4), header, *bytes.U32LE(at + 8)};
}

std::optional<ItunesDatabase::Chunk> ItunesDatabase::NextSibling(const Chunk& chunk) const {
  if (chunk.totalLength < chunk.headerLength) return std::nullopt;
  return ReadHeader(chunk.at + chunk.totalLength);
}

std::optional<ItunesDatabase::Chunk> ItunesDatabase::FindList(std::string_view tag) const {
  const auto head = ReadHeader(0);
  if (!head) return std::nullopt;
  for (auto list = ReadHeader(head->FirstChild()); list; list = NextSibling(*list)) {
    const auto first = ReadHeader(list->FirstChild());
    if (!first) return std::nullopt;
    if (first->tag == tag) return first;
  }
  return std::nullopt;
}

template <typename Each>
void ItunesDatabase::ForEachTrack(bool refine, Each&& each) const {
  if (refine) {
    for (uint32_t at : set_)
      if (const auto track = ReadHeader(at)) each(*track);
    return;
  }
  const auto list = FindList("mhlt");
  if (!list) return;
  for (auto track = ReadHeader(list->FirstChild()); track && track->tag == "mhit"; track = NextSibling(*track))
    each(*track);
}

template <typename Each>
void ItunesDatabase::ForEachObject(const Chunk& track, Each&& each) const {
  const ByteReader bytes(data_);
  for (auto object = ReadHeader(track.FirstChild()); object && object->tag == "mhod"; object = NextSibling(*object)) {
    const auto type = bytes.U8(object->at + kItunesObjectTypeAt);
    if (type) each(*type, *object);
  }
}

std::string ItunesDatabase::ObjectText(const Chunk& object) const {
  const ByteReader bytes(data_);
  const auto length = bytes.U32LE(object.at + object.headerLength + kItunesTextLengthAfterHeader);
  if (!length) return {};
  // The text stays inside its own chunk (when the chunk's total says where
  // it ends) and inside the data.
  const uint64_t from = object.at + object.headerLength + kItunesTextAfterHeader;
  uint64_t count = *length & 0xFFFFu;
  const uint64_t end = object.at + object.totalLength;
  if (object.totalLength >= object.headerLength) count = from >= end ? 0 : std::min<uint64_t>(count, end - from);
  if (from >= data_.size()) return {};
  return tagtext::Utf16(bytes.Bytes(from, count & ~uint64_t{1}), false);
}

std::string ItunesDatabase::DrivePath(std::string_view location) const {
  std::string path = drive_ + ":";
  for (char c : location) path += c == ':' ? '\\' : c;
  return path;
}

std::vector<std::string> ItunesDatabase::ListField(int16_t type, bool refine) const {
  KeyedValues values;
  if (type == kAlbum && refine) values.AddUnkeyed(std::string(kItunesAllAlbums));
  ForEachTrack(refine, [&](const Chunk& track) {
    std::optional<bool> lastBlank;
    ForEachObject(track, [&](uint8_t objectType, const Chunk& object) {
      if (objectType != type) return;
      std::string value = ObjectText(object);
      lastBlank = IsBlank(value);
      if (*lastBlank) return;
      if (type == kLocation) value = DrivePath(value);
      std::string key = LibraryValueKey(value, type != kLocation);
      values.Add(std::move(value), std::move(key));
    });
    if (!lastBlank || *lastBlank) values.Add(std::string(kItunesUnknown), LibraryValueKey(kItunesUnknown, false));
  });
  return values.Take();
}

int32_t ItunesDatabase::FilterTracks(int16_t type, const std::string& value, bool& refine) {
  if (set_.empty()) refine = false;
  if (!refine) set_.clear();
  std::vector<uint32_t> joined;
  if (type == kTrackIds) {
    // Parsed once: a playlist of many ids is checked against each track in
    // one look-up, not one pass over the list per track.
    joined = TracksWithIds(ReadTrackIds(value, data_.size() / kItunesMinHeader + 1));
  } else {
    ForEachTrack(refine, [&](const Chunk& track) {
      std::optional<std::string> found;
      ForEachObject(track, [&](uint8_t objectType, const Chunk& object) {
        if (found || objectType != type) return;
        std::string text = ObjectText(object);
        if (!IsBlank(text)) found = std::move(text);
      });
      if (text::IEquals(found ? *found : kItunesUnknown, value)) joined.push_back(static_cast<uint32_t>(track.at));
    });
  }
  const auto count = static_cast<int32_t>(joined.size());
  if (count > 0) set_ = std::move(joined);
  return count;
}

std::vector<uint32_t> ItunesDatabase::TracksWithIds(const std::unordered_set<uint32_t>& ids) const {
  std::vector<uint32_t> found;
  const ByteReader bytes(data_);
  ForEachTrack(false, [&](const Chunk& track) {
    const auto id = bytes.U32LE(track.at + kItunesTrackIdAt);
    if (id && ids.count(*id)) found.push_back(static_cast<uint32_t>(track.at));
  });
  return found;
}

std::vector<std::string> ItunesDatabase::ListPaths(const std::string& text, bool refine) const {
  // A search within an empty set searches every track, as the media
  // library's does.
  if (set_.empty()) refine = false;
  const std::string needle = text::ToLower(text);
  KeyedValues paths;
  ForEachTrack(refine, [&](const Chunk& track) {
    std::optional<std::string> location;
    bool matches = false;
    ForEachObject(track, [&](uint8_t objectType, const Chunk& object) {
      std::string value = ObjectText(object);
      if (objectType == kLocation) location = std::move(value);
      else if (!matches) matches = text::ToLower(value).find(needle) != std::string::npos;
    });
    if (matches && location) paths.Add(DrivePath(*location), text::ToLower(*location));
  });
  return paths.Take();
}

std::string ItunesDatabase::FormatTrack(int32_t index, const std::string& format) const {
  if (index < 0) throw ItunesReadError("iPod track index " + std::to_string(index) + " is below 0");
  if (static_cast<size_t>(index) >= set_.size()) return {};
  const auto track = ReadHeader(set_[static_cast<size_t>(index)]);
  if (!track) throw ItunesReadError("iPod track at " + std::to_string(set_[static_cast<size_t>(index)]) + " cannot be read");
  std::string fields[6];
  ForEachObject(*track, [&](uint8_t objectType, const Chunk& object) {
    if (objectType < 6) fields[objectType] = ObjectText(object);
  });
  std::string out = ReplaceIgnoringCase(format, "%title%", fields[kTitle]);
  out = ReplaceIgnoringCase(out, "%artist%", fields[kArtist]);
  out = ReplaceIgnoringCase(out, "%album%", fields[kAlbum]);
  return ReplaceIgnoringCase(out, "%genre%", fields[kGenre]);
}

std::vector<std::string> ItunesDatabase::ListPlaylists(const std::string& name) {
  KeyedValues names;
  std::unordered_set<uint32_t> ids;
  const ByteReader bytes(data_);
  const auto list = FindList("mhlp");
  for (auto playlist = list ? ReadHeader(list->FirstChild()) : std::nullopt; playlist && playlist->tag == "mhyp";
       playlist = NextSibling(*playlist)) {
    const auto title = ReadHeader(playlist->FirstChild());
    if (!title || title->tag != "mhod") break;
    std::string playlistName = ObjectText(*title);
    if (name.empty()) {
      names.Add(playlistName, playlistName);
      continue;
    }
    if (playlistName != name) continue;
    // Its entries follow the name; the next list or playlist ends them.
    for (auto child = NextSibling(*title); child && child->tag != "mhsd" && child->tag != "mhyp"; child = NextSibling(*child)) {
      if (child->tag != "mhip") continue;
      if (const auto id = bytes.U32LE(child->at + kItunesEntryTrackIdAt)) ids.insert(*id);
    }
  }
  if (name.empty()) return names.Take();
  // The playlist's tracks become the set, in the order of the track list,
  // as a filter by their ids would make it; none leave it empty.
  set_ = TracksWithIds(ids);
  if (set_.empty()) return {};
  return ListField(kLocation, true);
}

}  // namespace dw
