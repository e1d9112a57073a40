#pragma once
// The GPS object other programs read the fix through, and open or close the
// receiver's port with. On Linux a program reaches it over the local bus: it
// announces a window of class "Trailhound.GPS" (it counts as one client for
// as long as it stays connected) and sends a member's name as a text to the
// title "Trailhound.GPS"; the answer comes back as a text to its window's
// caption, "<member>||<value>":
//
//   Lat, Lon, Alt, Speed   numbers as "C" writes them ("48.1173")
//   Hdg, Sats, Clients     whole numbers
//   Valid                  "True" or "False"
//   NMEA;<id>              the last sentence of that id (any case) whole,
//                          its CR included; "" when none came
//   ClosePORT, OpenPort    close or open the receiver's port "gpsport"
//                          (never any other); answered with no value
//
// Member names match in any case. A text of a program that did not announce
// that class, an unknown member or one too long is refused with one log line
// and no answer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dw {

inline constexpr const char* kGpsObjectTitle = "Trailhound.GPS";
inline constexpr const char* kGpsObjectClass = "Trailhound.GPS";
// No member text is longer ("NMEA;" and a sentence id).
inline constexpr size_t kGpsObjectMaxText = 128;

// The programs connected now that announced the GPS object's class, at most
// the 16-bit limit.
int16_t GPSClients();

// Runs one member text and answers "<member>||<value>"; none, with why,
// for a text that names no member.
std::optional<std::string> RunGpsObjectMember(std::string_view text, std::string& why);

// A text from the bus peer: checked, run and answered to the peer's window.
void ReceiveGpsObjectText(uint64_t peer, const std::string& text);

// Lets the bus route texts for "Trailhound.GPS" to the object.
void InstallGpsObject();

}  // namespace dw
