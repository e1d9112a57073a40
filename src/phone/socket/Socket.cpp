#include "phone/socket/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "phone/socket/SocketSupport.h"
#include "phone/socket/SocketError.h"
#include "platform/loop/EventLoop.h"
#include "platform/system/SpareRoom.h"

namespace dw {
namespace {

using namespace socketsupport;

constexpr int kInterrupted = 10004;
constexpr int kInvalidArgument = 10022;
constexpr int kWouldBlock = 10035;
constexpr int kNoBufferSpace = 10055;
constexpr int kNoHostGiven = 10049;
constexpr int kNotASocket = 10038;
constexpr const char* kWrongStateText =
    "Wrong protocol or connection state for the requested transaction or request.";

SocketError WinsockError(int errnum, const std::string& source) {
  const int code = WinsockErrorFromErrno(errnum);
  return SocketError(code, source, GetErrorDescription(code));
}

// Failures of a non-blocking connect that the system may report at once but
// that Winsock reports later, as the outcome of the attempt.
bool IsConnectOutcome(int errnum) {
  return errnum == ECONNREFUSED || errnum == ETIMEDOUT || errnum == ENETUNREACH || errnum == EHOSTUNREACH ||
         errnum == ECONNRESET;
}

// Failures of accept that concern only the connection that was waiting
// (it went away, or the network under it did): the next one may do.
bool IsTransientAcceptError(int errnum) {
  return errnum == EAGAIN || errnum == EINTR || errnum == ECONNABORTED || errnum == EPROTO || errnum == ENETDOWN ||
         errnum == ENOPROTOOPT || errnum == EHOSTDOWN || errnum == ENONET || errnum == EHOSTUNREACH ||
         errnum == EOPNOTSUPP || errnum == ENETUNREACH || errnum == EPERM;
}

std::string DottedText(in_addr address) {
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

bool IsLoopback(in_addr address) { return (ntohl(address.s_addr) >> 24) == 127; }

// The name of a loopback address, else its dotted text. Only a loopback
// address is named: that answer comes from the hosts file, where any other
// could wait on a name server with the screen frozen.
std::string AddressName(const sockaddr_in& address) {
  if (IsLoopback(address.sin_addr)) {
    char name[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, name, sizeof name, nullptr, 0,
                      NI_NAMEREQD) == 0)
      return name;
  }
  return DottedText(address.sin_addr);
}

sockaddr_in InetAddress(uint32_t address, int32_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(UnsignedToInteger(port)));
  a.sin_addr.s_addr = address;
  return a;
}

}  // namespace

std::shared_ptr<Socket> Socket::Create(platform::EventLoop& loop) {
  return std::make_shared<Socket>(Token{}, loop);
}

Socket::Socket(Token, platform::EventLoop& loop)
    : loop_(loop), objectId_(NewObjectId()), maxDatagramSize_(InitWinsockService()) {}

Socket::~Socket() {
  // A look-up's answer must never reach an object that is gone.
  UnregisterResolution(objectId_);
  if (socketHandle_ != -1) DestroySocket();
  CleanupWinsockService();
}

