#pragma once
// The clock label codes: "time", "date" and "today".
namespace dw {

class LabelFamilies;

void RegisterClockCodes(LabelFamilies& families);

}  // namespace dw
