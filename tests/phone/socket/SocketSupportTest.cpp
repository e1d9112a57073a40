// The shared socket helpers: error numbers and texts, port conversions and
// the registry's bookkeeping.
#include "phone/socket/SocketSupport.h"

#include <gtest/gtest.h>

#include <netdb.h>

#include <cerrno>

#include "phone/socket/Socket.h"
#include "phone/socket/SocketError.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/FakeClock.h"

namespace dw::socketsupport_test {
namespace {

using namespace socketsupport;

TEST(SocketSupport, PortConversions) {
  // Ports above 32767 wrap into the signed 16-bit range: 65535 - 65536 = -1 and 32768 - 65536 =
  // -32768. Smaller ones, such as 17015, stay as they are.
  EXPECT_EQ(UnsignedToInteger(65535), -1);
  EXPECT_EQ(UnsignedToInteger(32768), -32768);
  EXPECT_EQ(UnsignedToInteger(17015), 17015);
  // 65536 is the first value past the range and -1 the first below it. Both must raise an overflow
  // (6) and not wrap.
  for (int32_t bad : {65536, -1, 70000}) {
    try {
      UnsignedToInteger(bad);
      // Reached only if nothing was raised. It records a failure without stopping, so the
      // remaining values are still tried.
      ADD_FAILURE() << bad << " was taken";
    } catch (const SocketError& e) {
      EXPECT_EQ(e.Number(), 6) << bad;
    }
  }
  // The way back adds 65536 to negative values: -1 becomes 65535 and -32768 becomes 32768.
  EXPECT_EQ(IntegerToUnsigned(-1), 65535);
  EXPECT_EQ(IntegerToUnsigned(-32768), 32768);
  EXPECT_EQ(IntegerToUnsigned(80), 80);
  EXPECT_EQ(LoWord(0x12345678), 0x5678);
  EXPECT_EQ(HiWord(0x12345678), 0x1234);
  // The high half comes back as an unsigned value: 65535 and not -1.
  EXPECT_EQ(HiWord(-1), 0xFFFF);
}

TEST(SocketSupport, ErrorTextsAndNumbers) {
  struct Case {
    int code;
    const char* text;
  };
  // The last three have no text of their own. 10059 is a gap between known numbers, and 40006 is
  // raised elsewhere with its own description, not one from this table.
  for (const Case& c : std::initializer_list<Case>{
           {10035, "Resource temporarily unavailable."},
           {10038, "Socket operation on nonsocket."},
           {10049, "Cannot assign requested address."},
           {10053, "Software caused connection abort."},
           {10054, "Connection reset by peer."},
           {10055, "No buffer space available."},
           {10060, "Connection timed out."},
           {10061, "Connection refused."},
           {10093, "Successful WSAStartup not yet performed."},
           {11001, "Host not found."},
           {11004, "Valid name, no data record of requested type."},
           {10059, "Unknown error."},
           {0, "Unknown error."},
           {40006, "Unknown error."},
       })
    EXPECT_EQ(GetErrorDescription(c.code), c.text) << c.code;
  // Checks only that a text exists for each number in the range. It stops at 10058 because 10059
  // has none.
  for (int code = 10035; code <= 10058; ++code) EXPECT_NE(GetErrorDescription(code), "Unknown error.") << code;

  struct Errno {
    int err;
    int code;
  };
  // A broken pipe and a reset give the same number, so a vanished peer looks the same whichever
  // the system reports. ENOENT has no socket counterpart and shows the fallback, 10107.
  for (const Errno& e : std::initializer_list<Errno>{{ECONNREFUSED, 10061},
                                                     {ECONNRESET, 10054},
                                                     {EPIPE, 10054},
                                                     {ETIMEDOUT, 10060},
                                                     {EADDRNOTAVAIL, 10049},
                                                     {EWOULDBLOCK, 10035},
                                                     {ENOTSOCK, 10038},
                                                     {ENOBUFS, 10055},
                                                     {EMSGSIZE, 10040},
                                                     {EADDRINUSE, 10048},
                                                     {ENOENT, 10107}})
    EXPECT_EQ(WinsockErrorFromErrno(e.err), e.code) << e.err;

  struct Lookup {
    int eai;
    int sysErrno;
    int code;
  };
  // The system error counts only with EAI_SYSTEM, where EMFILE becomes 10024. EAI_ADDRFAMILY
  // shares 11004 with EAI_NODATA, and EAI_SERVICE falls under the nonrecoverable 11003.
  for (const Lookup& l : std::initializer_list<Lookup>{{0, 0, 0},
                                                       {EAI_NONAME, 0, 11001},
                                                       {EAI_AGAIN, 0, 11002},
                                                       {EAI_FAIL, 0, 11003},
                                                       {EAI_NODATA, 0, 11004},
                                                       {EAI_ADDRFAMILY, 0, 11004},
                                                       {EAI_MEMORY, 0, 10055},
                                                       {EAI_SYSTEM, EMFILE, 10024},
                                                       {EAI_SERVICE, 0, 11003}}) {
    HostAnswer answer;
    answer.lookupError = l.eai;
    answer.systemError = l.sysErrno;
    EXPECT_EQ(WinsockErrorFromLookup(answer), l.code) << l.eai;
  }
}

TEST(SocketSupport, StartsWithTheFirstObjectAndEndsWhenNoSocketIsLeft) {
  // The clock and the loop are declared outside the inner block so that they outlive the socket,
  // which is destroyed at its end.
  platform::FakeClock clock;
  platform::EventLoop loop(clock);
  {
    auto s = Socket::Create(loop);
    EXPECT_TRUE(WinsockStarted());
    EXPECT_EQ(s->MaxDatagramSize(), 65507);
    s->SetRemoteHost("127.0.0.1");
    EXPECT_THROW(s->Connect("127.0.0.1", 70000), SocketError);  // makes the socket, then fails
    EXPECT_NE(s->SocketHandle(), -1);
    // The registry is shared by the whole process, so the absolute counts here need every other
    // socket to be gone already.
    EXPECT_EQ(RegisteredSockets(), 1u);
  }
  EXPECT_EQ(RegisteredSockets(), 0u);
  EXPECT_FALSE(WinsockStarted());
  // An event for a descriptor no longer registered does nothing.
  PostSocketMessage(3, kReadEvent, 0);
  // This turn handles the posted event. The check is simply that nothing fails when no object is
  // found for it.
  loop.DoEvents();
}

}  // namespace
}  // namespace dw::socketsupport_test
