/*
 * Links the event loop to Socket objects that may vanish at any time, and runs host-name look-ups
 * on threads of their own. A registry maps descriptors to weak references; readiness reports and
 * posted events pass through one dispatch, which checks that the registration is still the same
 * before it calls the object. A look-up runs on a detached worker that signals an eventfd watched
 * by the loop, and the answer then reaches the object as a host event. The registry has no lock,
 * so it must be used from one thread; workers touch only their own job and an atomic counter.
 */
#include "phone/socket/SocketSupport.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "phone/socket/Socket.h"
#include "phone/socket/SocketError.h"

namespace dw::socketsupport {
namespace {

// One descriptor's entry. It neither owns the descriptor nor keeps the object alive; a watch of 0
// means that the loop is not watching.
struct Registration {
  std::weak_ptr<Socket> object;
  // Tells apart successive uses of one descriptor number. If 9 is registered as generation 4,
  // closed and registered again as 5, a call still queued for generation 4 finds 5 and is dropped.
  std::uint64_t generation = 0;
  platform::EventLoop* loop = nullptr;
  platform::EventLoop::WatchId watch = 0;
  short events = 0;
};

// One look-up, shared by its worker and the loop. The worker writes the
// answer, then signals the eventfd; whoever lets go last closes it, so the
// worker never writes to a number the loop has closed and handed out again.
struct Lookup {
  std::string name;
  // The job's own share of the resolver, so SetHostResolver may replace the registry's while this
  // worker still runs.
  std::shared_ptr<const HostResolver> resolver;
  int eventFd = -1;
  HostAnswer answer;
  // Set after answer is complete and checked before it is read; this pair is what lets answer
  // itself be a plain field.
  std::atomic<bool> answered{false};
  ~Lookup() {
    if (eventFd >= 0) ::close(eventFd);
  }
};

// The loop's side of a look-up. Dropping it abandons the answer but does not stop the worker,
// which holds its own reference to the Lookup.
struct Resolution {
  std::weak_ptr<Socket> object;
  std::uint64_t objectId = 0;
  std::shared_ptr<Lookup> lookup;
  platform::EventLoop* loop = nullptr;
  platform::EventLoop::WatchId watch = 0;
};

struct Registry {
  std::map<int, Registration> sockets;
  std::uint64_t nextGeneration = 1;
  bool started = false;
  std::set<int> offered;  // connections offered and not accepted yet
  std::map<int32_t, Resolution> resolutions;  // by look-up handle
  // Lets an object's look-up be found without its handle; an object has at most one, since
  // ResolveHost withdraws the previous one first.
  std::map<std::uint64_t, int32_t> lookupOf;  // object id -> its look-up's handle
  int32_t nextLookup = 1;
  std::uint64_t nextObjectId = 1;
  std::shared_ptr<const HostResolver> resolver;
};

// Kept outside Registry and atomic because workers lower it from their own threads.
std::atomic<int> lookupsRunning{0};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The entry of fd when it still is the registration of that generation.
Registration* Current(int fd, std::uint64_t generation) {
  auto& sockets = TheRegistry().sockets;
  auto it = sockets.find(fd);
  if (it == sockets.end() || it->second.generation != generation) return nullptr;
  return &it->second;
}

// Runs work on the object registered under fd, holding it for the length of
// the call. Errors raised by the object or its event handlers end the
// dispatch and go no further.
template <typename Work>
void Dispatch(int fd, std::uint64_t generation, Work work) {
  // The entry is not used again once work starts, because a handler may unregister the descriptor
  // and so erase it.
  Registration* entry = Current(fd, generation);
  if (!entry) return;
  std::shared_ptr<Socket> object = entry->object.lock();
  if (!object) return;
  try {
    work(*object);
  } catch (const std::exception&) {
    // the dispatch ends here; the object reports through OnError, not this
  }
}

void Watch(int fd, Registration& entry) {
  // The old watch goes first, so a descriptor never has two watches that would both report the
  // same readiness.
  if (entry.watch) entry.loop->Unwatch(entry.watch);
  entry.watch = 0;
  // poll() reports a socket without a connection as hung up, whatever it was
  // asked for, so such a socket is not watched at all.
  if (entry.events == 0) return;
  const std::uint64_t generation = entry.generation;
  // The callback captures the number and generation rather than the entry, which may be gone by
  // the time the loop calls it.
  entry.watch = entry.loop->WatchFd(fd, entry.events, [fd, generation](short revents) {
    Dispatch(fd, generation, [revents](Socket& object) { object.OnReadiness(revents); });
  });
}

}  // namespace

int32_t InitWinsockService() {
  TheRegistry().started = true;
  return WinsockMaxDatagram;
}

// Has no effect while any descriptor is registered, so one user's cleanup does not stop the
// service for the others.
void CleanupWinsockService() {
  if (TheRegistry().sockets.empty()) TheRegistry().started = false;
}

bool WinsockStarted() { return TheRegistry().started; }

// True only if the registered object is alive and still holds this very number; an entry alone is
// not enough.
bool SocketInUse(int fd) {
  auto& sockets = TheRegistry().sockets;
  auto it = sockets.find(fd);
  if (it == sockets.end()) return false;
  const auto object = it->second.object.lock();
  return object && object->SocketHandle() == fd;
}

// Refuses a negative descriptor or one in use. A new entry starts with no events, so nothing is
// reported until SetSocketWatch asks for it.
bool RegisterSocket(platform::EventLoop& loop, int fd, std::weak_ptr<Socket> object) {
  if (fd < 0) return false;
  auto& registry = TheRegistry();
  if (SocketInUse(fd)) return false;
  // An entry whose object is gone, or no longer holds the number (a handle
  // from NewSocketHandle that its caller closed), is left over: it goes.
  UnregisterSocket(fd);
  Registration& entry = registry.sockets[fd];
  entry.object = std::move(object);
  entry.generation = registry.nextGeneration++;
  entry.loop = &loop;
  return true;
}

// Leaves the descriptor open; closing it is up to the caller. Calls already posted for it find no
// matching generation and do nothing.
void UnregisterSocket(int fd) {
  auto& sockets = TheRegistry().sockets;
  auto it = sockets.find(fd);
  if (it == sockets.end()) return;
  if (it->second.watch) it->second.loop->Unwatch(it->second.watch);
  sockets.erase(it);
}

// With both flags false the watch is removed altogether. An unknown descriptor or an unchanged
// choice returns early, which spares the loop a needless unwatch and watch.
void SetSocketWatch(int fd, bool wantRead, bool wantWrite) {
  auto& sockets = TheRegistry().sockets;
  auto it = sockets.find(fd);
  const short events = static_cast<short>((wantRead ? POLLIN : 0) | (wantWrite ? POLLOUT : 0));
  if (it == sockets.end() || it->second.events == events) return;
  // Must be stored before Watch, which reads the wanted events from the entry.
  it->second.events = events;
  Watch(fd, it->second);
}

// Queues the event instead of calling the object directly, so it arrives from the loop after the
// current code has returned. Event 16 with error 10061 travels as 10061 * 65536 + 16 = 659357712;
// the error must stay within 32767 to fit the signed high half.
void PostSocketMessage(int fd, int event, int error) {
  auto& sockets = TheRegistry().sockets;
  auto it = sockets.find(fd);
  if (it == sockets.end()) return;
  const std::uint64_t generation = it->second.generation;
  // Event and error travel as one word, low and high half, which keeps the
  // posted call small enough to need no allocation of its own.
  const int32_t word = (event & 0xFFFF) | (error << 16);
  it->second.loop->Post([generation, fd, word] {
    Dispatch(fd, generation, [word](Socket& object) { object.PostSocketEvent(LoWord(word), HiWord(word)); });
  });
}

// Counts left-over entries too, whose object is already gone.
std::size_t RegisteredSockets() { return TheRegistry().sockets.size(); }

void BeginConnectionRequest(int fd) { TheRegistry().offered.insert(fd); }

void ConnectionAccepted(int fd) { TheRegistry().offered.erase(fd); }

// Closes the connection only if it is still on offer. After ConnectionAccepted has removed the
// number, erase gives 0 and the descriptor stays open for its new owner.
void EndConnectionRequest(int fd) {
  if (TheRegistry().offered.erase(fd)) ::close(fd);
}

// ---- host-name look-ups

namespace {

// Runs on the worker thread and must not touch the registry. An empty resolver means the system's
// look-up.
void RunLookup(std::shared_ptr<Lookup> job) {
  HostAnswer answer = *job->resolver ? (*job->resolver)(job->name) : SystemHostLookup(job->name);
  job->answer = std::move(answer);
  // Comes before the write, since the loop may wake as soon as the eventfd is signalled and
  // ignores a job not yet marked as answered.
  job->answered.store(true, std::memory_order_release);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(job->eventFd, &one, sizeof one);
  // Lets go of the job before the count falls, so a worker no longer counted holds no eventfd
  // either.
  job.reset();
  lookupsRunning.fetch_sub(1);
}

// Removes the look-up's entries and stops watching for its answer; the
// worker, if still running, finishes into a Lookup nobody reads.
Resolution Withdraw(std::map<int32_t, Resolution>::iterator it) {
  auto& registry = TheRegistry();
  // Copied now because the erase below invalidates the iterator.
  const int32_t handle = it->first;
  Resolution r = std::move(it->second);
  registry.resolutions.erase(it);
  auto own = registry.lookupOf.find(r.objectId);
  // Erased only if the index still names this look-up, so a newer one of the same object would
  // keep its entry.
  if (own != registry.lookupOf.end() && own->second == handle) registry.lookupOf.erase(own);
  if (r.watch) r.loop->Unwatch(r.watch);
  return r;
}

// Runs on the loop when the eventfd becomes readable. A failed look-up is reported with handle 0,
// a number ResolveHost never gives out.
void DeliverAnswer(int32_t handle) {
  auto& registry = TheRegistry();
  auto it = registry.resolutions.find(handle);
  if (it == registry.resolutions.end() || !it->second.lookup->answered.load(std::memory_order_acquire)) return;
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(it->second.lookup->eventFd, &count, sizeof count);
  // Withdrawn before the event is raised, so a handler may start another look-up for the same
  // object. The local copy keeps the answer alive during the call.
  const Resolution r = Withdraw(it);
  const std::shared_ptr<Socket> object = r.object.lock();
  if (!object) return;
  const HostAnswer& answer = r.lookup->answer;
  try {
    if (answer.lookupError != 0)
      object->PostGetHostEvent(0, 0, "", WinsockErrorFromLookup(answer));
    else
      object->PostGetHostEvent(handle, answer.address, answer.officialName, 0);
  } catch (const std::exception&) {
    // the dispatch ends here; the object reports through OnError, not this
  }
}

}  // namespace

// An empty resolver restores the system's look-up. Only look-ups started afterwards are affected.
void SetHostResolver(HostResolver resolver) {
  TheRegistry().resolver = resolver ? std::make_shared<const HostResolver>(std::move(resolver)) : nullptr;
}

// Blocks until the system answers, which is why RunLookup calls it off the loop's thread.
HostAnswer SystemHostLookup(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps getaddrinfo from listing each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  HostAnswer answer;
  answer.lookupError = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
  // Read at once, before another call can overwrite errno.
  if (answer.lookupError == EAI_SYSTEM) answer.systemError = errno;
  if (answer.lookupError != 0) return answer;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    if (a->ai_family != AF_INET || a->ai_addrlen < sizeof(sockaddr_in)) continue;
    // Stays in network byte order, and the first IPv4 address wins.
    answer.address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
    break;
  }
  // The canonical name is set on the first entry only. It is copied here because the list is freed
  // next.
  answer.officialName = found->ai_canonname ? found->ai_canonname : name;
  ::freeaddrinfo(found);
  return answer;
}

