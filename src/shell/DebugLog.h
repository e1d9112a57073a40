#pragma once
// The debug log: debug.txt in the data folder, one line per entry,
// "<date and time>: <text>" ending in LF, as Linux tools expect. The file
// stays open while the log is on and each entry is one write(), so the log
// survives a crash up to its last line. Written only while `debugmode` is
// on.
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "shell/DebugLogFile.h"

namespace dw {

// The local date and time an entry is stamped with.
using LocalTimeSource = std::function<std::tm()>;

struct DebugLogState {
  // Empty: the system's local time. Tests and the platform clock set it.
  LocalTimeSource now;
  DebugLogFile file;
};

// Appends one entry. Texts holding "SR--->", "XM--->" or "HD--->" also need
// `srdebug`, `xmdebug` or `hddebug`. An entry that cannot be written is lost
// silently. A call while `debugmode` is off closes the file.
void WriteDebugLog(std::string_view text);
// The same, followed by one empty line: the shutdown's last entry, so that
// every run's log ends with an empty line.
void WriteDebugLogEnd(std::string_view text);

// Whether an entry would be written at all (`debugmode` on and the folders
// settled): callers that build costly texts ask first.
bool DebugLogOn();

// Closes debug.txt; the next entry opens it again.
void CloseDebugLog();

// At start-up, when "debugfresh" (in Variables) is true and `debugmode` is
// on: debug.old is deleted and debug.txt becomes debug.old.
void RotateDebugLog();

// The longest entry line; a longer one is cut and ends in a marker,
// " [cut: <n> more bytes]", which takes at most the second figure.
inline constexpr size_t kMaxDebugLineBytes = 64 * 1024;
inline constexpr size_t kDebugLineCutMarkerBytes = 40;

// The entry line without its line end: the stamp in the general date form
// (the locale's short date, a blank, its long time; the date alone at
// exactly midnight), ": ", then the text with control characters written
// as "\x" and two hex digits, cut to kMaxDebugLineBytes.
std::string DebugLogLine(const std::tm& when, std::string_view text);

}  // namespace dw
