#pragma once
// The sensors' label codes: the temperature and voltage boards ("temp1" to
// "volt4") and the families whose code carries a sensor number or a key:
// the hardware monitors ("mbm", "sf"), the interface kit ("phid") and the
// Map Monkey program ("mm").
#include <string>
#include <string_view>

namespace dw {

class LabelFamilies;

void RegisterSensorCodes(LabelFamilies& families);

// Each takes the code as written and its format with its quotes.
std::string MBMSensorText(const std::string& code, const std::string& format);
std::string SpeedFanSensorText(const std::string& code, const std::string& format);
std::string PhidgetSensorText(const std::string& code, const std::string& format);
// The link's own answer: "N/A" without a link, and while it is not up.
std::string MapMonkeyText(std::string_view code, std::string_view format);

}  // namespace dw
