#include "values/ClockCodes.h"

#include <string>
#include <string_view>

#include "platform/Runtime.h"
#include "platform/loop/SystemClock.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "values/ClockFormat.h"
#include "values/LabelFamilies.h"
#include "values/LabelFormat.h"

namespace dw {

namespace {

// A label's format field also holds its alignment word: a format found
// within these texts is no time or date format.
constexpr std::string_view kTimeAlignments = "time, center, right, left, scroll-center, scroll-left, scroll-right";
constexpr std::string_view kDateAlignments = "date, center, right, left, scroll-center, scroll-left, scroll-right";

platform::LocalDateTime Now() {
  if (app().runtime) return app().runtime->GetClock().Local();
  return platform::SystemClock().Local();
}

// The format text to use: the part's own, or the setting when the part has
// none or names an alignment.
std::string ChosenFormat(const std::string& format, std::string_view alignments, const std::string& setting) {
  const std::string inner(FormatInner(format).value_or(""));
  if (alignments.find(text::ToLower(inner)) != std::string::npos) return setting;
  return inner;
}

std::string TimeValue(const LabelPart& part) {
  const platform::LocalDateTime now = Now();
  const std::string format = ChosenFormat(part.format, kTimeAlignments, app().shell.timeformat);
  return format.empty() ? TimeText(now) : FormatClock(format, now);
}

std::string DateValue(const LabelPart& part) {
  const platform::LocalDateTime now = Now();
  const std::string format = ChosenFormat(part.format, kDateAlignments, app().shell.dateformat);
  return format.empty() ? ShortDateText(now) : FormatClock(format, now);
}

}  // namespace

void RegisterClockCodes(LabelFamilies& families) {
  families.Add(LabelRow::Clock, "time", TimeValue);
  families.Add(LabelRow::Clock, "date", DateValue);
  families.Add(LabelRow::Clock, "today", DateValue);
}

}  // namespace dw
