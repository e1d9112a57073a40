#include "command/Variables.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr size_t kMaxExpandedBytes = size_t{4} << 20;

// Replaces every whole occurrence of ref, left to right. False, with the
// text unchanged, when the result would pass the size bound.
bool ReplaceAll(std::string& text, std::string_view ref, std::string_view value) {
  size_t count = 0;
  for (size_t at = text.find(ref); at != std::string::npos; at = text.find(ref, at + ref.size())) ++count;
  if (value.size() > ref.size() && text.size() + count * (value.size() - ref.size()) > kMaxExpandedBytes)
    return false;
  std::string out;
  out.reserve(text.size() + count * value.size());
  size_t from = 0;
  for (size_t at = text.find(ref); at != std::string::npos; at = text.find(ref, from)) {
    out.append(text, from, at - from);
    out += value;
    from = at + ref.size();
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
  return true;
}

bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string& line : lines) out << line << "\r\n";
  out.flush();
  return static_cast<bool>(out);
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
  const VariableStore& vars = app().shell.Variables;
  size_t p = text.find('$');
  while (p != std::string::npos) {
    const size_t q = text.find('$', p + 1);
    if (q == std::string::npos) break;
    const std::string ref = text.substr(p, q - p + 1);
    const std::string value = vars.Get(text::ToLower(ref.substr(1, ref.size() - 2))).value_or("");
    if (!ReplaceAll(text, ref, value)) break;
    const size_t from = value.empty() ? p + 1 : p + value.size();
    p = from < text.size() ? text.find('$', from) : std::string::npos;
  }
  return text;
}

void SaveToIni(std::string_view Key, std::string_view Line, std::string_view File) {
  const std::string base = File == "dw" ? ConfigPath("dw") : std::string(File);
  const std::filesystem::path ini = base + ".ini", fresh = base + ".new";
  // Nothing may add lines to a settings file or write a line no key reads.
  if (Line.find_first_of("\r\n") != std::string_view::npos || Key.find('=') != std::string_view::npos) {
    WriteDebugLog("ERROR: SAVETOINI refused a key or line that would break " + ini.string());
    return;
  }
  std::error_code ec;
  if (!std::filesystem::exists(ini, ec)) {
    if (!WriteLines(ini, {std::string(Line)})) WriteDebugLog("ERROR: SAVETOINI could not write " + ini.string());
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
  if (!WriteLines(fresh, lines)) {
    if (std::filesystem::is_regular_file(fresh, ec)) std::filesystem::remove(fresh, ec);
    WriteDebugLog("ERROR: SAVETOINI could not write " + fresh.string());
    return;
  }
  std::filesystem::rename(fresh, ini, ec);
  if (ec) {
    WriteDebugLog("ERROR: SAVETOINI could not replace " + ini.string() + ": " + ec.message());
    return;
  }
  WriteDebugLog("SAVETOINI: " + ini.string());
}

}  // namespace dw
