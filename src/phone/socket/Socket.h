#pragma once
// An event-driven socket on the event loop: a TCP client or listener, or a
// datagram socket. One object owns at most one socket, every network call is
// non-blocking, host names are looked up off the loop's thread, and what
// happens is reported through the events below, raised on the loop's thread
// inside the dispatch that noticed it (OnSendProgress inside SendData itself).
//
// Objects live in a std::shared_ptr (Create): the registry keeps only weak
// references, and each dispatch holds the object for its own length, so an
// owner may drop the object inside any of its events.
//
// Errors of a call are raised as SocketError; failures noticed after a call
// returned come as OnError. The class writes no log lines.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/socket/SendQueue.h"
#include "phone/socket/SocketValue.h"

struct sockaddr_in;

namespace dw::platform {
class EventLoop;
}

namespace dw {

class Socket : public std::enable_shared_from_this<Socket> {
  struct Token {};

 public:
  enum : int32_t { ProtocolTcp = 0, ProtocolUdp = 1 };
  enum : int32_t {
    StateClosed = 0,
    StateListening = 2,
    StateResolvingHost = 4,
    StateHostResolved = 5,
    StateConnecting = 6,
    StateConnected = 7,
    StateClosing = 8,
    StateError = 9,
  };
  // Bytes that may wait in either buffer. A peer that never reads is refused
  // more than this; a peer that keeps sending to an owner that does not call
  // GetData is held back by TCP once RecvBuffer holds this much, since the
  // socket is not read again until GetData makes room.
  static constexpr std::size_t kMaxBuffered = std::size_t{64} << 20;

  static std::shared_ptr<Socket> Create(platform::EventLoop& loop);
  Socket(Token, platform::EventLoop& loop);
  ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Operations.
  void SendData(const SocketValue& varData);
  void GetData(SocketValue& varData, std::optional<int> varType = std::nullopt,
               std::optional<int32_t> maxLen = std::nullopt);
  void PeekData(SocketValue& varData, std::optional<int> varType = std::nullopt,
                std::optional<int32_t> maxLen = std::nullopt);
  void Connect(std::optional<std::string> strRemoteHost = std::nullopt,
               std::optional<int32_t> lngRemotePort = std::nullopt);
  void CloseSocket();
  // Binds the socket to a local port and address; a port of 0 or an empty
  // address keeps the stored LocalPort or LocalIP. With LocalPort 0 the
  // system picks the port, and LocalPort then tells which.
  void Bind(int32_t lngLocalPort = 0, const std::string& strLocalIP = "");
  // Binds first when not bound, then listens with a backlog of 5.
  void Listen();
  // Takes over the connection OnConnectionRequest offered. A socket this
  // object still holds is closed first.
  void Accept(int32_t requestID);
  // A new socket of this object's protocol, registered to it but not held.
  int NewSocketHandle();

  // Properties.
  int32_t State() const { return state_; }
  int32_t SocketHandle() const { return socketHandle_; }
  int32_t BytesReceived() const { return bytesReceived_; }
  const std::string& RemoteHostIP() const { return remoteHostIP_; }
  const std::string& LocalIP() const { return localIP_; }
  const std::string& LocalHostName() const { return localHostName_; }
  int32_t LocalPort() const { return localPort_; }
  void SetLocalPort(int32_t value) { localPort_ = value; }
  int32_t RemotePort() const { return remotePort_; }
  // Stored as given; the range 0..65535 is checked where the port is used.
  void SetRemotePort(int32_t value) { remotePort_ = value; }
  const std::string& RemoteHost() const { return remoteHost_; }
  // A dotted address also becomes RemoteHostIP, and on a datagram socket
  // one ending in ".255" turns broadcasting on, another dotted address off.
  // A different host name on a datagram socket clears RemoteHostIP, so the
  // next datagram goes where the name now points, not to the old address.
  void SetRemoteHost(const std::string& value);
  int32_t Protocol() const { return protocol_; }
  // Ignored while a socket exists.
  void SetProtocol(int32_t value);
  int32_t RecvBufferSize() const { return recvBufferSize_; }
  int32_t SendBufferSize() const { return sendBufferSize_; }
  int32_t MaxDatagramSize() const { return maxDatagramSize_; }
  // Bytes accepted by SendData and not yet taken by the system.
  std::size_t BytesWaitingToSend() const { return sendBuffer_.size(); }
  // Lowers RecvBuffer's cap so a test can fill it with a few hundred kilobytes.
  void LimitRecvBufferForTest(std::size_t bytes) { maxRecvBuffer_ = bytes; }

