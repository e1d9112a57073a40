#pragma once
// Our own formatter for the time and date formats of labels and settings:
// d to dddddd, w, ww, m to mmmm, q, y, yy, yyyy, h, hh, n, nn, s, ss,
// ttttt, c, the AM/PM forms, "\" and quoted text, ":" and "/". Names and
// the system's date and time forms come from the LC_TIME locale; weeks
// begin on Sunday and week 1 holds 1 January.
#include <string>
#include <string_view>

#include "platform/loop/Clock.h"

namespace dw {

// The date and time formatted with format; "" for a date that does not
// exist.
std::string FormatClock(std::string_view format, const platform::LocalDateTime& when);

// The system's short date form ("%x") and time form ("%X") of the moment.
std::string ShortDateText(const platform::LocalDateTime& when);
std::string TimeText(const platform::LocalDateTime& when);

}  // namespace dw
