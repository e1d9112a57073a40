#include "command/words/SettingsFileWords.h"

#include <vector>

#include "command/CommandFields.h"
#include "command/words/VariableWords.h"
#include "command/Variables.h"
#include "shell/App.h"
#include "shell/Paths.h"
#include "shell/Step.h"

namespace dw {
namespace {

// Field 1 is the key as written; the value is the raw rest behind it. An
// empty key names no setting: a line "=value" would only clutter the file.
void SaveLine(const std::string& Cmd, const std::string& file) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2 || f[1].empty()) return;
  const std::string& key = f[1];
  Step("Exec", [&] { SaveToIni(key, key + "=" + PlusPlusAsChain(RawRestAfterField1(Cmd, f)), file); });
}

}  // namespace

StageResult SaveToIniCommand(std::string& Cmd, ScreenHandle, bool&) {
  SaveLine(Cmd, "dw");
  return StageResult::None;
}

StageResult SaveToSkinCommand(std::string& Cmd, ScreenHandle, bool&) {
  SaveLine(Cmd, paths::Join(paths::ToSlashes(app().shell.skinpath), "skin"));
  return StageResult::None;
}

}  // namespace dw
