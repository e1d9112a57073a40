#pragma once
// The phone words that place and handle calls, and the verbs that dial a
// number given with them.
#include "command/WordTable.h"

namespace dw {

// "number_home_rozed" ... "number_other_rozed" dial that number of the
// selected contact (on choose_save_number.skin they store the typed number
// as that field instead), "number_manual_rozed" the typed number,
// "dial_rozed" and "accept_call_rozed" the plain dial (which accepts a
// ringing call), "hangup_call_rozed" and "ignore_call_rozed".
void RegisterCallWords(WordTable& words);

// "dial_rozed;N" and "rozed_dial;N": dial N.
void RegisterCallArgsWords(WordTable& verbs);

}  // namespace dw
