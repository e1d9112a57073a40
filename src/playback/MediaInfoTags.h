#pragma once
// The MediaInfo library's report on a file's general tags, in the shape the
// media title reads it.
#include <string>

namespace dw {

// What the library asks for: title, performer, album, genre, recorded date
// and track position, separated by "||".
inline constexpr const char* kMediaInfoTitleInform =
    "General;%Title%||%Performer%||%Album%||%Genre%||%Recorded_Date%||%Track/Position%";

// Opens the file with a fresh handle, asks for kMediaInfoTitleInform and
// gives the text back; "" when the file cannot be read.
std::string MediaInfoTitleReport(const std::string& path);

}  // namespace dw
