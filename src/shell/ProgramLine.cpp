/*
 * Splits "program|arguments" into a file, its argv and a working folder without involving a shell.
 * ReadProgramLine cuts at the first "|", lets ProgramFile locate the program and appends what
 * SplitArguments makes of the rest. QuotedCommandLine works on the raw field instead, so its text
 * shows the program as written, not as found.
 */
#include "shell/ProgramLine.h"

#include "platform/system/ProgramSearch.h"
#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"

namespace dw {

ProgramLine ProgramFile(std::string_view program) {
  ProgramLine line;
  std::string file = paths::MapDrive(program, app().shell.drivemap);
  if (file.find('/') == std::string::npos) {
    line.file = platform::FindOnPath(file);
  } else {
    // When nothing matches, the mapped text is kept and still made absolute.
    if (auto found = paths::Resolve(file)) file = *found;
    // Absolute before the child changes its folder, which would otherwise
    // change what a relative name means.
    if (file.front() != '/') file = paths::Join(platform::CurrentFolder(), file);
    line.file = file;
    line.folder = FolderOfPath(file);
  }
  line.argv.push_back(line.file);
  return line;
}

ProgramLine ReadProgramLine(std::string_view field) {
  const size_t bar = field.find('|');
  // Without a "|", bar is npos and substr takes the whole field.
  ProgramLine line = ProgramFile(field.substr(0, bar));
  if (bar != std::string_view::npos) {
    std::vector<std::string> args = SplitArguments(field.substr(bar + 1));
    line.argv.insert(line.argv.end(), args.begin(), args.end());
  }
  return line;
}

std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  // Kept apart from current being empty, so that "" still counts: a "b c"d "" gives a, b cd and an
  // empty argument.
  bool inToken = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inToken = true;  // "" is an empty argument
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inToken) out.push_back(std::move(current));
      current.clear();
      inToken = false;
    } else {
      current += c;
      inToken = true;
    }
  }
  if (inToken) out.push_back(std::move(current));
  return out;
}

std::string QuotedCommandLine(std::string_view field) {
  const size_t bar = field.find('|');
  if (bar == std::string_view::npos) return "\"" + std::string(field) + "\"";
  return "\"" + std::string(field.substr(0, bar)) + "\" " + std::string(field.substr(bar + 1));
}

}  // namespace dw
