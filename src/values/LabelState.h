#pragma once
// The label resolver's share of the program-wide state: the code families,
// the cache of SetLabelByTag and the services of other subsystems that
// label codes read.
#include <cstdint>
#include <functional>
#include <string>

#include "extensions/PluginManager.h"
#include "values/LabelFamilies.h"

namespace dw {

struct LabelState {
  LabelFamilies Families = BuiltInLabelFamilies();
  // The index of the label SetLabelByTag found last, on whatever screen was
  // current then; 0 for none. Only a cache: checked on every use.
  int32_t LabelIndex = 0;
  // How many times SetLabelByTag searched a screen's labels.
  uint64_t LabelSearches = 0;
  // A slider code's position, 0 to 65536 (the sliders install it); while
  // empty the "sld;" code shows nothing.
  std::function<int32_t(const std::string& code, bool vertical)> GetSliderValue;
  // The plug-in manager's answer to a "pluginmgr|" code.
  std::function<std::string(const std::string& text)> PluginManagerInfo = PluginLabelText;
};

}  // namespace dw