// Ids are not reused, unlike an object's address, so a look-up cannot be mistaken for that of a
// later object.
std::uint64_t NewObjectId() { return TheRegistry().nextObjectId++; }

// Returns the handle under which the answer will come. On failure it throws, and the object's
// earlier look-up has by then been withdrawn.
int32_t ResolveHost(platform::EventLoop& loop, const std::string& name, std::weak_ptr<Socket> object,
                    std::uint64_t objectId) {
  constexpr const char* kSource = "MSocketSupport.ResolveHost";
  auto& registry = TheRegistry();
  UnregisterResolution(objectId);
  // Withdrawn look-ups count until their workers end, so repeated calls against a slow name server
  // cannot pile up threads without limit.
  if (lookupsRunning.load() >= kMaxLookupThreads)
    throw SocketError(10055, kSource, GetErrorDescription(10055));
  auto job = std::make_shared<Lookup>();
  job->name = name;
  job->resolver = registry.resolver ? registry.resolver : std::make_shared<const HostResolver>();
  job->eventFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (job->eventFd < 0) {
    const int code = WinsockErrorFromErrno(errno);
    throw SocketError(code, kSource, GetErrorDescription(code));
  }
  const int32_t handle = registry.nextLookup;
  // Wraps from INT32_MAX to 1, skipping 0.
  registry.nextLookup = handle == INT32_MAX ? 1 : handle + 1;
  // Raised before the thread starts, so the worker's decrement cannot come first; the catch takes
  // it back if no thread was made.
  lookupsRunning.fetch_add(1);
  try {
    std::thread(RunLookup, job).detach();
  } catch (const std::system_error&) {
    lookupsRunning.fetch_sub(1);
    throw SocketError(10055, kSource, GetErrorDescription(10055));
  }
  Resolution& r = registry.resolutions[handle];
  r.object = std::move(object);
  r.objectId = objectId;
  r.loop = &loop;
  r.lookup = job;
  // The worker may have finished already. Nothing is lost, because the eventfd stays readable
  // until its count is read.
  r.watch = loop.WatchFd(job->eventFd, POLLIN, [handle](short) { DeliverAnswer(handle); });
  registry.lookupOf[objectId] = handle;
  return handle;
}

