#include "media/ItunesDatabase.h"

#include <algorithm>
#include <charconv>

#include "media/ByteReader.h"
#include "media/KeyedValues.h"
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

bool IsBlank(std::string_view text) { return text::TrimSpaces(text).empty(); }

// Sorted, each id once: looked up by binary search.
void SortTrackIds(std::vector<uint32_t>& ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// A set of track ids (sorted, each once) asked once for every track: a bit
// an id when the ids are dense enough for the bits to take little more room
// than the ids, as a playlist's mostly are, else a binary search.
class TrackIdSet {
 public:
  explicit TrackIdSet(const std::vector<uint32_t>& sortedIds) : ids_(sortedIds) {
    if (!ids_.empty() && ids_.back() / 64 <= 4 * ids_.size() + 1024) {
      bits_.assign(ids_.back() / 64 + 1, 0);
      for (uint32_t id : ids_) bits_[id / 64] |= uint64_t{1} << (id % 64);
    }
  }
  bool Contains(uint32_t id) const {
    if (!bits_.empty()) return id / 64 < bits_.size() && (bits_[id / 64] >> (id % 64) & 1) != 0;
    return std::binary_search(ids_.begin(), ids_.end(), id);
  }

 private:
  const std::vector<uint32_t>& ids_;
  std::vector<uint64_t> bits_;
};

// The decimal track ids of a playlist's id list, sorted; words that are no
// number of 32 bits are passed over. At most `limit` different ids are kept
// (more cannot match more tracks than there are).
std::vector<uint32_t> ReadTrackIds(std::string_view list, size_t limit) {
  std::vector<uint32_t> ids;
  size_t at = 0;
  while (at < list.size()) {
    if (ids.size() >= limit) {
      SortTrackIds(ids);
      if (ids.size() >= limit) break;
    }
    while (at < list.size() && list[at] == ' ') ++at;
    size_t end = list.find(' ', at);
    if (end == std::string_view::npos) end = list.size();
    uint32_t id = 0;
    const auto [stop, error] = std::from_chars(list.data() + at, list.data() + end, id);
    if (error == std::errc() && stop == list.data() + end && end > at) ids.push_back(id);
    at = end;
  }
  SortTrackIds(ids);
  return ids;
}

}  // namespace

void ItunesDatabase::Load(std::string data, std::string drive) {
  data_ = std::move(data);
  drive_ = std::move(drive);
  damage_ = FindDamage();
}

std::optional<std::string> ItunesDatabase::FindDamage() const {
  const auto head = ReadHeader(0);
  if (!head || head->tag != "mhbd") return std::string("does not begin as an iPod database does");
  const std::string size = " (" + std::to_string(data_.size()) + " bytes)";
  if (head->totalLength > data_.size())
    return "is cut short: it says it holds " + std::to_string(head->totalLength) + " bytes" + size;
  for (auto list = ReadHeader(head->FirstChild()); list; list = NextSibling(*list))
    if (list->at + list->totalLength > data_.size())
      return "has a list at offset " + std::to_string(list->at) + " that runs past the end of the data" + size;
  const auto tracks = FindList("mhlt");
  if (!tracks) return std::string("holds no track list");
  // A track list's third number is its track count.
  const uint32_t counted = tracks->totalLength;
  uint32_t walked = 0;
  for (auto track = ReadHeader(tracks->FirstChild()); track && track->tag == "mhit"; track = NextSibling(*track)) {
    if (track->at + track->totalLength > data_.size())
      return "has a track at offset " + std::to_string(track->at) + " that runs past the end of the data" + size;
    if (++walked == counted) break;
  }
  if (walked < counted)
    return "counts " + std::to_string(counted) + " tracks and holds " + std::to_string(walked) + " that can be read";
  return std::nullopt;
}

// Inline: every walk reads tens of thousands of headers.
inline std::optional<ItunesDatabase::Chunk> ItunesDatabase::ReadHeader(uint64_t at) const {
  const ByteReader bytes(data_);
  if (at > data_.size() || !bytes.Has(at, kItunesMinHeader)) return std::nullopt;
  const uint32_t header = *bytes.U32LE(at + 4);
  if (header < kItunesMinHeader) return std::nullopt;
  // The twelve bytes are there: the tag is read in place.
  return Chunk{at, std::string_view(data_.data() + at, 4), header, *bytes.U32LE(at + 8)};
}

inline std::optional<ItunesDatabase::Chunk> ItunesDatabase::NextSibling(const Chunk& chunk) const {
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
  std::string text;
  AppendObjectText(object, text);
  return text;
}

void ItunesDatabase::AppendObjectText(const Chunk& object, std::string& out) const {
  const ByteReader bytes(data_);
  const auto length = bytes.U32LE(object.at + object.headerLength + kItunesTextLengthAfterHeader);
  if (!length) return;
  // The text stays inside its own chunk (when the chunk's total says where
  // it ends) and inside the data.
  const uint64_t from = object.at + object.headerLength + kItunesTextAfterHeader;
  uint64_t count = *length & 0xFFFFu;
  const uint64_t end = object.at + object.totalLength;
  if (object.totalLength >= object.headerLength) count = from >= end ? 0 : std::min<uint64_t>(count, end - from);
  if (from >= data_.size()) return;
  tagtext::AppendUtf16(out, bytes.Bytes(from, count & ~uint64_t{1}), false);
}

