#pragma once
// The data of the frames the tag editor writes: version 3 frames built from
// a frame's stored text, or from the bytes of a version 4 frame whose text
// encoding version 3 does not know. Text goes out as Windows-1252 (encoding
// 0) when every character has a byte there, else as UTF-16 with a
// byte-order mark (encoding 1), so no character is lost.
#include <optional>
#include <string>
#include <string_view>

namespace dw::id3v2 {

// Frames that begin with a text-encoding byte and that can be rewritten
// from their decoded text: text frames, comments, lyrics and WXXX.
bool IsRewritableTextFrame(std::string_view id);

// The data of frame `id` for a stored text that is not the frame's original
// bytes (a value set by the program, or a frame added by AddTag).
std::string DataFromText(std::string_view id, std::string_view text);

// A version 4 frame's data (format flags already undone) as version 3 data,
// when its encoding byte is 2 or 3; nullopt when it can be written as it is.
std::optional<std::string> Version3Data(std::string_view id, std::string_view data);

// A version 4 frame's two flag bytes in their version 3 places: the
// preservation and read-only flags, and grouping when it keeps a group byte.
// The format flags undone on reading (unsynchronisation, data length) go.
std::string Version3Flags(std::string_view version4Flags, bool grouped);

// Why a version 4 chapter or table-of-contents frame (data already plain)
// cannot stand in a version 3 tag unchanged: its embedded frames' sizes,
// flags or text encodings would read otherwise there. "" when it can.
std::string EmbeddedFramesUnfitForVersion3(std::string_view id, std::string_view data);

// The ten-byte frame header: id, size as a plain 32-bit big-endian number,
// the two flag bytes.
std::string FrameHeader(std::string_view id, uint32_t size, std::string_view flags = std::string_view("\0\0", 2));

// Undoes unsynchronisation: every FF 00 becomes FF.
std::string Resynchronise(std::string_view bytes);

}  // namespace dw::id3v2
