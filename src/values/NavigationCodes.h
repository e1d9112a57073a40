#pragma once
// The position's label codes: the nearest ZIP entry, the map screen's
// address, the GPS fix, the water sentences of a depth sounder and the
// navigation program's window.
#include <optional>
#include <string>
#include <string_view>

namespace dw {

class LabelFamilies;

void RegisterNavigationCodes(LabelFamilies& families);

// Field 1 of a water sentence ("$SDMTW,18.5,C*hh") as the water codes show
// it: every "." and "," removed, the number read, divided by 10 (the field
// carries one decimal). At most 15 digits are read. nullopt when there is
// no field 1.
std::optional<double> WaterSentenceValue(std::string_view sentence);

}  // namespace dw
