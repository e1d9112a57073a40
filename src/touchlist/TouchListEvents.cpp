#include "touchlist/TouchListEvents.h"

#include <optional>

#include "shell/Numbers.h"

namespace dw {
namespace {

// The index after the four letters of a tag.
std::optional<int32_t> TagIndex(std::string_view tag) { return num::ToInt32(num::LeadingNumber(tag.substr(4))); }

// Handlers are called through copies: a handler may replace itself.
bool RaiseIndexed(std::function<void(int32_t)> event, std::string_view tag) {
  const auto index = TagIndex(tag);
  if (!index) return false;
  if (event) event(*index);
  return true;
}

}  // namespace

bool RaiseEventTag(std::string_view tag, const TouchListEvents& events) {
  const std::string_view kind = tag.substr(0, 4);
  if (kind == "CLCK") return RaiseIndexed(events.Click, tag);
  if (kind == "DBCK") return RaiseIndexed(events.DBLClick, tag);
  if (kind == "MDWN") return RaiseIndexed(events.MouseDown, tag);
  if (kind == "SCLK") return RaiseIndexed(events.SelClick, tag);
  if (kind == "SCRL") {
    if (auto scrolled = events.Scrolled) scrolled();
    return true;
  }
  if (kind == "FLCK") {
    if (auto flick = events.Flick) flick(tag.size() < 5 || tag[4] != '-');
    return true;
  }
  return false;
}

}  // namespace dw
