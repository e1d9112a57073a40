#pragma once
// Read-only access to an iPod's track and playlist database (iTunesDB),
// held whole in memory and walked as a tree of tagged chunks. Each chunk
// starts with a four-letter tag, its header length (its first child follows)
// and its total length (its next sibling follows). Like the media library it
// keeps one current track set that filters narrow, shared by the browser
// list, "select" and the file search.
//
// The file may be damaged: every header read is checked against the bytes
// held, a chunk whose header is shorter than 12 bytes or whose total is
// below its header ends that walk (so every walk moves forward and ends),
// and texts are cut at their chunk's and the data's end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// A title asked for a track that cannot be read (an index below 0, a chunk
// outside the data): the callers leave that row without a title.
class ItunesReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ItunesDatabase {
 public:
  // The largest database held in memory; a bigger one is not loaded.
  static constexpr uint64_t kMaxDataBytes = 512ull << 20;

  // Text types of a data object.
  static constexpr int16_t kTitle = 1, kLocation = 2, kAlbum = 3, kArtist = 4, kGenre = 5;
  // The filter type whose value lists track ids.
  static constexpr int16_t kTrackIds = -1;

  // Replaces the data; the track set is kept (it is only offsets, so a set
  // of the old data that no longer reads simply finds nothing). drive is the
  // letter put before the locations.
  void Load(std::string data, std::string drive);

  // The distinct values of a text type over every track, or over the set
  // (refine); a track without the text, or with it blank, gives "Unknown".
  // Albums with refine start with "-- All Albums --". Locations come back
  // drive-qualified ("I:\iPod_Control\Music\F00\ABCD.mp3").
  std::vector<std::string> ListField(int16_t type, bool refine) const;
  // The tracks (within the set with refine) whose text of that type equals
  // value, case ignored; type -1 takes a list of decimal track ids. refine
  // is turned off when the set is empty; without it the set is emptied
  // first. Matches replace the set; none leave it. Answers the matches.
  int32_t FilterTracks(int16_t type, const std::string& value, bool& refine);
  void ClearTrackSet() { set_.clear(); }
  // Drive-qualified paths of the tracks (within the set with refine, or all
  // when the set is empty) with any other text containing text, case
  // ignored; each location once, in track order.
  std::vector<std::string> ListPaths(const std::string& text, bool refine) const;
  // The template with "%title%", "%artist%", "%album%" and "%genre%" filled
  // from entry index of the set; "" past its end; a track without a title
  // has untitled for "%title%". Throws ItunesReadError for index < 0 or a
  // track that cannot be read.
  std::string FormatTrack(int32_t index, const std::string& format, const std::string& untitled = "") const;
  // Every playlist's name (name empty), or the drive-qualified paths of the
  // tracks of the playlists of exactly that name, which then become the
  // track set (an empty list and an empty set when none has tracks).
  std::vector<std::string> ListPlaylists(const std::string& name);

  // What the last Load found wrong, the first thing only ("is cut short:
  // ..."), to follow the file's name; nullopt when it reads whole.
  const std::optional<std::string>& LoadDamage() const { return damage_; }

  const std::vector<uint32_t>& TrackSet() const { return set_; }
  bool Loaded() const { return !data_.empty(); }

 private:
  struct Chunk {
    uint64_t at;
    std::string_view tag;
    uint32_t headerLength;
    uint32_t totalLength;
    uint64_t FirstChild() const { return at + headerLength; }
  };

  std::optional<Chunk> ReadHeader(uint64_t at) const;
  // The next sibling's header, or nullopt when the chunk's total cannot
  // step forward.
  std::optional<Chunk> NextSibling(const Chunk& chunk) const;
  // The chunk heading the first "mhsd" list whose first child is tagged so.
  std::optional<Chunk> FindList(std::string_view tag) const;
  // Calls each(track chunk) for every track, or for the set's (refine).
  template <typename Each>
  void ForEachTrack(bool refine, Each&& each) const;
  // Calls each(type, text chunk) for the data objects of a track.
  template <typename Each>
  void ForEachObject(const Chunk& track, Each&& each) const;
  // Adds a track's text of one type to values (a location on its drive;
  // "Unknown" when the track has none or its last is blank). key and value
  // are the caller's buffers, kept from track to track.
  template <typename Values>
  void ListTrackField(const Chunk& track, int16_t type, Values& values, std::string& key, std::string& value) const;
  std::string ObjectText(const Chunk& object) const;
  void AppendObjectText(const Chunk& object, std::string& out) const;
  // The offsets of the tracks whose id is one of the sorted ids, in track
  // order.
  std::vector<uint32_t> TracksWithIds(const std::vector<uint32_t>& sortedIds) const;
  // A location as a path on the drive: "I:" then the location with ":"
  // as "\\".
  std::string DrivePath(std::string_view location) const;
  std::string DrivePrefix() const;
  void ToDrivePath(std::string& prefixedLocation) const;

  std::optional<std::string> FindDamage() const;

  std::string data_;
  std::string drive_;
  std::optional<std::string> damage_;
  std::vector<uint32_t> set_;  // "mhit" offsets; empty when cleared
};

}  // namespace dw
