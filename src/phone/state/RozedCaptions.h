#pragma once
// The captions of the phone screens: the name shown for an unknown caller,
// the three call-state captions and the titles of the eleven phone lists,
// each with its default and replaceable through Rozed.ini in the Config
// folder.
#include <string>
#include <string_view>

namespace dw {

struct PhoneState;

// Puts the default captions into the phone state.
void SetDefaultPhoneCaptions(PhoneState& phone);

// Reads the caption lines of a Rozed.ini text (already decoded) into the
// phone state: "key = value", the key without regard to case, the value up
// to a second "=" with its case kept; the later of two lines with one key
// wins. Lines that are empty or begin with "#" are skipped; a line without
// "=" and an unknown key change nothing and are named in the debug log.
void ReadPhoneCaptions(std::string_view text, PhoneState& phone);

// Reads Rozed.ini (found without regard to case) when there is one; a
// missing or unreadable file leaves the captions as they are.
void LoadPhoneCaptions(const std::string& path, PhoneState& phone);

}  // namespace dw
