#include "phone/socket/CSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "phone/socket/MSocketSupport.h"
#include "phone/socket/SocketError.h"
#include "platform/loop/EventLoop.h"

namespace dw {
namespace {

using namespace MSocketSupport;

constexpr int kHostNotFound = 11001;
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

std::string DottedText(in_addr address) {
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

}  // namespace

std::shared_ptr<CSocket> CSocket::Create(platform::EventLoop& loop) {
  return std::make_shared<CSocket>(Token{}, loop);
}

CSocket::CSocket(Token, platform::EventLoop& loop) : loop_(loop), maxDatagramSize_(InitWinsockService()) {}

CSocket::~CSocket() {
  if (socketHandle_ != -1) DestroySocket();
  CleanupWinsockService();
}

void CSocket::SetRemoteHost(const std::string& value) {
  remoteHost_ = value;
  in_addr address{};
  if (::inet_aton(value.c_str(), &address)) remoteHostIP_ = value;
}

void CSocket::SetProtocol(int32_t value) {
  if (socketHandle_ == -1) protocol_ = value;
}

// ---- creating and destroying the socket

bool CSocket::SocketExists() {
  if (socketHandle_ != -1) return true;
  socketHandle_ = vbSocket();
  if (socketHandle_ == -1) return false;
  GetWinsockBufferSizes();
  return true;
}

int CSocket::vbSocket() {
  const int type = protocol_ == ProtocolUdp ? SOCK_DGRAM : SOCK_STREAM;
  const int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (!RegisterSocket(loop_, fd, weak_from_this())) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void CSocket::GetWinsockBufferSizes() {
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

void CSocket::DestroySocket() {
  recvBuffer_.clear();
  // Bytes left unsent belong to this connection; a later one must not get them.
  sendBuffer_.clear();
  connecting_ = false;
  if (socketHandle_ == -1) return;
  UnregisterSocket(socketHandle_);
  // Linux releases the descriptor even when close reports an error, so the
  // handle is given up in any case.
  ::close(socketHandle_);
  socketHandle_ = -1;
  isBound_ = false;
  broadcastEnabled_ = false;
}

void CSocket::UpdateWatch() {
  if (socketHandle_ == -1) return;
  const bool live = connecting_ || state_ == StateConnected || state_ == StateClosing;
  // A full RecvBuffer is not read again until GetData makes room; what the
  // peer sends meanwhile waits in the system, and TCP holds the peer back.
  const bool wantRead = live && (connecting_ || RecvRoom() > 0);
  SetSocketWatch(socketHandle_, wantRead, live && (connecting_ || !sendBuffer_.empty()));
}

void CSocket::RaiseOnError(int error, const std::string& source) {
  std::string description = GetErrorDescription(error);
  bool cancelDisplay = false;
  if (OnError) OnError(static_cast<int16_t>(error), description, 0, source, "", 0, cancelDisplay);
}

// ---- connecting

void CSocket::Connect(std::optional<std::string> strRemoteHost, std::optional<int32_t> lngRemotePort) {
  const auto keep = shared_from_this();
  try {
    if (!SocketExists()) return;
    if (strRemoteHost && !strRemoteHost->empty()) SetRemoteHost(*strRemoteHost);
    if (lngRemotePort) remotePort_ = *lngRemotePort;
    if (remoteHost_.empty()) throw SocketError(kNoHostGiven, "", GetErrorDescription(kNoHostGiven));
    resolveAction_ = 0;
    in_addr address{};
    if (!::inet_aton(remoteHost_.c_str(), &address)) {
      // Names are not looked up yet: the attempt fails as a look-up that
      // found nothing, reported from the loop.
      state_ = StateResolvingHost;
      resolveRequest_ = 0;
      loop_.Post([weak = weak_from_this()] {
        if (auto self = weak.lock()) try {
            self->PostGetHostEvent(0, 0, "", kHostNotFound);
          } catch (const std::exception&) {
          }
      });
      return;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(UnsignedToInteger(remotePort_)));
    target.sin_addr = address;
    if (::connect(socketHandle_, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
      connecting_ = true;  // the outcome still comes as FD_CONNECT
    } else if (errno == EINPROGRESS) {
      state_ = StateConnecting;
      connecting_ = true;
    } else if (IsConnectOutcome(errno)) {
      state_ = StateConnecting;
      PostSocketMessage(socketHandle_, FD_CONNECT, WinsockErrorFromErrno(errno));
    } else {
      throw WinsockError(errno, "");
    }
    UpdateWatch();
  } catch (const SocketError& e) {
    throw e.WithSource("CSocket.CSocket.Connect");
  }
}

void CSocket::PostGetHostEvent(int32_t requestHandle, uint32_t /*address*/, const std::string& /*hostName*/,
                               int error) {
  if (error > 0) {
    state_ = StateError;
    RaiseOnError(error, "");
    return;
  }
  if (requestHandle == 0 || requestHandle != resolveRequest_) return;
  // A look-up that answers is not made yet; every answer so far is an error.
}

void CSocket::FillLocalAddress() {
  sockaddr_in local{};
  socklen_t len = sizeof local;
  if (::getsockname(socketHandle_, reinterpret_cast<sockaddr*>(&local), &len) != 0) return;
  localPort_ = ntohs(local.sin_port);
  localIP_ = DottedText(local.sin_addr);
  localHostName_ = localIP_;
  // Only a loopback address is named: that answer comes from the hosts file,
  // where any other could wait on a name server with the screen frozen.
  if ((ntohl(local.sin_addr.s_addr) >> 24) == 127) {
    char name[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&local), len, name, sizeof name, nullptr, 0, NI_NAMEREQD) == 0)
      localHostName_ = name;
  }
}

// ---- network events

void CSocket::OnReadiness(short revents) {
  const int fd = socketHandle_;
  if (fd == -1) return;
  if (connecting_) {
    if (!(revents & (POLLOUT | POLLERR | POLLHUP))) return;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    connecting_ = false;
    PostSocketEvent(FD_CONNECT, err ? WinsockErrorFromErrno(err) : 0);
    if (socketHandle_ == fd) UpdateWatch();
    return;
  }
  // With RecvBuffer full the socket is not read; a hang-up reported meanwhile
  // reaches the write below when bytes wait to go, and otherwise is seen,
  // after the data before it, once reading resumes.
  if ((revents & (POLLIN | POLLHUP | POLLERR)) && RecvRoom() > 0) {
    char probe;
    const ssize_t n = ::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
      PostSocketEvent(FD_READ, 0);
    } else if (n == 0) {
      PostSocketEvent(FD_CLOSE, 0);
    } else if (errno != EAGAIN && errno != EINTR) {
      PostSocketEvent(FD_CLOSE, WinsockErrorFromErrno(errno));
    }
  }
  const bool hungUpWhilePaused = RecvRoom() == 0 && (revents & (POLLHUP | POLLERR));
  if (socketHandle_ == fd && ((revents & POLLOUT) || hungUpWhilePaused) && !sendBuffer_.empty())
    PostSocketEvent(FD_WRITE, 0);
  if (socketHandle_ == fd) UpdateWatch();
}

void CSocket::PostSocketEvent(int event, int error) {
  const auto keep = shared_from_this();
  if (error > 0) {
    state_ = StateError;
    DestroySocket();
    RaiseOnError(error, "");
    return;
  }
  switch (event) {
    case FD_READ: {
      if (RecvRoom() == 0) break;
      const int n = RecvToBuffer();
      bytesReceived_ += n;
      if (n > 0 && OnDataArrival) OnDataArrival(static_cast<int32_t>(recvBuffer_.size()));
      break;
    }
    case FD_WRITE:
      if (!sendBuffer_.empty()) {
        try {
          SendBufferedData();
        } catch (const SocketError& e) {
          // The peer went away while bytes were waiting: nobody is on the
          // stack to catch this, so it is reported like any network error.
          PostSocketEvent(FD_CLOSE, e.Number());
        }
      } else if (sendPending_) {
        sendPending_ = false;
        if (OnSendComplete) OnSendComplete();
      }
      break;
    case FD_CONNECT:
      FillLocalAddress();
      state_ = StateConnected;
      UpdateWatch();
      if (OnConnect) OnConnect();
      break;
    case FD_CLOSE: {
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

std::size_t CSocket::RecvRoom() const {
  return recvBuffer_.size() < maxRecvBuffer_ ? maxRecvBuffer_ - recvBuffer_.size() : 0;
}

int CSocket::RecvToBuffer() {
  const std::size_t want = std::min(recvScratch_.size(), RecvRoom());
  const ssize_t n = ::recv(socketHandle_, recvScratch_.data(), want, 0);
  if (n < 0) throw WinsockError(errno, "CSocket.RecvToBuffer");
  recvBuffer_.append(recvScratch_.data(), static_cast<std::size_t>(n));
  return static_cast<int>(n);
}

void CSocket::GetData(SocketValue& varData, std::optional<int> varType, std::optional<int32_t> maxLen) {
  ReadRecvBuffer(varData, true, varType, maxLen);
}

void CSocket::PeekData(SocketValue& varData, std::optional<int> varType, std::optional<int32_t> maxLen) {
  ReadRecvBuffer(varData, false, varType, maxLen);
}

void CSocket::ReadRecvBuffer(SocketValue& varData, bool remove, std::optional<int> varType,
                             std::optional<int32_t> maxLen) {
  if (recvBuffer_.empty()) return;
  const int32_t limit = maxLen.value_or(0);
  std::size_t count = recvBuffer_.size();
  if (limit > 0 && static_cast<std::size_t>(limit) <= recvBuffer_.size()) count = static_cast<std::size_t>(limit);
  SocketValueFromBytes(std::string_view(recvBuffer_).substr(0, count), varType.value_or(kVarString), varData);
  if (remove) recvBuffer_.erase(0, count);
  bytesReceived_ = static_cast<int32_t>(recvBuffer_.size());
  if (remove) UpdateWatch();  // reading resumes once there is room again
}

// ---- sending

void CSocket::SendData(const SocketValue& varData) {
  const auto keep = shared_from_this();
  try {
    if (protocol_ != ProtocolTcp) {
      if (!SocketExists()) return;
    } else if (socketHandle_ == -1) {
      throw SocketError(kSocketErrWrongState, "", kWrongStateText);
    }
    const std::string bytes = SocketValueToBytes(varData);
    if (sendBuffer_.size() + bytes.size() > kMaxBuffered) {
      // The peer has not taken what waits already; the bytes waiting stay.
      RaiseOnError(kNoBufferSpace, "CSocket.SendData");
      return;
    }
    sendBuffer_.append(bytes);
    sendPending_ = true;
    SendBufferedData();
  } catch (const SocketError& e) {
    if (e.Number() == kNotASocket) throw SocketError(kSocketErrWrongState, "CSocket.SendData", kWrongStateText);
    throw e.WithSource("CSocket.SendData");
  }
}

void CSocket::SendBufferedData() {
  sendPending_ = true;
  // Datagrams go out with the listening side and the look-ups; until then a
  // datagram socket keeps its bytes.
  if (protocol_ != ProtocolTcp) return;
  const ssize_t n = ::send(socketHandle_, sendBuffer_.data(), sendBuffer_.size(), MSG_NOSIGNAL);
  if (n < 0) {
    if (errno != EAGAIN && errno != EINTR) throw WinsockError(errno, "CSocket.SendData");
    UpdateWatch();  // the rest goes on the next write-ready report
    return;
  }
  sendBuffer_.consume(static_cast<std::size_t>(n));
  if (sendBuffer_.empty()) PostSocketMessage(socketHandle_, FD_WRITE, 0);
  UpdateWatch();
  if (OnSendProgress) OnSendProgress(static_cast<int32_t>(n), static_cast<int32_t>(sendBuffer_.size()));
}

// ---- closing

void CSocket::CloseSocket() {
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
