#include "command/Variables.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/system/AtomicFile.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr size_t kMaxExpandedBytes = size_t{4} << 20;

// The file replaced whole, so that a failure leaves the old one as it was.
// The settings file may hold a service key: it is kept for its owner alone.
bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines, std::string* error) {
  std::string bytes;
  for (const std::string& line : lines) bytes.append(line).append("\r\n");
  const bool settings = text::IEquals(path.filename().string(), "dw.ini");
  return platform::WriteFileAtomic(path.string(), bytes, error,
                                   settings ? platform::FileAccess::OwnerOnly : platform::FileAccess::Kept);
}

// A line's key matches when its text up to and including its first "="
// equals Key & "=" over that length, any letter case.
bool KeyMatches(std::string_view line, const std::string& keyEq) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  return text::IEquals(line.substr(0, eq + 1), std::string_view(keyEq).substr(0, eq + 1));
}

}  // namespace

std::string& ExpandVariables(std::string& text) {
  size_t p = text.find('$');
  if (p == std::string::npos) return text;
  const VariableStore& vars = app().shell.Variables;
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;  // text before this is in out already
  while (p != std::string::npos) {
    const size_t q = text.find('$', p + 1);
    if (q == std::string::npos) break;
    const std::string* value = vars.Find(std::string_view(text).substr(p + 1, q - p - 1));
    const size_t size = value ? value->size() : 0;
    const size_t refSize = q - p + 1;
    if (size > refSize && out.size() + (p - copied) + size + (text.size() - q - 1) > kMaxExpandedBytes) break;
    out.append(text, copied, p - copied);
    if (value) out += *value;
    copied = q + 1;
    // The search goes on behind the value, never inside it. Behind a
    // reference that gave nothing, one character is passed over first.
    const size_t next = size != 0 ? q + 1 : q + 2;
    p = next < text.size() ? text.find('$', next) : std::string::npos;
  }
  out.append(text, copied, std::string::npos);
  text = std::move(out);
  return text;
}

void SaveToIni(std::string_view Key, std::string_view Line, std::string_view File) {
  const std::string base = File == "dw" ? ConfigPath("dw") : std::string(File);
  // The file is found as the loaders find it: the exact name first, else
  // the same name in another letter case. Writing the exact name beside
  // "Skin.ini" would make a second file that the loaders then read instead.
  std::filesystem::path ini = base + ".ini";
  if (std::optional<std::string> existing = paths::Resolve(ini.string())) ini = *existing;
  // Nothing may add lines to a settings file or write a line no key reads.
  if (Line.find_first_of("\r\n") != std::string_view::npos || Key.find('=') != std::string_view::npos) {
    WriteDebugLog("ERROR: SAVETOINI refused a key or line that would break " + ini.string());
    return;
  }
  std::error_code ec;
  std::string why;
  if (!std::filesystem::exists(ini, ec)) {
    if (!WriteLines(ini, {std::string(Line)}, &why))
      WriteDebugLog("ERROR: SAVETOINI could not write " + ini.string() + ": " + why);
    return;
  }
  const std::optional<std::string> bytes = text::ReadBytes(ini.string());
  if (!bytes) {
    WriteDebugLog("ERROR: SAVETOINI could not read " + ini.string());
    return;
  }
  const std::string keyEq = std::string(Key) + "=";
  std::vector<std::string> lines = text::SplitLines(*bytes);
  bool matched = false;
  for (std::string& line : lines) {
    if (!KeyMatches(line, keyEq)) continue;
    line = Line;
    matched = true;
  }
  if (!matched) lines.emplace_back(Line);
  if (!WriteLines(ini, lines, &why)) {
    WriteDebugLog("ERROR: SAVETOINI could not replace " + ini.string() + ": " + why);
    return;
  }
  WriteDebugLog("SAVETOINI: " + ini.string());
}

}  // namespace dw
