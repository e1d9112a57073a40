#pragma once
// The phone program's side of the link: a TCP listener on 127.0.0.1.

namespace dwphone {

inline constexpr int kDefaultPhonePort = 17015;

// A listening socket on 127.0.0.1:port, or -1 (errno tells why).
int ListenOnLoopback(int port);
// A port from a text: 0 for none given, -1 for a text that is no port.
int PortFrom(const char* text);

}  // namespace dwphone
