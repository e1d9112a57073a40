#include "shell/ProgramLine.h"

#include <unistd.h>

#include <cstdlib>

#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

std::string CurrentFolder() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

bool IsProgramFile(const std::string& path) {
  return paths::FileExists(path) && ::access(path.c_str(), X_OK) == 0;
}

// The first program of that name in PATH's folders; the name as it stands
// when none has it.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (name.empty() || !path) return name;
  for (std::string_view folder : text::SplitAt(path, ':')) {
    // An empty entry is the current folder.
    std::string candidate = paths::Join(folder.empty() ? std::string_view(".") : folder, name);
    if (!IsProgramFile(candidate)) continue;
    if (candidate.front() != '/') candidate = paths::Join(CurrentFolder(), candidate);
    return candidate;
  }
  return name;
}

}  // namespace

ProgramLine ProgramFile(std::string_view program) {
  ProgramLine line;
  std::string file = paths::MapDrive(program, app().shell.drivemap);
  if (file.find('/') == std::string::npos) {
    line.file = FindOnPath(file);
  } else {
    if (auto found = paths::Resolve(file)) file = *found;
    // Absolute before the child changes its folder, which would otherwise
    // change what a relative name means.
    if (file.front() != '/') file = paths::Join(CurrentFolder(), file);
    line.file = file;
    line.folder = FolderOfPath(file);
  }
  line.argv.push_back(line.file);
  return line;
}

ProgramLine ReadProgramLine(std::string_view field) {
  const size_t bar = field.find('|');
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
