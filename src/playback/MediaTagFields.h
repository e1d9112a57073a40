#pragma once
// The six fields a media title is made of, read from one file's tags by the
// reader its name calls for.
#include <cstdint>
#include <string>

namespace dw {

struct MediaTagFields {
  std::string artist, title, album, track, genre, year;
  // A tag was found (for MP3), or the title is not empty (other kinds).
  bool tagged = false;
};

// Reads by the name's last characters: ".MP3" through the ID3 readers in the
// order `useid3` (above 0) gives, ".WMA" and ".OGG" through their head
// readers, anything else through the MediaInfo library unless its kind
// carries no tags worth asking for. A reader that fails gives nothing. NUL,
// CR and LF in a field become blanks, so a field never splits a line or a
// NUL-joined list.
MediaTagFields ReadMediaTagFields(const std::string& path, int16_t useid3);

// The year in a MediaInfo date: its first four digits in a row ("2004" in
// "2004-05-03", "UTC 2004-05-03" or "2004"); "" when it has none.
std::string YearOfRecordedDate(const std::string& date);

}  // namespace dw
