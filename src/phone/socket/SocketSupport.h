#pragma once
// What all socket objects share: the registry from a descriptor to its
// object, the event loop's watch on each registered descriptor, the texts of
// the Winsock error numbers the objects report, and the port conversions.
//
// The registry holds weak references. A readiness report or a posted event
// takes a counted reference for the length of one dispatch, so an owner that
// releases its object inside one of the object's events frees it only after
// that dispatch has returned. Every registration has its own generation: an
// event posted for a descriptor that was closed and registered again since
// (Linux hands a closed number out again at once) is dropped.
//
// Host names are looked up on a short-lived worker thread each, never on the
// loop's: the worker hands its answer back through an eventfd the loop
// watches, and the loop passes it to the object's PostGetHostEvent. An object
// has at most one look-up under way; a newer one, DestroySocket and the
// object's destruction withdraw it, and a withdrawn answer is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"

namespace dw {

class Socket;

namespace socketsupport {

// Network events, as the object's dispatch receives them.
inline constexpr int kReadEvent = 1;
inline constexpr int kWriteEvent = 2;
inline constexpr int kAcceptEvent = 8;
inline constexpr int kConnectEvent = 16;
inline constexpr int kCloseEvent = 32;

// Largest IPv4 datagram payload.
inline constexpr int32_t WinsockMaxDatagram = 65507;

// Nothing to start on Linux: never fails, gives the datagram limit.
int32_t InitWinsockService();
// Bookkeeping only: the service counts as ended once no socket is registered.
void CleanupWinsockService();
bool WinsockStarted();

// Enters fd under its object, not yet watched. False when fd is in use: the
// socket of a live object that still holds it.
bool RegisterSocket(platform::EventLoop& loop, int fd, std::weak_ptr<Socket> object);
bool SocketInUse(int fd);
// Stops the watch and removes the entry; an unknown fd is ignored.
void UnregisterSocket(int fd);
// What the loop watches fd for: reading once a connection is under way,
// writing while connecting or while bytes wait to go; neither stops the watch.
void SetSocketWatch(int fd, bool wantRead, bool wantWrite);
// Queues a network event for fd's current registration on the loop; it is
// dropped if fd is unregistered or registered again before it runs.
void PostSocketMessage(int fd, int event, int error);
// The number of registered sockets.
std::size_t RegisteredSockets();

// A connection taken from a listening socket is offered to the owner for the
// length of one dispatch; one not accepted by its end is closed.
void BeginConnectionRequest(int fd);
// Called by Accept: fd has an owner now.
void ConnectionAccepted(int fd);
// Closes fd unless it was accepted meanwhile.
void EndConnectionRequest(int fd);

// ---- host-name look-ups

// What a look-up found: getaddrinfo's code (0 when found; with EAI_SYSTEM,
// systemError holds errno), the first IPv4 address in network order and the
// official name.
struct HostAnswer {
  int lookupError = 0;
  int systemError = 0;
  uint32_t address = 0;
  std::string officialName;
};
// Looks a name up; called on a worker thread, never on the loop's.
using HostResolver = std::function<HostAnswer(const std::string& name)>;
// Replaces getaddrinfo for the look-ups started afterwards (tests answer
// through it); an empty resolver goes back to getaddrinfo.
void SetHostResolver(HostResolver resolver);
// getaddrinfo for IPv4 addresses, with the canonical name.
HostAnswer SystemHostLookup(const std::string& name);

// A number that names one object for as long as the process runs.
std::uint64_t NewObjectId();
// Starts looking name up for the object objectId, withdrawing the object's
// earlier look-up. The answer comes on loop as object's PostGetHostEvent.
// Result: the look-up's handle (never 0). Raises SocketError, source
// "MSocketSupport.ResolveHost", when no look-up can be started.
int32_t ResolveHost(platform::EventLoop& loop, const std::string& name, std::weak_ptr<Socket> object,
                    std::uint64_t objectId);
// Withdraws the object's look-up under way, if any: its answer is dropped.
void UnregisterResolution(std::uint64_t objectId);
// Look-ups whose answer is still owed to an object.
std::size_t PendingResolutions();
// Worker threads still running (a withdrawn look-up's worker runs on until
// its resolver returns).
int LookupsRunning();
// At most this many workers run at once; a look-up beyond them fails with
// 10055, so a resolver that hangs cannot pile up threads without bound.
inline constexpr int kMaxLookupThreads = 16;

// Winsock's number for an errno value.
int WinsockErrorFromErrno(int err);
// Winsock's number for what a look-up found (getaddrinfo's code).
int WinsockErrorFromLookup(const HostAnswer& answer);
// The English text of a Winsock error number; "Unknown error." for others.
std::string GetErrorDescription(int32_t code);

// 0..65535 to the same 16 bits as a signed value; others raise error 6.
int16_t UnsignedToInteger(int32_t value);
// A signed 16-bit value back to 0..65535.
int32_t IntegerToUnsigned(int16_t value);
inline int32_t LoWord(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFFu); }
inline int32_t HiWord(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) >> 16); }

}  // namespace socketsupport
}  // namespace dw
