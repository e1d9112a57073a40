#pragma once
// The event list: the command texts that report what happened (a skin
// started, a screen changed, a button was pressed). An event does nothing by
// itself; plug-ins and exec-table rows give it a meaning.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// Builds app().command.EventNames once, at start-up: 28 names in their
// fixed order ("ONPLSELCLICK" stands twice).
void BuildEventNames();

// The whole text, in any letter case, is one of the names: "onscreenchange"
// is the event, "ONSCREENCHANGEX" is not.
bool IsEventName(std::string_view text);

}  // namespace dw
