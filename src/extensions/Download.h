#pragma once
// Fetching one web address with a plain GET: the body written to a file or
// handed back as a text. The calls wait for the answer with the event loop
// running, so the screen draws, timers fire and new commands queue behind the
// one that waits. A wait ends at `internettimeout` seconds, or when the
// program is asked to close. Only a 2xx answer (or a file read) of at most
// 1 MiB counts; every failure writes one "ERROR: Internet: " line naming the
// address (secrets in it hidden) and the reason.
#include <cstdint>
#include <string>

namespace dw {

// 1 when the answer was written to path (through the atomic writer, blanks at
// both ends trimmed, no line end added); 0 otherwise, and the old file stays.
int16_t DownloadToFile(const std::string& address, const std::string& path);

// The answer with blanks at both ends trimmed; "" when anything fails.
std::string DownloadToString(const std::string& address);

// The address as the log may show it: the value of "key=" and the user and
// password before "@" replaced by "***".
std::string AddressForLog(const std::string& address);

}  // namespace dw
