#pragma once
// iPod databases written as a device holds them: the sample a user without
// an iPod can browse, and the files tests, the fuzzer and the benchmark read
// back. The chunk writer also makes damaged forms.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dw {

struct ItunesSampleTrack {
  uint32_t id = 0;
  // Text objects by type (1 title, 2 location with ":" separators, 3 album,
  // 4 artist, 5 genre), in this order.
  std::vector<std::pair<uint8_t, std::string>> texts;
};
struct ItunesSamplePlaylist {
  std::string name;
  std::vector<uint32_t> trackIds;
};

// One chunk: tag, header length, a third number (its total length when
// total is left at its default), header bytes padded to the header length,
// then the children.
std::string ItunesChunk(std::string_view tag, uint32_t headerLength, std::string_view children,
                        std::string_view headerTail = {}, int64_t third = -1);
// A data object holding a text (UTF-8 in, UTF-16LE stored).
std::string ItunesTextObject(uint8_t type, std::string_view utf8);
// A data object of a non-text type with some payload.
std::string ItunesOpaqueObject(uint8_t type, size_t payloadBytes);
// A playlist entry naming a track, with the type-100 child devices write.
std::string ItunesPlaylistEntry(uint32_t trackId);
// A playlist chunk: its name, then whatever objects and entries follow.
std::string ItunesPlaylist(std::string_view name, std::string_view children);

// A whole database: the tracks, a podcast-style playlist set holding the
// same playlists before the playlist set, each set led by a master playlist
// named "iPod" over every track (with its type 52, 53 and 100 objects), and
// an album list.
std::string WriteItunesSample(const std::vector<ItunesSampleTrack>& tracks,
                              const std::vector<ItunesSamplePlaylist>& playlists);

}  // namespace dw
