#include "command/words/TextFileWords.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "command/CommandFields.h"
#include "command/words/VariableWords.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Step.h"

namespace dw {
namespace {

// The label text as one line: a CR or LF inside would start another line,
// so each becomes a blank.
std::string OneLine(const std::vector<std::string>& f) {
  auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
  std::string line = QuotedFormatLabelText(field(2), field(3));
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  line += "\r\n";
  return line;
}

// A file that is there must be an ordinary one that may be written; a
// missing one is created.
bool MayWrite(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (st.type() == std::filesystem::file_type::not_found) return true;
  return !ec && platform::IsWritableRegularFile(path);
}

// The target and the line of a command, or nothing when it has no path.
struct TextFileWrite {
  std::string path;
  std::string line;
};
std::optional<TextFileWrite> Prepare(const std::string& Cmd) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return std::nullopt;
  std::string path = TextFileOnDisk(f[1]);
  if (path.empty() || !MayWrite(path)) return std::nullopt;
  return TextFileWrite{std::move(path), OneLine(f)};
}

}  // namespace

std::string TextFileOnDisk(std::string_view path) {
  std::string mapped = paths::MapDrive(path, app().shell.drivemap);
  if (mapped.empty()) return {};
  if (mapped.front() != '/') mapped = DataPath(mapped);
  if (std::optional<std::string> existing = paths::Resolve(mapped)) return *existing;
  // The file is missing: its folder may still be named in another case.
  const size_t slash = mapped.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return mapped;
  if (std::optional<std::string> folder = paths::Resolve(mapped.substr(0, slash)))
    return paths::Join(*folder, mapped.substr(slash + 1));
  return mapped;
}

StageResult WriteToFileCommand(std::string& Cmd, ScreenHandle, bool&) {
  Step("Exec", [&] {
    if (std::optional<TextFileWrite> w = Prepare(Cmd)) platform::WriteFileAtomic(w->path, w->line);
  });
  return StageResult::None;
}

StageResult AddToFileCommand(std::string& Cmd, ScreenHandle, bool&) {
  Step("Exec", [&] {
    std::optional<TextFileWrite> w = Prepare(Cmd);
    if (!w) return;
    platform::AppendFileAtomic(w->path, w->line, kMaxAddToFileBytes);
  });
  return StageResult::None;
}

}  // namespace dw