void UnregisterResolution(std::uint64_t objectId) {
  auto& registry = TheRegistry();
  auto own = registry.lookupOf.find(objectId);
  if (own == registry.lookupOf.end()) return;
  auto it = registry.resolutions.find(own->second);
  if (it == registry.resolutions.end()) {
    registry.lookupOf.erase(own);
    return;
  }
  Withdraw(it);
}

// Counts look-ups whose answer is still awaited, whereas LookupsRunning counts live workers,
// including those of withdrawn look-ups.
std::size_t PendingResolutions() { return TheRegistry().resolutions.size(); }

int LookupsRunning() { return lookupsRunning.load(); }

int WinsockErrorFromLookup(const HostAnswer& answer) {
  switch (answer.lookupError) {
    case 0: return 0;
    case EAI_NONAME: return 11001;
    case EAI_AGAIN: return 11002;
    case EAI_FAIL: return 11003;
    case EAI_NODATA: case EAI_ADDRFAMILY: return 11004;  // a name without an IPv4 address
    case EAI_MEMORY: return 10055;
    case EAI_SYSTEM: return WinsockErrorFromErrno(answer.systemError);
    default: return 11003;
  }
}

// Expects a real error: 0 is not treated as success but falls to the default, 10107.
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

// Keeps the 16 bits and reinterprets the sign: 40000 becomes -25536 and 65535 becomes -1.
// IntegerToUnsigned reverses it, as -25536 + 65536 = 40000.
int16_t UnsignedToInteger(int32_t value) {
  if (value < 0 || value > 65535) throw SocketError(kSocketErrOverflow, "MSocketSupport.UnsignedToInteger", "Overflow");
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

int32_t IntegerToUnsigned(int16_t value) { return value < 0 ? value + 65536 : value; }

}  // namespace dw::socketsupport
