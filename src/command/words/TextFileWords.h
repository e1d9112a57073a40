#pragma once
// The verbs that write a label code's text into a text file as one line
// ended by CR LF: "writetofile" replaces the file's contents, "addtofile"
// adds the line at its end. Only ordinary files are written; a folder, FIFO,
// device, read-only file or a path that cannot be written gets nothing and
// keeps what it had. Each answers None (done).
#include <string>
#include <string_view>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// writetofile;path;code;format
StageResult WriteToFileCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// addtofile;path;code;format
StageResult AddToFileCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// Where a path from a command lies on disk: "\" as "/", a drive letter
// through "drivemap", a relative path in the data folder, and the existing
// folders (and the file, when it exists) found without regard to case.
// "" for an empty path.
std::string TextFileOnDisk(std::string_view path);

// The largest file "addtofile" adds to; a larger one is left as it is.
inline constexpr size_t kMaxAddToFileBytes = size_t{64} << 20;

}  // namespace dw
