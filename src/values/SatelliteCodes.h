#pragma once
// The XM and Sirius receivers' label codes: the tuned channel's name and
// category, the selected favourites list, the signal levels, the Sirius
// antenna text, and "xminfo;ch;template" / "srinfo;ch;template", any
// channel of the line-up by its number.
namespace dw {

class LabelFamilies;

void RegisterSatelliteCodes(LabelFamilies& families);

}  // namespace dw
