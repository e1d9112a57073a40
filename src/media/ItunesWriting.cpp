/*
 * Builds an iPod database in memory from the inside out: text and opaque objects go into tracks
 * and playlist entries, those into lists, lists into sets, and the sets into one root chunk.
 * Children must be finished strings before their parent is made, because the parent's header may
 * store their combined length. ItunesChunk lays out every level; the other functions choose tags,
 * header sizes and header numbers.
 */
#include "media/ItunesWriting.h"

#include <algorithm>

#include "media/TagText.h"

namespace dw {
namespace {

// Overwrites four bytes in place, lowest first: 104 becomes 68 00 00 00 in hex. The string must
// already reach at + 4.
void PutItunesU32(std::string& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string U32Bytes(uint32_t value) {
  std::string out(4, '\0');
  PutItunesU32(out, 0, value);
  return out;
}

// Header lengths devices write.
constexpr uint32_t kDbHeader = 104, kListSetHeader = 96, kListHeader = 92, kTrackHeader = 156,
                   kObjectHeader = 24, kPlaylistHeader = 108, kEntryHeader = 76;
constexpr uint32_t kTrackSet = 1, kPlaylistSet = 2, kPodcastSet = 3, kAlbumSet = 4;

// The kind goes at offset 12, and the stored total covers the list: an empty album list gives 96 +
// 92 = 188.
std::string ListSet(uint32_t kind, std::string_view list) {
  return ItunesChunk("mhsd", kListSetHeader, list, U32Bytes(kind));
}

std::string Playlists(const std::vector<ItunesSampleTrack>& tracks, const std::vector<ItunesSamplePlaylist>& lists) {
  std::string master = ItunesOpaqueObject(52, 40) + ItunesOpaqueObject(53, 40) + ItunesOpaqueObject(100, 20);
  for (const ItunesSampleTrack& t : tracks) master += ItunesPlaylistEntry(t.id);
  std::string all = ItunesPlaylist("iPod", master);
  for (const ItunesSamplePlaylist& p : lists) {
    std::string entries;
    // Ids are written in the given order, repeats included, without checking that a track has
    // them.
    for (uint32_t id : p.trackIds) entries += ItunesPlaylistEntry(id);
    all += ItunesPlaylist(p.name, entries);
  }
  // The list's third number is its playlist count, not a length.
  return ItunesChunk("mhlp", kListHeader, all, {}, static_cast<int64_t>(lists.size() + 1));
}

}  // namespace

std::string ItunesChunk(std::string_view tag, uint32_t headerLength, std::string_view children,
                        std::string_view headerTail, int64_t third) {
  // A tail too long for the header enlarges the buffer, yet the length stored at offset 4 stays as
  // the caller gave it.
  std::string out(std::max<size_t>(headerLength, 12 + headerTail.size()), '\0');
  // Padding and cutting the tag to exactly four bytes keeps the later offsets fixed.
  out.replace(0, 4, std::string(tag).append(4, ' ').substr(0, 4));
  PutItunesU32(out, 4, headerLength);
  // Zero counts as a given number, so an empty list can store 0; only a negative third asks for
  // the computed total.
  PutItunesU32(out, 8, third >= 0 ? static_cast<uint32_t>(third) : static_cast<uint32_t>(out.size() + children.size()));
  out.replace(12, headerTail.size(), headerTail);
  out.append(children);
  return out;
}

std::string ItunesTextObject(uint8_t type, std::string_view utf8) {
  // The mark is dropped, and the length stored below counts bytes, not characters: "AB" gives 4,
  // and the whole object 24 + 16 + 4 = 44.
  const std::string text = tagtext::ToUtf16LeWithMark(utf8).substr(2);
  // Position, length, two unknown numbers, then the text.
  std::string body = U32Bytes(1) + U32Bytes(static_cast<uint32_t>(text.size())) + std::string(8, '\0') + text;
  return ItunesChunk("mhod", kObjectHeader, body, U32Bytes(type));
}

std::string ItunesOpaqueObject(uint8_t type, size_t payloadBytes) {
  return ItunesChunk("mhod", kObjectHeader, std::string(payloadBytes, '\x01'), U32Bytes(type));
}

std::string ItunesPlaylistEntry(uint32_t trackId) {
  // Tail from offset 12: object count, podcast group, group id, track id.
  const std::string tail = U32Bytes(1) + U32Bytes(0) + U32Bytes(0) + U32Bytes(trackId);
  // The child takes 24 + 20 = 44 bytes, so the entry's total is 76 + 44 = 120.
  return ItunesChunk("mhip", kEntryHeader, ItunesOpaqueObject(100, 20), tail);
}

std::string ItunesPlaylist(std::string_view name, std::string_view children) {
  return ItunesChunk("mhyp", kPlaylistHeader, ItunesTextObject(1, name) + std::string(children));
}

std::string WriteItunesSample(const std::vector<ItunesSampleTrack>& tracks,
                              const std::vector<ItunesSamplePlaylist>& playlists) {
  std::string items;
  for (const ItunesSampleTrack& t : tracks) {
    std::string objects;
    for (const auto& [type, text] : t.texts) objects += ItunesTextObject(type, text);
    // Tail from offset 12: object count, then the id at 16.
    const std::string tail = U32Bytes(static_cast<uint32_t>(t.texts.size())) + U32Bytes(t.id);
    items += ItunesChunk("mhit", kTrackHeader, objects, tail);
  }
  // The third number is the track count; the list's byte length shows only in the total of the set
  // around it.
  const std::string trackList = ItunesChunk("mhlt", kListHeader, items, {}, static_cast<int64_t>(tracks.size()));
  const std::string albums = ItunesChunk("mhla", kListHeader, {}, {}, 0);
  const std::string sets = ListSet(kTrackSet, trackList) + ListSet(kPodcastSet, Playlists(tracks, playlists)) +
                           ListSet(kPlaylistSet, Playlists(tracks, playlists)) + ListSet(kAlbumSet, albums);
  return ItunesChunk("mhbd", kDbHeader, sets, U32Bytes(1) + U32Bytes(0x19));
}

}  // namespace dw