  // Events.
  std::function<void()> OnClose;
  std::function<void()> OnConnect;
  std::function<void(int32_t requestID)> OnConnectionRequest;
  std::function<void(int32_t bytesTotal)> OnDataArrival;
  std::function<void(int16_t Number, std::string& Description, int32_t Scode, const std::string& Source,
                     const std::string& HelpFile, int32_t HelpContext, bool& CancelDisplay)>
      OnError;
  std::function<void()> OnSendComplete;
  std::function<void(int32_t bytesSent, int32_t bytesRemaining)> OnSendProgress;

  // Called by the registry's dispatch only.
  void PostSocketEvent(int event, int error);
  void PostGetHostEvent(int32_t requestHandle, uint32_t address, const std::string& hostName, int error);
  // The registry's dispatch turns poll()'s report into network events here.
  void OnReadiness(short revents);

 private:
  bool SocketExists();
  void GetWinsockBufferSizes();
  // Starts the non-blocking connect to address:RemotePort. A failure the
  // system reports at once for a connection attempt comes later, as
  // Winsock's does; any other is raised.
  void StartConnect(uint32_t address);  // network order
  int RecvToBuffer();
  // A datagram's sender becomes the remote end.
  void NoteSender(const ::sockaddr_in& from);
  // Bytes RecvBuffer may still take before the socket stops being read.
  std::size_t RecvRoom() const;
  // Whether one more receive fits: any room for a stream, room for a whole
  // datagram for a datagram socket (a shorter read would cut it).
  bool CanRead() const;
  // Offers one waiting connection of a listening socket to the owner.
  void AcceptConnection();
  // A network error: the socket goes, State 9, OnError.
  void ReportNetworkError(int error);
  void ReadRecvBuffer(SocketValue& varData, bool remove, std::optional<int> varType, std::optional<int32_t> maxLen);
  void DestroySocket();
  // Hands SendBuffer to the system; what it does not take waits for the next
  // write-ready report. A hard failure is raised.
  void SendBufferedData();
  // Sends the waiting datagrams, each whole and in order, until the system
  // would block; gives the bytes sent. A datagram the system refuses is
  // dropped and its error raised.
  std::size_t SendDatagrams();
  void RaiseOnError(int error, const std::string& source);
  void FillLocalAddress();
  void UpdateWatch();

  platform::EventLoop& loop_;
  const std::uint64_t objectId_;
  int32_t protocol_ = ProtocolTcp;
  int32_t state_ = StateClosed;
  int32_t bytesReceived_ = 0;
  std::string localHostName_;
  std::string localIP_;
  int32_t localPort_ = 0;
  std::string remoteHost_;
  std::string remoteHostIP_;
  int32_t remotePort_ = 0;
  int32_t socketHandle_ = -1;
  int32_t resolveAction_ = 0;
  int32_t resolveRequest_ = 0;
  SendQueue sendBuffer_;
  // A datagram socket's SendBuffer holds whole datagrams: their lengths.
  std::deque<std::size_t> datagrams_;
  std::string recvBuffer_;
  std::size_t maxRecvBuffer_ = kMaxBuffered;
  int32_t sendBufferSize_ = 0;
  int32_t recvBufferSize_ = 0;
  int32_t maxDatagramSize_ = 0;
  bool isBound_ = false;
  bool sendPending_ = false;
  bool broadcastEnabled_ = false;
  // A non-blocking connect is under way; its outcome comes as the connect event.
  bool connecting_ = false;
  std::vector<char> recvScratch_;
  // The last datagram sender that was named, and its name.
  uint32_t namedSender_ = 0;
  std::string senderName_;
};

}  // namespace dw
