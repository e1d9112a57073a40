#pragma once
// What the phone list screens keep between a fill and the selections that
// follow: the list the selection belongs to, the row last selected in each
// list, the calls a call list shows, and how a row shows a date. Kept
// beside the App object and made afresh with it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "phone/PhoneState.h"

namespace dw {

struct PhoneListState {
  // The list (0..10) whose entry the phone state's contact or entry values
  // hold; another number when none does.
  int16_t SelectedListNo = 0;
  // The row last selected in each list, by list number: a refill selects
  // it again. Kept for the whole run, never saved.
  std::array<int32_t, phonelist::kCount> ListRowMemory{};
  // While a call list is shown, element r is a copy of the call in row r as
  // stored when the fill began; one blank element when no row is shown.
  std::vector<CallEntry> ShownCalls;
  // A stored entry date as a row shows it, in the "dateformat" pattern (the
  // label values install it). Empty: the date as stored.
  std::function<std::string(std::string_view stored)> ListDateText;
};

PhoneListState& phoneLists();
// A fresh App starts a fresh one.
void ResetPhoneListState();

}  // namespace dw
