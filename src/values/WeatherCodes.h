#pragma once
// The weather label codes ("w_dnam", "w_tmp", "w_2day_hi" ...): texts made
// of the weather record's fields, the unit texts the answer named and a few
// fixed texts. They only read the record the weather client parsed; nothing
// is fetched or converted here.
namespace dw {

class LabelFamilies;

void RegisterWeatherCodes(LabelFamilies& families);

}  // namespace dw
