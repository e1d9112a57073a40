// The online probe reads the kernel's routing tables: a default route that
// is up makes the machine online.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/TempDir.h"
#include "values/OnlineProbe.h"

namespace dw::test {
namespace {

// The heading is put in front of each v4 table built below, so a reader must get past this line
// before it reaches a route.
constexpr const char* kV4Head =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Destination and Mask are both zero, which makes this a default route, and the low bit of Flags
// 0003 marks it as up.
constexpr const char* kV4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
constexpr const char* kV4Subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// Differs from kV4Default only in Flags: 0002 lacks the low bit, so the route exists but is not
// up.
constexpr const char* kV4DefaultDown = "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
constexpr const char* kV6Subnet =
    "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";
constexpr const char* kV6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000003 00000000 00000003     eth0\n";
// The destination is all zero with prefix length 00, like kV6Default, but flags 00200200 lack the
// low bit, so it must not count.
constexpr const char* kV6Reject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

// v4 and v6 hold the text of the two tables, not paths; the test writes them to files first.
struct RouteCase {
  const char* name;
  std::string v4;
  std::string v6;
  bool online;
};
// Cases print by name, so test lists read the same on every run.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class OnlineProbe : public ::testing::TestWithParam<RouteCase> {};

TEST_P(OnlineProbe, ReadsTheDefaultRoute) {
  TempDir dir;
  const std::string v4 = dir.Write("route", GetParam().v4);
  const std::string v6 = dir.Write("ipv6_route", GetParam().v6);
  EXPECT_EQ(HasDefaultRoute(v4, v6), GetParam().online);
}

// V6Default has a v4 table with no routes, so its true can come only from the v6 table. Garbage
// and BadFlags start like default routes and then break off or turn unreadable, so a matching
// destination alone must not be enough.
INSTANTIATE_TEST_SUITE_P(
    Tables, OnlineProbe,
    ::testing::Values(RouteCase{"V4Default", std::string(kV4Head) + kV4Subnet + kV4Default, "", true},
                      RouteCase{"V4SubnetOnly", std::string(kV4Head) + kV4Subnet, kV6Subnet, false},
                      RouteCase{"V4DefaultDown", std::string(kV4Head) + kV4DefaultDown, "", false},
                      RouteCase{"HeadingOnly", kV4Head, "", false},
                      RouteCase{"V6Default", kV4Head, std::string(kV6Subnet) + kV6Default, true},
                      RouteCase{"V6RejectRouteOnly", kV4Head, kV6Reject, false},
                      RouteCase{"Garbage", std::string(kV4Head) + "eth0 00000000 zz\n\x01\x02\n",
                                "00000000000000000000000000000000 00 x\n", false},
                      RouteCase{"BadFlags", std::string(kV4Head) + "eth0\t00000000\t0\tGGGG\n", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither path was ever written, so a table that can't be opened has to count as one without a
// default route.
TEST(OnlineProbeFiles, MissingTablesAreOffline) {
  TempDir dir;
  EXPECT_FALSE(HasDefaultRoute(dir / "none", dir / "none6"));
}

}  // namespace
}  // namespace dw::test
