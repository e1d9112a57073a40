/*
 * Applies a skin folder's two settings files to the running program, one line at a time. A
 * general.ini line is looked up in a key table whose setter stores the number in the screen or in
 * the shell settings. A skin.ini line is split once, may add a name to the preload or keep-loaded
 * list, and is then stored as a variable. Both lists keep an unused entry 0, which the duplicate
 * test and the keep-loaded count rely on. LoadSkinIni takes its folder from shell.skinpath, so
 * that must be set first, and it adjusts the screen limit only after the lists are filled.
 */
#include "skin/SkinFolderSettings.h"

#include <algorithm>
#include <optional>

#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {

namespace {

using Setter = void (*)(SkinForm&, double);

// Stores a rounded 16-bit value; one that does not fit changes nothing.
template <int16_t SettingsValues::*Field>
void Setting16(SkinForm&, double v) {
  if (auto n = num::ToInt16(v)) app().shell.*Field = *n;
}

// A 32-bit size or place of the screen; the window follows at once.
template <int32_t SkinForm::*Field>
void Geometry(SkinForm& s, double v) {
  auto n = num::ToInt32(v);
  if (!n) return;
  s.*Field = *n;
  platform::Form& w = s.Window();
  // At most one of these four tests holds for an instance. For OW and OH none does, so a design
  // size is stored without touching the window. The other three bounds are read back from the
  // window, so size and position keys may come in either order.
  if constexpr (Field == &SkinForm::W) w.SetBounds(w.Left(), w.Top(), *n, w.Height());
  if constexpr (Field == &SkinForm::H) w.SetBounds(w.Left(), w.Top(), w.Width(), *n);
  if constexpr (Field == &SkinForm::PosX) w.SetBounds(*n, w.Top(), w.Width(), w.Height());
  if constexpr (Field == &SkinForm::PosY) w.SetBounds(w.Left(), *n, w.Width(), w.Height());
}

struct GeneralKey {
  std::string_view key;
  Setter set;
};

// Keys must be in lower case here: GeneralLine lowers the name it reads and then compares exactly.
constexpr GeneralKey kGeneralKeys[] = {
    {"originalwidth", Geometry<&SkinForm::OW>},
    {"originalheight", Geometry<&SkinForm::OH>},
    {"showwidth", Geometry<&SkinForm::W>},
    {"showheight", Geometry<&SkinForm::H>},
    {"xposition", Geometry<&SkinForm::PosX>},
    {"yposition", Geometry<&SkinForm::PosY>},
    {"gammadayred", Setting16<&SettingsValues::gammadayred>},
    {"gammadaygreen", Setting16<&SettingsValues::gammadaygreen>},
    {"gammadayblue", Setting16<&SettingsValues::gammadayblue>},
    {"gammanightred", Setting16<&SettingsValues::gammanightred>},
    {"gammanightgreen", Setting16<&SettingsValues::gammanightgreen>},
    {"gammanightblue", Setting16<&SettingsValues::gammanightblue>},
    {"dimmerday", Setting16<&SettingsValues::dimmerday>},
    {"dimmernight", Setting16<&SettingsValues::dimmernight>},
};

// One general.ini line: the key before the first "=", the number between
// the first and a second "=".
void GeneralLine(std::string_view line, SkinForm& screen) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  const std::string key = text::ToLower(text::TrimSpaces(line.substr(0, eq)));
  std::string_view value = line.substr(eq + 1);
  // "showwidth=800=x" leaves "800". Without a second "=" find gives npos, and substr then keeps
  // the whole rest.
  value = value.substr(0, value.find('='));
  for (const GeneralKey& k : kGeneralKeys)
    if (k.key == key) return k.set(screen, num::LeadingNumber(text::TrimSpaces(value)));
}

// A skin.ini value joins a list unless it is empty or listed already.
void JoinList(std::vector<std::string>& list, std::string_view value) {
  // The list must already hold its entry 0. A name pushed into an empty list would land there,
  // where ListHolds does not look, and could be added twice.
  const std::string name = text::ToLower(text::TrimSpaces(value));
  if (!name.empty() && !ListHolds(list, name)) list.push_back(name);
}

struct SkinIniEntry {
  std::string key;  // lower case; empty for a line without "="
  std::string value;
};

