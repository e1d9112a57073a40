/*
 * Runs one poll loop that joins the link's connection, the simulated phone and the control socket.
 * Whole messages from the link go to phone.Receive, control commands to phone.Control, and what
 * the phone sends goes through a callback to the current link. A round ends with the phone's due
 * work. After the loop, output still held gets a short last chance to leave.
 */
#include "PhoneProgram.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ControlFolder.h"
#include "ControlSocket.h"
#include "LinkConnection.h"
#include "SimulatedPhone.h"
#include "StopSignal.h"

namespace dwphone {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPollSliceMs = 100;
// What is still to be sent when the link says "Quit" gets this long.
constexpr auto kQuitFlush = std::chrono::milliseconds(500);

// Due in 30 ms gives 30, overdue gives 0, due in 5 s gives 100. The cap lets the loop notice a
// stop request and the control peers' deadlines in time.
int WaitMs(const SimulatedPhone& phone) {
  const std::optional<Clock::time_point> due = phone.NextDue();
  if (!due) return kPollSliceMs;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*due - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, kPollSliceMs));
}

void OpenControl(ControlSocket& control, MessageLog& log) {
  std::string why;
  const std::string path = ControlSocketPath(true, &why);
  if (!path.empty() && control.Open(path, &why)) return;
  // The phone works all the same; only the control commands cannot reach it.
  std::cerr << "dwphone: no control socket: " << why << "\n";
  log.Note("no control socket: " + why);
}

void FlushBeforeQuit(LinkConnection* link) {
  const auto end = Clock::now() + kQuitFlush;
  while (link && link->Open() && link->Holding() && Clock::now() < end) {
    pollfd p{link->Fd(), POLLOUT, 0};
    if (::poll(&p, 1, kPollSliceMs) > 0) link->Flush();
  }
}

}  // namespace

int RunPhoneProgram(int listener, MessageLog& log) {
  ControlSocket control(log);
  OpenControl(control, log);
  std::unique_ptr<LinkConnection> link;
  // link is captured by reference, so the callback follows a replaced connection; it is declared
  // before phone and therefore outlives it.
  SimulatedPhone phone([&link](const std::string& body) {
    if (link && link->Open()) link->Send(body);
  }, log);
  const ControlSocket::Handler handler = [&phone](const ControlCommand& command) {
    return phone.Control(command, Clock::now());
  };
  while (!StopRequested() && !phone.QuitAsked()) {
    // Fixed places: 0 is the listener, 1 the link, and the control entries start at 2. poll skips
    // the -1 while no link is open.
    std::vector<pollfd> fds = {{listener, POLLIN, 0}, {-1, 0, 0}};
    if (link && link->Open()) fds[1] = {link->Fd(), static_cast<short>(POLLIN | (link->Holding() ? POLLOUT : 0)), 0};
    control.AddPollFds(fds);
    if (::poll(fds.data(), fds.size(), WaitMs(phone)) < 0) continue;
    if (fds[1].revents & POLLOUT) link->Flush();
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      std::vector<std::string> messages;
      link->Read(messages);
      for (const std::string& message : messages) {
        phone.Receive(message, Clock::now());
        if (phone.QuitAsked()) break;
      }
    }
    if (fds[0].revents & POLLIN) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      // Comes after the old link was read, so the messages just read from it still reach the
      // phone; what it held to send is lost.
      if (fd >= 0) link = std::make_unique<LinkConnection>(fd, log);
    }
    control.Serve(fds.data() + 2, fds.size() - 2, handler);
    phone.RunDue(Clock::now());
  }
  FlushBeforeQuit(link.get());
  return 0;
}

}  // namespace dwphone
