#include "command/words/Car2PCCommand.h"

#include <optional>
#include <string_view>
#include <vector>

#include "command/CommandFields.h"
#include "command/CommandText.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

// The message cut into lines: tabs read as blanks, and a line feed ends a
// line as a carriage return does, so CR, LF and CR LF all work (CR LF leaves
// an empty line between, which queues nothing).
std::vector<std::string> Car2PCLines(std::string message) {
  for (char& c : message) {
    if (c == '\t') c = ' ';
    if (c == '\n') c = '\r';
  }
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t cr = message.find('\r', start);
    lines.push_back(message.substr(start, cr == std::string::npos ? std::string::npos : cr - start));
    if (cr == std::string::npos) return lines;
    start = cr + 1;
  }
}

// The first two characters, upper-cased, are `kind` ("DS" or "TR").
bool Car2PCLineIs(std::string_view line, std::string_view kind) {
  if (line.size() < 2) return false;
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  return upper(line[0]) == kind[0] && upper(line[1]) == kind[1];
}

bool Car2PCBlank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// The command a head-unit track number asks for, compared with the one last
// sent or received; a satellite source is muted rather than played, as it
// cannot be paused.
std::string Car2PCTrackCommand(double asked, int32_t known) {
  const bool satellite = app().radio.XMIsActive || app().radio.SRIsActive;
  if (asked == known) return satellite ? "MUTE" : "PLAY";
  if (asked > known) return "DWNEXT";
  return satellite ? "MUTE||DWPREV" : "DWPREV";
}

}  // namespace

StageResult Car2PCCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> fields = SplitFields(Cmd);
  if (fields.size() < 2) return StageResult::Done;
  std::vector<std::string> lines = Car2PCLines(fields[1]);
  CommandQueue& queue = app().command.CommandQueue;
  int32_t& trackNumber = app().screen.Heartbeat.TrackNumber;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (Car2PCLineIs(line, "DS")) {
      // The adapter follows a display line with a track number 1 of its own.
      if (i + 1 < lines.size() && lines[i + 1] == "TR 001") lines[i + 1].clear();
      queue.Add(text::Quoted(line));
    } else if (Car2PCLineIs(line, "TR")) {
      const double asked = num::LeadingNumber(std::string_view(line).substr(2));
      queue.Add(text::Quoted(Car2PCTrackCommand(asked, trackNumber)));
      // A number past the 32-bit range still steps on, but is not kept.
      if (const std::optional<int32_t> whole = num::ToInt32(asked)) trackNumber = *whole;
    } else if (!Car2PCBlank(line)) {
      queue.Add(text::Quoted(line));
    }
  }
  return StageResult::Done;
}

}  // namespace dw
