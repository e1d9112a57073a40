#pragma once
// The built-in indicator codes (phone, navigation, weather, player and
// mixer, radio, keyboard and lists, "online"), each with its rule.
#include <string_view>

#include "values/IndicatorQuery.h"

namespace dw {

using IndicatorRule = void (*)(IndicatorQuery& query);

// The rule of a lower-cased code; nullptr when no built-in code matches.
IndicatorRule FindBuiltinIndicator(std::string_view lowerCode);

}  // namespace dw
