#pragma once
// A test skin's radio screen made like the shipped one: it shows the presets
// in a play list, so the preset words and list taps have rows to work on.
#include <string>

#include "command/CommandHooks.h"
#include "screen/SkinForm.h"
#include "touchlist/TouchList.h"

namespace dw::test {

inline void GiveTheRadioScreenAPresetList(CommandHooks& hooks) {
  auto load = hooks.LoadSkin;
  hooks.LoadSkin = [load](const std::string& folder, const std::string& file, SkinForm& s, bool silent) {
    if (!load(folder, file, s, silent)) return false;
    if (file != "radio_player.skin") return true;
    s.Window().SetBounds(0, 0, 320, 240);
    s.PL = &s.Window().Add<TouchList>("PL", 0);
    s.PL->SetBounds(0, 0, 200, 100);
    s.ShowPL = true;
    return true;
  };
}

}  // namespace dw::test
