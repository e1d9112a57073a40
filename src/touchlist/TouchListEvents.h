#pragma once
// What a touch list reports to the screen that holds it. The list never
// calls these from inside one of its members: every member only queues a
// tag, and the list's event timer hands out one tag per tick, after the
// member and its caller have returned.
#include <cstdint>
#include <functional>
#include <string_view>

namespace dw {

struct TouchListEvents {
  std::function<void(int32_t index)> Click;      // "CLCK" & index
  std::function<void(int32_t index)> DBLClick;   // "DBCK" & index
  std::function<void(int32_t index)> MouseDown;  // "MDWN" & index
  std::function<void(int32_t index)> SelClick;   // "SCLK" & index: a touch on the selected row
  std::function<void()> Scrolled;                // "SCRL"
  std::function<void(bool leftRight)> Flick;     // "FLCK+" true, "FLCK-" false
};

// Raises the event a tag stands for; a tag of no known kind, or with an
// index that is no 32-bit number, raises nothing. Answers whether a known
// event was recognised (whether or not anyone listens).
bool RaiseEventTag(std::string_view tag, const TouchListEvents& events);

}  // namespace dw
