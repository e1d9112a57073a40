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
#include <cstdint>
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"

namespace dw {

class CSocket;

namespace MSocketSupport {

// Network events, as the object's dispatch receives them.
inline constexpr int FD_READ = 1;
inline constexpr int FD_WRITE = 2;
inline constexpr int FD_ACCEPT = 8;
inline constexpr int FD_CONNECT = 16;
inline constexpr int FD_CLOSE = 32;

// Largest IPv4 datagram payload.
inline constexpr int32_t WinsockMaxDatagram = 65507;

// Nothing to start on Linux: never fails, gives the datagram limit.
int32_t InitWinsockService();
// Bookkeeping only: the service counts as ended once no socket is registered.
void CleanupWinsockService();
bool WinsockStarted();

// Enters fd under its object, not yet watched. False when fd is already
// registered to a live object.
bool RegisterSocket(platform::EventLoop& loop, int fd, std::weak_ptr<CSocket> object);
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

// Winsock's number for an errno value.
int WinsockErrorFromErrno(int err);
// The English text of a Winsock error number; "Unknown error." for others.
std::string GetErrorDescription(int32_t code);

// 0..65535 to the same 16 bits as a signed value; others raise error 6.
int16_t UnsignedToInteger(int32_t value);
// A signed 16-bit value back to 0..65535.
int32_t IntegerToUnsigned(int16_t value);
inline int32_t LoWord(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFFu); }
inline int32_t HiWord(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) >> 16); }

}  // namespace MSocketSupport
}  // namespace dw