void Socket::SetRemoteHost(const std::string& value) {
  const bool changed = value != remoteHost_;
  remoteHost_ = value;
  in_addr address{};
  const bool dotted = ::inet_aton(value.c_str(), &address) != 0;
  if (dotted) {
    remoteHostIP_ = value;
  } else if (changed && protocol_ == ProtocolUdp) {
    remoteHostIP_.clear();
  }
  if (protocol_ != ProtocolUdp || !dotted) return;
  if (!SocketExists()) return;
  const bool broadcast = value.size() >= 4 && value.compare(value.size() - 4, 4, ".255") == 0;
  if (broadcast == broadcastEnabled_) return;
  const int on = broadcast ? 1 : 0;
  if (::setsockopt(socketHandle_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
    throw WinsockError(errno, "CSocket.RemoteHost");
  broadcastEnabled_ = broadcast;
}

void Socket::SetProtocol(int32_t value) {
  if (socketHandle_ == -1) protocol_ = value;
}

// ---- creating and destroying the socket

bool Socket::SocketExists() {
  if (socketHandle_ != -1) return true;
  socketHandle_ = NewSocketHandle();
  if (socketHandle_ == -1) return false;
  GetWinsockBufferSizes();
  UpdateWatch();  // a datagram socket is read from the start
  return true;
}

int Socket::NewSocketHandle() {
  const int type = protocol_ == ProtocolUdp ? SOCK_DGRAM : SOCK_STREAM;
  const int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (!RegisterSocket(loop_, fd, weak_from_this())) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void Socket::GetWinsockBufferSizes() {
  if (protocol_ != ProtocolTcp) {
    sendBufferSize_ = recvBufferSize_ = maxDatagramSize_;
  } else {
    int value = 0;
    socklen_t len = sizeof value;
    if (::getsockopt(socketHandle_, SOL_SOCKET, SO_RCVBUF, &value, &len) == 0) recvBufferSize_ = value;
    len = sizeof value;
    if (::getsockopt(socketHandle_, SOL_SOCKET, SO_SNDBUF, &value, &len) == 0) sendBufferSize_ = value;
  }
  recvScratch_.resize(static_cast<std::size_t>(std::max(recvBufferSize_, 1)));
}

void Socket::DestroySocket() {
  std::string().swap(recvBuffer_);
  // Bytes left unsent belong to this connection; a later one must not get them.
  sendBuffer_.clear();
  datagrams_.clear();
  connecting_ = false;
  // A look-up under way was for this socket: its answer is not wanted now.
  UnregisterResolution(objectId_);
  resolveRequest_ = 0;
  if (socketHandle_ == -1) return;
  UnregisterSocket(socketHandle_);
  // Linux releases the descriptor even when close reports an error, so the
  // handle is given up in any case.
  ::close(socketHandle_);
  socketHandle_ = -1;
  isBound_ = false;
  broadcastEnabled_ = false;
}

void Socket::UpdateWatch() {
  if (socketHandle_ == -1) return;
  if (state_ == StateListening) {
    SetSocketWatch(socketHandle_, true, false);
    return;
  }
  if (protocol_ == ProtocolUdp && !connecting_) {
    SetSocketWatch(socketHandle_, CanRead(), !sendBuffer_.empty() && !remoteHostIP_.empty());
    return;
  }
  const bool live = connecting_ || state_ == StateConnected || state_ == StateClosing;
  // A full RecvBuffer is not read again until GetData makes room; what the
  // peer sends meanwhile waits in the system, and TCP holds the peer back.
  const bool wantRead = live && (connecting_ || RecvRoom() > 0);
  SetSocketWatch(socketHandle_, wantRead, live && (connecting_ || !sendBuffer_.empty()));
}

void Socket::RaiseOnError(int error, const std::string& source) {
  std::string description = GetErrorDescription(error);
  bool cancelDisplay = false;
  if (OnError) OnError(static_cast<int16_t>(error), description, 0, source, "", 0, cancelDisplay);
}

void Socket::ReportNetworkError(int error) {
  state_ = StateError;
  DestroySocket();
  RaiseOnError(error, "");
}

// ---- connecting

void Socket::Connect(std::optional<std::string> strRemoteHost, std::optional<int32_t> lngRemotePort) {
  const auto keep = shared_from_this();
  try {
    if (!SocketExists()) return;
    if (strRemoteHost && !strRemoteHost->empty()) SetRemoteHost(*strRemoteHost);
    if (lngRemotePort) remotePort_ = *lngRemotePort;
    if (remoteHost_.empty()) throw SocketError(kNoHostGiven, "", GetErrorDescription(kNoHostGiven));
    resolveAction_ = 0;
    in_addr address{};
    if (!::inet_aton(remoteHost_.c_str(), &address)) {
      // The port is checked now: after the look-up nobody could be told.
      UnsignedToInteger(remotePort_);
      state_ = StateResolvingHost;
      resolveRequest_ = 0;
      try {
        resolveRequest_ = ResolveHost(loop_, remoteHost_, weak_from_this(), objectId_);
      } catch (const SocketError&) {
        DestroySocket();
        throw;
      }
      return;  // the connection goes on when the look-up answers
    }
    StartConnect(address.s_addr);
  } catch (const SocketError& e) {
    throw e.WithSource("CSocket.CSocket.Connect");
  }
}

void Socket::StartConnect(uint32_t address) {
  const sockaddr_in target = InetAddress(address, remotePort_);
  if (::connect(socketHandle_, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
    connecting_ = true;  // the outcome still comes as the connect event
  } else if (errno == EINPROGRESS) {
    state_ = StateConnecting;
    connecting_ = true;
  } else if (IsConnectOutcome(errno)) {
    state_ = StateConnecting;
    PostSocketMessage(socketHandle_, kConnectEvent, WinsockErrorFromErrno(errno));
  } else {
    throw WinsockError(errno, "");
  }
  UpdateWatch();
}

void Socket::PostGetHostEvent(int32_t requestHandle, uint32_t address, const std::string& hostName, int error) {
  const auto keep = shared_from_this();
  if (error > 0) {
    resolveRequest_ = 0;
    // Datagrams waiting for a name that was not found are not sent later
    // to wherever a next name points.
    if (resolveAction_ == 1) {
      sendBuffer_.clear();
      datagrams_.clear();
    }
    state_ = StateError;
    RaiseOnError(error, "");
    return;
  }
  if (requestHandle == 0 || requestHandle != resolveRequest_ || socketHandle_ == -1) return;
  resolveRequest_ = 0;
  state_ = StateHostResolved;
  remoteHost_ = hostName;
  in_addr found{};
  found.s_addr = address;
  remoteHostIP_ = DottedText(found);
  try {
    if (resolveAction_ == 0)
      StartConnect(address);
    else
      SendBufferedData();
  } catch (const SocketError& e) {
    // Nobody is on the stack to catch it: the owner hears of it as an event.
    RaiseOnError(e.Number(), "CSocket.PostGetHostEvent");
  }
}

void Socket::FillLocalAddress() {
  sockaddr_in local{};
  socklen_t len = sizeof local;
  if (::getsockname(socketHandle_, reinterpret_cast<sockaddr*>(&local), &len) != 0) return;
  localPort_ = ntohs(local.sin_port);
  localIP_ = DottedText(local.sin_addr);
  localHostName_ = AddressName(local);
}

// ---- listening

void Socket::Bind(int32_t lngLocalPort, const std::string& strLocalIP) {
  const auto keep = shared_from_this();
  try {
    if (!SocketExists()) return;
    if (!strLocalIP.empty()) localIP_ = strLocalIP;
    if (lngLocalPort > 0) localPort_ = lngLocalPort;
    in_addr address{};
    address.s_addr = htonl(INADDR_ANY);
    if (!localIP_.empty() && !::inet_aton(localIP_.c_str(), &address))
      throw SocketError(kNoHostGiven, "", GetErrorDescription(kNoHostGiven));
    const sockaddr_in local = InetAddress(address.s_addr, localPort_);
    if (::bind(socketHandle_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
      throw WinsockError(errno, "");
    isBound_ = true;
    if (localPort_ == 0) {
      sockaddr_in bound{};
      socklen_t len = sizeof bound;
      if (::getsockname(socketHandle_, reinterpret_cast<sockaddr*>(&bound), &len) == 0)
        localPort_ = ntohs(bound.sin_port);
    }
    UpdateWatch();
  } catch (const SocketError& e) {
    throw e.WithSource("CSocket.Bind");
  }
}

void Socket::Listen() {
  const auto keep = shared_from_this();
  try {
    if (!SocketExists()) return;
    if (!isBound_) Bind(0, "");
    if (::listen(socketHandle_, 5) != 0) throw WinsockError(errno, "");
    state_ = StateListening;
    UpdateWatch();
  } catch (const SocketError& e) {
    state_ = StateError;
    throw e.WithSource("CSocket.Listen");
  }
}

void Socket::AcceptConnection() {
  const int fd = ::accept4(socketHandle_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) {
    // A listener that cannot accept at all (no descriptors left) would be
    // reported ready again and again; it ends as on any network error.
    if (!IsTransientAcceptError(errno)) ReportNetworkError(WinsockErrorFromErrno(errno));
    return;
  }
  // A connection the owner does not accept within its event is closed, also
  // when the handler fails, so an ignored request costs no descriptor.
  struct Offer {
    int fd;
    ~Offer() { EndConnectionRequest(fd); }
  } offer{fd};
  BeginConnectionRequest(fd);
  if (OnConnectionRequest) OnConnectionRequest(fd);
}

void Socket::Accept(int32_t requestID) {
  const auto keep = shared_from_this();
  try {
    // The new socket is looked at before anything of this object changes.
    sockaddr_in local{}, peer{};
    socklen_t len = sizeof local;
    if (::getsockname(requestID, reinterpret_cast<sockaddr*>(&local), &len) != 0) throw WinsockError(errno, "");
    len = sizeof peer;
    if (::getpeername(requestID, reinterpret_cast<sockaddr*>(&peer), &len) != 0) throw WinsockError(errno, "");
    int type = 0;
    len = sizeof type;
    if (::getsockopt(requestID, SOL_SOCKET, SO_TYPE, &type, &len) != 0) throw WinsockError(errno, "");
    if (local.sin_family != AF_INET || SocketInUse(requestID))
      throw SocketError(kInvalidArgument, "", GetErrorDescription(kInvalidArgument));
    // The socket this object held would otherwise stay open, and stay
    // registered to this object, with nobody to close it.
    if (socketHandle_ != -1) DestroySocket();
    const int flags = ::fcntl(requestID, F_GETFL);
    if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(requestID, F_SETFL, flags | O_NONBLOCK);
    if (!RegisterSocket(loop_, requestID, weak_from_this()))
      throw SocketError(kInvalidArgument, "", GetErrorDescription(kInvalidArgument));
    ConnectionAccepted(requestID);
    socketHandle_ = requestID;
    localPort_ = ntohs(local.sin_port);
    localIP_ = DottedText(local.sin_addr);
    localHostName_ = localIP_;
    remotePort_ = ntohs(peer.sin_port);
    remoteHostIP_ = DottedText(peer.sin_addr);
    remoteHost_ = remoteHostIP_;
    protocol_ = type == SOCK_STREAM ? ProtocolTcp : ProtocolUdp;
    GetWinsockBufferSizes();
    state_ = StateConnected;
    UpdateWatch();
  } catch (const SocketError& e) {
    throw e.WithSource("CSocket.Accept");
  }
}

// ---- network events

void Socket::OnReadiness(short revents) {
  const int fd = socketHandle_;
  if (fd == -1) return;
  if (connecting_) {
    if (!(revents & (POLLOUT | POLLERR | POLLHUP))) return;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    connecting_ = false;
    PostSocketEvent(kConnectEvent, err ? WinsockErrorFromErrno(err) : 0);
    if (socketHandle_ == fd) UpdateWatch();
    return;
  }
  if (state_ == StateListening) {
    if (revents & (POLLIN | POLLERR | POLLHUP)) PostSocketEvent(kAcceptEvent, 0);
    if (socketHandle_ == fd) UpdateWatch();
    return;
  }
  // With RecvBuffer full the socket is not read; a hang-up reported meanwhile
  // reaches the write below when bytes wait to go, and otherwise is seen,
  // after the data before it, once reading resumes. The read itself tells
  // bytes from the end of the stream, so readiness costs one receive.
  if ((revents & (POLLIN | POLLHUP | POLLERR)) && CanRead()) PostSocketEvent(kReadEvent, 0);
  const bool hungUpWhilePaused = RecvRoom() == 0 && (revents & (POLLHUP | POLLERR));
  if (socketHandle_ == fd && ((revents & POLLOUT) || hungUpWhilePaused) && !sendBuffer_.empty())
    PostSocketEvent(kWriteEvent, 0);
  if (socketHandle_ == fd) UpdateWatch();
}

void Socket::PostSocketEvent(int event, int error) {
  const auto keep = shared_from_this();
  if (error > 0) {
    ReportNetworkError(error);
    return;
  }
  switch (event) {
    case kReadEvent: {
      if (socketHandle_ == -1 || !CanRead()) break;
      int n = 0;
      try {
        n = RecvToBuffer();
      } catch (const SocketError& e) {
        // Nothing waiting is no failure. A stream's failure ends the
        // connection; a datagram socket's concerns an earlier datagram (a
        // port that was not listening) and the socket goes on.
        if (e.Number() != kWouldBlock && e.Number() != kInterrupted && protocol_ == ProtocolTcp)
          ReportNetworkError(e.Number());
        break;
      }
      if (n == 0 && protocol_ == ProtocolTcp) {
        PostSocketEvent(kCloseEvent, 0);  // the peer ended its stream
        break;
      }
      bytesReceived_ += n;
      if (n > 0 && OnDataArrival) OnDataArrival(static_cast<int32_t>(recvBuffer_.size()));
      break;
    }
    case kWriteEvent:
      if (!sendBuffer_.empty()) {
        try {
          SendBufferedData();
        } catch (const SocketError& e) {
          // Nobody is on the stack to catch this. A stream's peer went away
          // while bytes were waiting: a network error. A refused datagram
          // was dropped; the socket and the datagrams behind it go on.
          if (protocol_ == ProtocolTcp)
            PostSocketEvent(kCloseEvent, e.Number());
          else
            RaiseOnError(e.Number(), "CSocket.SendData");
        }
      } else if (sendPending_) {
        sendPending_ = false;
        if (OnSendComplete) OnSendComplete();
      }
      break;
    case kAcceptEvent:
      if (socketHandle_ != -1) AcceptConnection();
      break;
    case kConnectEvent:
      FillLocalAddress();
      state_ = StateConnected;
      UpdateWatch();
      if (OnConnect) OnConnect();
      break;
    case kCloseEvent: {
      // What the peer sent before closing is delivered first. Each pass reads
      // at least one byte, so the data already received bounds the loop.
      bool full = false;
      while (socketHandle_ != -1) {
        if (RecvRoom() == 0) {
          full = true;
          break;
        }
        int n = 0;
        try {
          n = RecvToBuffer();
        } catch (const SocketError&) {
          break;  // a reset after the close: nothing more to read
        }
        if (n <= 0) break;
        if (OnDataArrival) OnDataArrival(static_cast<int32_t>(recvBuffer_.size()));
      }
      if (socketHandle_ == -1) break;  // a handler closed it meanwhile
      if (full) {
        // The rest stays in the system until GetData makes room; the close
        // is seen again behind it then.
        UpdateWatch();
        break;
      }
      if (state_ != StateClosing) {
        state_ = StateClosing;
        if (!sendBuffer_.empty()) {
          try {
            SendBufferedData();
          } catch (const SocketError&) {
            // a peer that has closed takes nothing more; the close goes on
          }
        }
      }
      DestroySocket();
      state_ = StateClosed;
      if (OnClose) OnClose();
      break;
    }
    default:
      break;
  }
}

// ---- receiving

std::size_t Socket::RecvRoom() const {
  return recvBuffer_.size() < maxRecvBuffer_ ? maxRecvBuffer_ - recvBuffer_.size() : 0;
}

bool Socket::CanRead() const {
  return protocol_ == ProtocolTcp ? RecvRoom() > 0 : RecvRoom() >= recvScratch_.size();
}

int Socket::RecvToBuffer() {
  ssize_t n = 0;
  if (protocol_ == ProtocolTcp) {
    const std::size_t want = std::min(recvScratch_.size(), RecvRoom());
    n = ::recv(socketHandle_, recvScratch_.data(), want, 0);
    if (n < 0) throw WinsockError(errno, "CSocket.RecvToBuffer");
  } else {
    // One datagram, whole: the scratch holds the largest there is.
    sockaddr_in from{};
    socklen_t len = sizeof from;
    n = ::recvfrom(socketHandle_, recvScratch_.data(), recvScratch_.size(), 0, reinterpret_cast<sockaddr*>(&from),
                   &len);
    if (n < 0) throw WinsockError(errno, "CSocket.RecvToBuffer");
    if (len >= sizeof from && from.sin_family == AF_INET) NoteSender(from);
  }
  recvBuffer_.append(recvScratch_.data(), static_cast<std::size_t>(n));
  return static_cast<int>(n);
}

void Socket::NoteSender(const sockaddr_in& from) {
  remotePort_ = ntohs(from.sin_port);
  remoteHostIP_ = DottedText(from.sin_addr);
  // Datagrams tend to come from one sender: its name is asked for once.
  if (senderName_.empty() || namedSender_ != from.sin_addr.s_addr) {
    namedSender_ = from.sin_addr.s_addr;
    senderName_ = AddressName(from);
  }
  remoteHost_ = senderName_;
}

void Socket::GetData(SocketValue& varData, std::optional<int> varType, std::optional<int32_t> maxLen) {
  ReadRecvBuffer(varData, true, varType, maxLen);
}

void Socket::PeekData(SocketValue& varData, std::optional<int> varType, std::optional<int32_t> maxLen) {
  ReadRecvBuffer(varData, false, varType, maxLen);
}

void Socket::ReadRecvBuffer(SocketValue& varData, bool remove, std::optional<int> varType,
                             std::optional<int32_t> maxLen) {
  if (recvBuffer_.empty()) return;
  const int32_t limit = maxLen.value_or(0);
  std::size_t count = recvBuffer_.size();
  if (limit > 0 && static_cast<std::size_t>(limit) <= recvBuffer_.size()) count = static_cast<std::size_t>(limit);
  const int type = varType.value_or(kVarString);
  if (remove && count == recvBuffer_.size() && type == kVarString) {
    // The whole buffer as text is handed over, not copied.
    if (auto* text = std::get_if<std::string>(&varData)) {
      text->swap(recvBuffer_);
      recvBuffer_.clear();
    } else {
      varData = std::move(recvBuffer_);
      recvBuffer_ = std::string();
    }
  } else {
    SocketValueFromBytes(std::string_view(recvBuffer_).substr(0, count), type, varData);
    if (remove) {
      recvBuffer_.erase(0, count);
      platform::ReleaseSpareRoom(recvBuffer_);
    }
  }
  bytesReceived_ = static_cast<int32_t>(recvBuffer_.size());
  if (remove) UpdateWatch();  // reading resumes once there is room again
}

// ---- sending

void Socket::SendData(const SocketValue& varData) {
  const auto keep = shared_from_this();
  try {
    if (protocol_ != ProtocolTcp) {
      if (!SocketExists()) return;
    } else if (socketHandle_ == -1) {
      throw SocketError(kSocketErrWrongState, "", kWrongStateText);
    }
    // Text, what is sent most, goes without a converted copy.
    std::string converted;
    std::string_view bytes;
    if (const auto* text = std::get_if<std::string>(&varData)) {
      bytes = *text;
    } else {
      converted = SocketValueToBytes(varData);
      bytes = converted;
    }
    if (sendBuffer_.size() + bytes.size() > kMaxBuffered) {
      // The peer has not taken what waits already; the bytes waiting stay.
      RaiseOnError(kNoBufferSpace, "CSocket.SendData");
      return;
    }
    sendBuffer_.append(bytes);
    if (protocol_ != ProtocolTcp) datagrams_.push_back(bytes.size());
    sendPending_ = true;
    SendBufferedData();
  } catch (const SocketError& e) {
    if (e.Number() == kNotASocket) throw SocketError(kSocketErrWrongState, "CSocket.SendData", kWrongStateText);
    throw e.WithSource("CSocket.SendData");
  }
}

void Socket::SendBufferedData() {
  sendPending_ = true;
  std::size_t sent = 0;
  if (protocol_ == ProtocolTcp) {
    const ssize_t n = ::send(socketHandle_, sendBuffer_.data(), sendBuffer_.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno != EAGAIN && errno != EINTR) throw WinsockError(errno, "CSocket.SendData");
      UpdateWatch();  // the rest goes on the next write-ready report
      return;
    }
    sent = static_cast<std::size_t>(n);
    sendBuffer_.consume(sent);
  } else if (resolveRequest_ != 0 && resolveAction_ == 1) {
    // The name is being looked up already: the datagrams wait for its answer.
  } else if (remoteHostIP_.empty()) {
    // The name is looked up first; the datagrams go when it answers. The
    // port is checked now: after the look-up nobody could be told.
    UnsignedToInteger(remotePort_);
    resolveAction_ = 1;
    resolveRequest_ = 0;
    resolveRequest_ = ResolveHost(loop_, remoteHost_, weak_from_this(), objectId_);
  } else {
    sent = SendDatagrams();
  }
  if (sendBuffer_.empty()) PostSocketMessage(socketHandle_, kWriteEvent, 0);
  UpdateWatch();
  if (OnSendProgress) OnSendProgress(static_cast<int32_t>(sent), static_cast<int32_t>(sendBuffer_.size()));
}

std::size_t Socket::SendDatagrams() {
  in_addr to{};
  if (!::inet_aton(remoteHostIP_.c_str(), &to))
    throw SocketError(kNoHostGiven, "CSocket.SendData", GetErrorDescription(kNoHostGiven));
  const sockaddr_in target = InetAddress(to.s_addr, remotePort_);
  std::size_t sent = 0;
  while (!datagrams_.empty()) {
    const std::size_t length = datagrams_.front();
    const ssize_t n = ::sendto(socketHandle_, sendBuffer_.data(), length, MSG_NOSIGNAL,
                               reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;  // the rest goes when writable
    const int err = errno;
    sendBuffer_.consume(length);
    datagrams_.pop_front();
    if (n < 0) throw WinsockError(err, "CSocket.SendData");
    sent += length;
  }
  return sent;
}

// ---- closing

void Socket::CloseSocket() {
  if (socketHandle_ == -1) return;
  if (state_ == StateConnected) {
    state_ = StateClosing;
    ::shutdown(socketHandle_, SHUT_WR);  // a failure changes nothing the caller could act on
    return;
  }
  DestroySocket();
  state_ = StateClosed;
}

}  // namespace dw
