/*
 * Turns a preset command into a save or load of one file, then replaces the command text and asks
 * for a restart. The name is checked and made a path first; with eqboost on, loudness is taken off
 * before the file work and put back after it. A refused name skips only the file step: the rest,
 * including the new command word, still happens.
 */
#include "playback/mixer/PresetCommand.h"

#include <vector>

#include "command/CommandFields.h"
#include "command/CommandText.h"
#include "playback/mixer/AudioPreset.h"
#include "playback/mixer/Loudness.h"
#include "playback/mixer/Mixer.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr const char* kPresetCommandStep = "preset";

// The player's bands are saved and loaded as the user set them: the
// volume-dependent boost comes off first and goes back on afterwards, for
// the master volume as it then stands.
void RemoveLoudness() {
  // 65536 is one above the top of the volume scale, 65535.
  Step(kPresetCommandStep, [] { ApplyLoudness(65536); });
}
void RestoreLoudness() {
  Step(kPresetCommandStep, [] {
    // Without a master volume nothing is put back.
    if (auto master = GetSourceVolume(MasterPosition())) ApplyLoudness(*master);
  });
}

bool NameLeavesFolder(std::string_view name) {
  // Plain text matching: "a..b" is refused as well as "../a".
  return name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
         name.find("..") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> PresetFilePath(std::string_view name) {
  // Trimmed before the test, so a name of blanks alone counts as empty.
  name = text::TrimSpaces(name);
  if (NameLeavesFolder(name)) return std::nullopt;
  const auto& shell = app().shell;
  const std::string folder = paths::ToDiskFolder(shell.Variables.Get("presetspath").value_or(""), shell.drivemap);
  const std::string path = paths::Join(folder, std::string(name) + ".pst");
  // A file whose name differs only in case is the same preset.
  return paths::Resolve(path).value_or(path);
}

StageResult PresetCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const std::string name = f.size() > 1 ? f[1] : std::string();
  const std::optional<std::string> path = PresetFilePath(name);
  if (!path)
    WriteDebugLog("WARNING! preset: \"" + name + "\" names no file in the presets folder (it is empty or holds \"/\", "
                  "\"\\\" or \"..\"); nothing is read or written");
  // Read once, so that removing and restoring go by the same answer.
  const bool boost = app().startup.DynEQ.eqboost;

  if (Repeat) {
    if (boost) RemoveLoudness();
    if (path) Step(kPresetCommandStep, [&] { SaveAudioPreset(*path); });
    if (boost) RestoreLoudness();
    Cmd = text::Quoted("presetsaved");
    return StageResult::Restart;
  }

  const PresetLoadMode mode = f.size() > 2 ? PresetLoadModeFromWord(f[2]) : PresetLoadMode::All;
  // A load in Mixer mode leaves the boost in place throughout.
  const bool aroundLoad = boost && mode != PresetLoadMode::Mixer;
  if (aroundLoad) RemoveLoudness();
  if (path) Step(kPresetCommandStep, [&] { LoadAudioPreset(*path, mode); });
  if (aroundLoad) RestoreLoudness();
  if (SkinForm* screen = Screen.Get()) Step(kPresetCommandStep, [&] { screen->UpdateSliders(); });
  Cmd = text::Quoted("presetloaded");
  return StageResult::Restart;
}

}  // namespace dw