std::string ItunesDatabase::DrivePath(std::string_view location) const {
  std::string path = DrivePrefix();
  path += location;
  ToDrivePath(path);
  return path;
}

std::string ItunesDatabase::DrivePrefix() const { return drive_ + ":"; }

void ItunesDatabase::ToDrivePath(std::string& prefixedLocation) const {
  // A location has a few separators in tens of characters: each is found
  // by a search that looks at many bytes a step.
  for (size_t at = prefixedLocation.find(':', drive_.size() + 1); at != std::string::npos;
       at = prefixedLocation.find(':', at + 1))
    prefixedLocation[at] = '\\';
}

template <typename Values>
void ItunesDatabase::ListTrackField(const Chunk& track, int16_t type, Values& values, std::string& key,
                                    std::string& value) const {
  std::optional<bool> lastBlank;
  ForEachObject(track, [&](uint8_t objectType, const Chunk& object) {
    if (objectType != type) return;
    // A location is read straight after its drive, "I:".
    value.clear();
    if (type == kLocation) value.append(drive_).push_back(':');
    const size_t textAt = value.size();
    AppendObjectText(object, value);
    lastBlank = IsBlank(std::string_view(value).substr(textAt));
    if (*lastBlank) return;
    if (type == kLocation) ToDrivePath(value);
    WriteLibraryValueKey(value, type != kLocation, key);
    values.Add(value, key);
  });
  if (!lastBlank || *lastBlank) values.Add(kItunesUnknown, LibraryValueKey(kItunesUnknown, false));
}

std::vector<std::string> ItunesDatabase::ListField(int16_t type, bool refine) const {
  KeyedValues values;
  std::string key, value;
  if (refine) values.Reserve(set_.size() + 1);
  if (type == kAlbum && refine) values.AddUnkeyed(std::string(kItunesAllAlbums));
  ForEachTrack(refine, [&](const Chunk& track) { ListTrackField(track, type, values, key, value); });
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
    // One text buffer for every track's object.
    std::string text;
    ForEachTrack(refine, [&](const Chunk& track) {
      bool found = false;
      ForEachObject(track, [&](uint8_t objectType, const Chunk& object) {
        if (found || objectType != type) return;
        text.clear();
        AppendObjectText(object, text);
        found = !IsBlank(text);
      });
      if (text::IEquals(found ? std::string_view(text) : kItunesUnknown, value))
        joined.push_back(static_cast<uint32_t>(track.at));
    });
  }
  const auto count = static_cast<int32_t>(joined.size());
  if (count > 0) set_ = std::move(joined);
  return count;
}

std::vector<uint32_t> ItunesDatabase::TracksWithIds(const std::vector<uint32_t>& sortedIds) const {
  std::vector<uint32_t> found;
  const ByteReader bytes(data_);
  const TrackIdSet wanted(sortedIds);
  ForEachTrack(false, [&](const Chunk& track) {
    const auto id = bytes.U32LE(track.at + kItunesTrackIdAt);
    if (id && wanted.Contains(*id)) found.push_back(static_cast<uint32_t>(track.at));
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

std::string ItunesDatabase::FormatTrack(int32_t index, const std::string& format, const std::string& untitled) const {
  if (index < 0) throw ItunesReadError("iPod track index " + std::to_string(index) + " is below 0");
  if (static_cast<size_t>(index) >= set_.size()) return {};
  const auto track = ReadHeader(set_[static_cast<size_t>(index)]);
  if (!track) throw ItunesReadError("iPod track at " + std::to_string(set_[static_cast<size_t>(index)]) + " cannot be read");
  std::string fields[6];
  ForEachObject(*track, [&](uint8_t objectType, const Chunk& object) {
    if (objectType < 6) fields[objectType] = ObjectText(object);
  });
  std::string out = ReplaceIgnoringCase(format, "%title%", fields[kTitle].empty() ? untitled : fields[kTitle]);
  out = ReplaceIgnoringCase(out, "%artist%", fields[kArtist]);
  out = ReplaceIgnoringCase(out, "%album%", fields[kAlbum]);
  return ReplaceIgnoringCase(out, "%genre%", fields[kGenre]);
}

std::vector<std::string> ItunesDatabase::ListPlaylists(const std::string& name) {
  KeyedValues names;
  std::vector<uint32_t> ids;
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
      if (const auto id = bytes.U32LE(child->at + kItunesEntryTrackIdAt)) ids.push_back(*id);
    }
  }
  if (name.empty()) return names.Take();
  SortTrackIds(ids);
  // The playlist's tracks become the set, in the order of the track list,
  // as a filter by their ids would make it; none leave it empty. Their
  // locations are listed in the same walk, as the set's locations would be.
  set_.clear();
  KeyedValues locations;
  locations.Reserve(ids.size() + 1);
  std::string key, location;
  const TrackIdSet wanted(ids);
  ForEachTrack(false, [&](const Chunk& track) {
    const auto id = bytes.U32LE(track.at + kItunesTrackIdAt);
    if (!id || !wanted.Contains(*id)) return;
    set_.push_back(static_cast<uint32_t>(track.at));
    ListTrackField(track, kLocation, locations, key, location);
  });
  if (set_.empty()) return {};
  return locations.Take();
}

}  // namespace dw
