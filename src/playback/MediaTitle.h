#pragma once
// The display title of a media file, made from its tags or its file name.
#include <cstdint>
#include <string>

namespace dw {

// format with "%artist%", "%title%", "%album%", "%tracknumber%", "%genre%"
// and "%year%" (any case) filled from the file's tags when readTags is set,
// `useid3` is above 0 and the file exists; otherwise, or when the file has
// no tag, the file-name title. The format's own text shows in lower case;
// "" means "%title%". showExtensions 1 keeps the extension of a file-name
// title, 0 drops it, -1 follows `showextensions`.
std::string GetMediaTitle(const std::string& path, bool readTags, const std::string& format, int16_t showExtensions);

// The tags of a file as the tag label codes read them: artist, album, track
// number, genre, year and title joined by NUL. A file whose tags are not
// read, or that has none, gives five empty fields and its file-name title.
std::string TrackTagFields(const std::string& path);

// "3" stays "3"; "3/12" becomes "03": a track with a count is its leading
// number written with at least two digits.
std::string TrackNumberText(const std::string& track);

}  // namespace dw