// A line's key and value; none for an empty line or a comment.
std::optional<SkinIniEntry> ReadSkinIniLine(const std::string& line) {
  // The blank test comes first because front() needs at least one character. The comment marks
  // count only as the very first character of the line.
  if (text::TrimSpaces(line).empty() || line.front() == '#' || line.front() == '/') return std::nullopt;
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return SkinIniEntry{};
  // The value is passed on untrimmed: JoinList trims it for the lists, while the variable gets the
  // text as it stands.
  return SkinIniEntry{text::ToLower(line.substr(0, eq)), line.substr(eq + 1)};
}

// The main menu is loaded anyway and is never preloaded.
bool NamesPreload(const SkinIniEntry& entry) {
  // Both readers of skin.ini use this test, so they agree on what counts as a preload. A "preload"
  // line naming menu.skin still sets its variable.
  return entry.key == "preload" && text::ToLower(text::TrimSpaces(entry.value)) != "menu.skin";
}

void SkinIniLine(const std::string& line) {
  const auto entry = ReadSkinIniLine(line);
  if (!entry) return;
  const std::string& key = entry->key;
  const std::string& value = entry->value;
  ShellState& shell = app().shell;
  if (NamesPreload(*entry)) JoinList(shell.preload, value);
  if (key == "keeploaded") JoinList(shell.keeploaded, value);
  // A line without "=" names no variable.
  if (!key.empty()) shell.Variables.Set(key, value);
}

}  // namespace

bool ReadGeneralIni(const std::string& path, SkinForm& screen) {
  auto lines = text::ReadLines(path);
  if (!lines) return false;
  // Each line is a step of its own, so one that fails does not stop the lines after it.
  for (const std::string& line : *lines) Step("general.ini", [&] { GeneralLine(line, screen); });
  // Tested after the whole file, as the key may stand on any line. A design size the screen held
  // before the read also counts.
  if (screen.OW == 0) WriteDebugLog("WARNING! LoadSkin: general.ini gives no originalwidth; scaling by it is skipped");
  if (screen.OH == 0)
    WriteDebugLog("WARNING! LoadSkin: general.ini gives no originalheight; scaling by it is skipped");
  return true;
}

void LoadSkinIni() {
  ShellState& shell = app().shell;
  // A file that is not found or cannot be read only skips the lines; control still reaches the
  // limit rule below.
  if (auto found = paths::Resolve("skin.ini", paths::ToSlashes(shell.skinpath))) {
    if (auto lines = text::ReadLines(*found))
      for (const std::string& line : *lines) Step("skin.ini", [&] { SkinIniLine(line); });
  }
  ApplyKeepLoadedLimit();
}

std::vector<std::string> SkinIniPreloads(const std::string& skinFolder) {
  // The empty name fills the unused entry 0, so that JoinList's duplicate test sees the first real
  // name. It is taken out again before the return, so the result starts with a real name at index
  // 0.
  std::vector<std::string> names{""};
  if (auto found = paths::Resolve("skin.ini", paths::ToSlashes(skinFolder)))
    if (auto lines = text::ReadLines(*found))
      for (const std::string& line : *lines)
        if (auto entry = ReadSkinIniLine(line); entry && NamesPreload(*entry)) JoinList(names, entry->value);
  names.erase(names.begin());
  return names;
}

bool ListHolds(const std::vector<std::string>& list, std::string_view name) {
  const std::string_view wanted = text::TrimSpaces(name);
  // Starts at 1 to pass over entry 0; a list with no more than that entry holds nothing.
  for (size_t i = 1; i < list.size(); ++i)
    if (text::IEquals(text::TrimSpaces(list[i]), wanted)) return true;
  return false;
}

void ApplyKeepLoadedLimit() {
  ShellState& shell = app().shell;
  if (shell.screenlimit == 0) return;
  // Entry 0 is not a screen: a list of three entries keeps 2. A limit of 2 then becomes 3, while a
  // limit of 5 stays.
  const size_t kept = shell.keeploaded.empty() ? 0 : shell.keeploaded.size() - 1;
  // A negative limit is compared as 0, since the cast to size_t would make it huge. If the raised
  // limit does not fit 16 bits, the old one stays.
  if (kept >= static_cast<size_t>(std::max<int16_t>(shell.screenlimit, 0)))
    if (auto limit = num::ToInt16(static_cast<double>(kept) + 1)) shell.screenlimit = *limit;
}

}  // namespace dw
