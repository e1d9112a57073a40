#pragma once
// Single stations kept in one-line files: FMPresets/<name>.fm in the config
// folder holds the frequency in the radio's units, ended by CR LF.
#include <optional>
#include <string>
#include <string_view>

namespace dw {

// The station file of a name, or nullopt (with one "WARNING! " line) for a
// name that is empty or holds "/", "\", ".." or a control character: names
// come from commands, other programs' texts among them.
std::optional<std::string> StationFilePath(std::string_view name);
// Writes RadioFreq into the name's file, making the folder when missing.
void SaveStation(std::string_view name);
// Tunes the frequency of the name's file; nothing when there is none.
void TuneStation(std::string_view name);

}  // namespace dw
