#pragma once
// The list label codes: what the current screen's play list, browser list,
// phone list, custom list and the focused list hold.
namespace dw {

class LabelFamilies;

void RegisterListCodes(LabelFamilies& families);

}  // namespace dw
