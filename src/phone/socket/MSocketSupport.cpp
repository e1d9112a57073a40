/*
 * Routes readiness reports and posted events from an event loop to the object that owns a
 * descriptor, through one process-wide map keyed by descriptor. An object registers first, then
 * asks for a watch; later both the watch callback and posted closures go through the same lookup,
 * which checks the generation and holds the object while it runs. Unregistering ends the watch and
 * makes closures still queued find nothing. The rest is stateless apart from a started flag: errno
 * to Winsock numbers, their texts, and port conversions.
 */
#include "phone/socket/MSocketSupport.h"

#include <poll.h>

#include <cerrno>
#include <map>
#include <utility>

#include "phone/socket/CSocket.h"
#include "phone/socket/SocketError.h"

namespace dw::MSocketSupport {
namespace {

// One descriptor's entry. The mask in events is what was last asked for, and watch is the loop's
// id for it, with 0 meaning that no watch is set.
struct Registration {
  std::weak_ptr<CSocket> object;
  std::uint64_t generation = 0;
  platform::EventLoop* loop = nullptr;
  platform::EventLoop::WatchId watch = 0;
  short events = 0;
};

// Generations are handed out from 1 upwards, so the 0 of an entry not yet filled in matches none
// of them.
struct Registry {
  std::map<int, Registration> sockets;
  std::uint64_t nextGeneration = 1;
  bool started = false;
};

// Built on first use, so it does not depend on the order in which static objects of other sources
// are set up.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The entry of fd when it still is the registration of that generation.
Registration* Current(int fd, std::uint64_t generation) {
  auto& sockets = TheRegistry().sockets;
  auto it = sockets.find(fd);
  // Finding fd alone is not enough: if descriptor 7 was registered as generation 3, closed, and
  // registered again as 4, a callback carrying 3 gets null here.
  if (it == sockets.end() || it->second.generation != generation) return nullptr;
  return &it->second;
}

// Runs work on the object registered under fd, holding it for the length of
// the call. Errors raised by the object or its event handlers end the
// dispatch and go no further.
template <typename Work>
void Dispatch(int fd, std::uint64_t generation, Work work) {
  Registration* entry = Current(fd, generation);
  if (!entry) return;
  // This local reference, not the entry, keeps the object alive during the call. The work may
  // unregister fd and so erase the entry, which is why entry is not touched after this line.
  std::shared_ptr<CSocket> object = entry->object.lock();
  if (!object) return;
  try {
    work(*object);
  } catch (const std::exception&) {
    // the dispatch ends here; the object reports through OnError, not this
  }
}

void Watch(int fd, Registration& entry) {
  if (entry.watch) entry.loop->Unwatch(entry.watch);
  // Cleared before the early return below, so that a later unregister or change of mask does not
  // pass the loop an id already given up.
  entry.watch = 0;
  // poll() reports a socket without a connection as hung up, whatever it was
  // asked for, so such a socket is not watched at all.
  if (entry.events == 0) return;
  // The callback carries the descriptor and generation by value rather than a reference to the
  // entry, which may be erased while the callback still exists.
  const std::uint64_t generation = entry.generation;
  entry.watch = entry.loop->WatchFd(fd, entry.events, [fd, generation](short revents) {
    Dispatch(fd, generation, [revents](CSocket& object) { object.OnReadiness(revents); });
  });
}

}  // namespace

int32_t InitWinsockService() {
  TheRegistry().started = true;
  return WinsockMaxDatagram;
}

void CleanupWinsockService() {
  // Only a call made while the map is empty clears the flag; removing the last socket does not do
  // so by itself. An object therefore has to unregister before it calls this.
  if (TheRegistry().sockets.empty()) TheRegistry().started = false;
}

bool WinsockStarted() { return TheRegistry().started; }

bool RegisterSocket(platform::EventLoop& loop, int fd, std::weak_ptr<CSocket> object) {
  if (fd < 0) return false;
  auto& registry = TheRegistry();
  auto it = registry.sockets.find(fd);
  if (it != registry.sockets.end()) {
    // A live holder keeps its entry, even if the same object is registering again.
    if (!it->second.object.expired()) return false;
    UnregisterSocket(fd);  // left behind by an object that is gone
  }
  // Inserts a fresh entry with no watch and an empty mask, so the first request for reading or
  // writing counts as a change.
  Registration& entry = registry.sockets[fd];
  entry.object = std::move(object);
  entry.generation = registry.nextGeneration++;
  entry.loop = &loop;
  return true;
}

void UnregisterSocket(int fd) {
  auto& sockets = TheRegistry().sockets;
  auto it = sockets.find(fd);
  if (it == sockets.end()) return;
  // The id is stored only in the entry, so the watch has to end before the erase.
  if (it->second.watch) it->second.loop->Unwatch(it->second.watch);
  sockets.erase(it);
}

void SetSocketWatch(int fd, bool wantRead, bool wantWrite) {
  auto& sockets = TheRegistry().sockets;
  auto it = sockets.find(fd);
  const short events = static_cast<short>((wantRead ? POLLIN : 0) | (wantWrite ? POLLOUT : 0));
  // An unchanged mask leaves the loop alone, so callers can ask again after every event at little
  // cost.
  if (it == sockets.end() || it->second.events == events) return;
  it->second.events = events;
  Watch(fd, it->second);
}

void PostSocketMessage(int fd, int event, int error) {
  auto& sockets = TheRegistry().sockets;
  auto it = sockets.find(fd);
  if (it == sockets.end()) return;
  // Taken when posting, not when the closure runs: that ties the event to the present holder of
  // fd.
  const std::uint64_t generation = it->second.generation;
  it->second.loop->Post([fd, generation, event, error] {
    Dispatch(fd, generation, [event, error](CSocket& object) { object.PostSocketEvent(event, error); });
  });
}

std::size_t RegisteredSockets() { return TheRegistry().sockets.size(); }

// Several errno values share one number, so the mapping cannot be reversed. Zero is not treated as
// success but falls to the default, 10107, so callers test for success first.
int WinsockErrorFromErrno(int err) {
  switch (err) {
    case EINTR: return 10004;
    case EACCES: case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: case ENFILE: return 10024;
    case EAGAIN: return 10035;  // EWOULDBLOCK is the same number on Linux
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: case EBADF: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET: case EPIPE: return 10054;
    case ENOBUFS: case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    default: return 10107;  // no closer Winsock number: "System call failure."
  }
}

std::string GetErrorDescription(int32_t code) {
  // Built once, on the first call. It covers more than the errno mapping yields, such as the host
  // look-up numbers from 11001.
  static const std::map<int32_t, const char*> texts = {
      {10004, "Interrupted function call."},
      {10013, "Permission denied."},
      {10014, "Bad address."},
      {10022, "Invalid argument."},
      {10024, "Too many open files."},
      {10035, "Resource temporarily unavailable."},
      {10036, "Operation now in progress."},
      {10037, "Operation already in progress."},
      {10038, "Socket operation on nonsocket."},
      {10039, "Destination address required."},
      {10040, "Message too long."},
      {10041, "Protocol wrong type for socket."},
      {10042, "Bad protocol option."},
      {10043, "Protocol not supported."},
      {10044, "Socket type not supported."},
      {10045, "Operation not supported."},
      {10046, "Protocol family not supported."},
      {10047, "Address family not supported by protocol family."},
      {10048, "Address already in use."},
      {10049, "Cannot assign requested address."},
      {10050, "Network is down."},
      {10051, "Network is unreachable."},
      {10052, "Network dropped connection on reset."},
      {10053, "Software caused connection abort."},
      {10054, "Connection reset by peer."},
      {10055, "No buffer space available."},
      {10056, "Socket is already connected."},
      {10057, "Socket is not connected."},
      {10058, "Cannot send after socket shutdown."},
      {10060, "Connection timed out."},
      {10061, "Connection refused."},
      {10064, "Host is down."},
      {10065, "No route to host."},
      {10067, "Too many processes."},
      {10091, "Network subsystem is unavailable."},
      {10092, "Winsock.dll version out of range."},
      {10093, "Successful WSAStartup not yet performed."},
      {10101, "Graceful shutdown in progress."},
      {10107, "System call failure."},
      {10109, "Class type not found."},
      {11001, "Host not found."},
      {11002, "Nonauthoritative host not found."},
      {11003, "This is a nonrecoverable error."},
      {11004, "Valid name, no data record of requested type."},
  };
  auto it = texts.find(code);
  return it == texts.end() ? "Unknown error." : it->second;
}

int16_t UnsignedToInteger(int32_t value) {
  // Checked before narrowing, so -1 and 65536 raise an error instead of wrapping to another port.
  if (value < 0 || value > 65535) throw SocketError(kSocketErrOverflow, "MSocketSupport.UnsignedToInteger", "Overflow");
  // Values above 32767 come out negative: 40000 becomes 40000 - 65536 = -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// Undoes the conversion above: -25536 + 65536 = 40000, while 0 to 32767 pass unchanged.
int32_t IntegerToUnsigned(int16_t value) { return value < 0 ? value + 65536 : value; }

}  // namespace dw::MSocketSupport
