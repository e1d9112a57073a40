#pragma once
// Whether the machine is online: it is when the kernel's routing tables hold
// a default route that is up (IPv4 or IPv6). No packet is sent.
#include <string>

namespace dw {

inline constexpr const char* kIpv4RouteTable = "/proc/net/route";
inline constexpr const char* kIpv6RouteTable = "/proc/net/ipv6_route";

// True when either table file holds a default route that is up and not a
// reject route. A file that cannot be read, or a line that does not read,
// counts as no route.
bool HasDefaultRoute(const std::string& ipv4Table = kIpv4RouteTable,
                     const std::string& ipv6Table = kIpv6RouteTable);

}  // namespace dw
