#pragma once
// The command "preset;name[;mode]": saves the audio preset of that name
// when the repeat flag is set ("!preset;..." or a held button), else loads
// it in the mode the third field names. Either way the command then becomes
// the quoted word "presetsaved" or "presetloaded" and runs again from the
// start, so that exec-table rows and plug-ins can react to it.
#include <optional>
#include <string>
#include <string_view>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// The preset file of a name: the folder of the variable "presetspath", the
// name without the blanks around it, ".pst". None for a name that is empty
// or holds "/", "\" or "..": a command may not name a file outside the
// presets folder.
std::optional<std::string> PresetFilePath(std::string_view name);

StageResult PresetCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
