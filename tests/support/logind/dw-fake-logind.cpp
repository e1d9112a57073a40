// dw-fake-logind [--inhibit-delay USEC] ADDRESS LOGFILE: a small stand-in
// for the login manager on a private bus, for the tests of power and sleep.
// It owns org.freedesktop.login1 on /org/freedesktop/login1 and prints
// "ready" once it does; it answers Reboot, PowerOff, Suspend, Hibernate (one
// Boolean, "interactive") and Inhibit (what, who, why, mode: a pipe's write
// end, whose close it notices), and logs each call with its arguments to
// LOGFILE (Inhibit with the pipe's inode, "pipe=N", last). Its property
// InhibitDelayMaxUSec is USEC (5 s unless given).
//
// Commands on standard input, one a line:
//   shutdown          emits PrepareForShutdown(true)
//   sleep true|false  emits PrepareForSleep(true|false)
//   forge true|false  PrepareForSleep(true|false) sent from another
//                     connection straight to the last caller of Inhibit
//   refuse NAME       the next call of method NAME answers an error
// Around Suspend and Hibernate it acts as the login manager does:
// PrepareForSleep(true), a wait until every "sleep" delay inhibitor is
// closed or InhibitDelayMaxUSec has passed, 1 s, then PrepareForSleep(false).
#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kInterface = "org.freedesktop.login1.Manager";

struct Inhibitor {
  int readEnd;
  std::string what, who, mode;
};

struct State {
  sd_bus* bus = nullptr;
  std::string address;
  uint64_t inhibitDelayUsec = 5'000'000;
  // The unique name of the last caller of Inhibit.
  std::string lastInhibitor;
  FILE* log = nullptr;
  std::set<std::string> refused;
  std::vector<Inhibitor> inhibitors;
  bool sleeping = false;
  bool sleepWaitDone = false;
  Clock::time_point sleepDeadline{};
  Clock::time_point wakeAt{};
};

State g;

void Log(const std::string& line) {
  std::fprintf(g.log, "%s\n", line.c_str());
  std::fflush(g.log);
}

void Emit(const char* signal, bool value) {
  sd_bus_emit_signal(g.bus, kPath, kInterface, signal, "b", value ? 1 : 0);
  sd_bus_flush(g.bus);
  Log(std::string("emit ") + signal + "(" + (value ? "true" : "false") + ")");
}

bool Refused(const std::string& method, sd_bus_error* error) {
  if (!g.refused.erase(method)) return false;
  Log(method + " refused");
  sd_bus_error_set(error, "org.freedesktop.DBus.Error.AccessDenied", "refused by the test");
  return true;
}

int PowerMethod(sd_bus_message* m, void*, sd_bus_error* error) {
  const std::string method = sd_bus_message_get_member(m);
  int interactive = 0;
  if (sd_bus_message_read(m, "b", &interactive) < 0) return -EINVAL;
  Log(method + " interactive=" + (interactive ? "true" : "false"));
  if (Refused(method, error)) return -EACCES;
  const int r = sd_bus_reply_method_return(m, "");
  if (method == "Suspend" || method == "Hibernate") {
    Emit("PrepareForSleep", true);
    g.sleeping = true;
    g.sleepWaitDone = false;
    g.sleepDeadline = Clock::now() + std::chrono::microseconds(g.inhibitDelayUsec);
  }
  return r;
}

int InhibitMethod(sd_bus_message* m, void*, sd_bus_error* error) {
  const char *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
  if (sd_bus_message_read(m, "ssss", &what, &who, &why, &mode) < 0) return -EINVAL;
  if (const char* sender = sd_bus_message_get_sender(m)) g.lastInhibitor = sender;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -errno;
  struct stat pipeInfo {};
  ::fstat(fds[1], &pipeInfo);
  Log(std::string("Inhibit what=") + what + " who=" + who + " why=" + why + " mode=" + mode +
      " pipe=" + std::to_string(pipeInfo.st_ino));
  if (Refused("Inhibit", error)) {
    ::close(fds[0]);
    ::close(fds[1]);
    return -EACCES;
  }
  const int r = sd_bus_reply_method_return(m, "h", fds[1]);
  sd_bus_flush(g.bus);
  // Only the caller's copy stays: its close shows here as a hang-up.
  ::close(fds[1]);
  g.inhibitors.push_back({fds[0], what, who, mode});
  return r;
}

int InhibitDelayProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "t", g.inhibitDelayUsec);
}

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Reboot", "b", "", PowerMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PowerOff", "b", "", PowerMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Suspend", "b", "", PowerMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Hibernate", "b", "", PowerMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Inhibit", "ssss", "h", InhibitMethod, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("InhibitDelayMaxUSec", "t", InhibitDelayProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_SIGNAL("PrepareForShutdown", "b", 0),
    SD_BUS_SIGNAL("PrepareForSleep", "b", 0),
    SD_BUS_VTABLE_END};

// A look-alike of the sleep notice from a peer that is not the login
// manager, addressed to the last caller of Inhibit.
void Forge(bool value) {
  sd_bus* other = nullptr;
  sd_bus_message* m = nullptr;
  if (sd_bus_new(&other) >= 0 && sd_bus_set_address(other, g.address.c_str()) >= 0 &&
      sd_bus_set_bus_client(other, 1) >= 0 && sd_bus_start(other) >= 0 &&
      sd_bus_message_new_signal(other, &m, kPath, kInterface, "PrepareForSleep") >= 0 &&
      sd_bus_message_set_destination(m, g.lastInhibitor.c_str()) >= 0 && sd_bus_message_append(m, "b", value ? 1 : 0) >= 0 &&
      sd_bus_send(other, m, nullptr) >= 0) {
    sd_bus_flush(other);
    Log(std::string("forged PrepareForSleep(") + (value ? "true" : "false") + ") to " + g.lastInhibitor);
  } else {
    Log("forge failed");
  }
  sd_bus_message_unref(m);
  sd_bus_flush_close_unref(other);
}

void Command(const std::string& line) {
  if (line == "shutdown") Emit("PrepareForShutdown", true);
  else if (line == "sleep true") Emit("PrepareForSleep", true);
  else if (line == "sleep false") Emit("PrepareForSleep", false);
  else if (line == "forge true") Forge(true);
  else if (line == "forge false") Forge(false);
  else if (line.rfind("refuse ", 0) == 0) {
    // Logged so that a test knows the refusal is armed before it calls.
    g.refused.insert(line.substr(7));
    Log("will refuse " + line.substr(7));
  }
  else if (!line.empty()) Log("unknown command: " + line);
}

bool SleepDelayHeld() {
  for (const Inhibitor& i : g.inhibitors)
    if (i.what.find("sleep") != std::string::npos && i.mode == "delay") return true;
  return false;
}

void StepSleep() {
  if (!g.sleeping) return;
  const auto now = Clock::now();
  if (!g.sleepWaitDone) {
    const bool held = SleepDelayHeld();
    if (held && now < g.sleepDeadline) return;
    Log(held ? "sleep: delay inhibitors still open after the inhibit delay" : "sleep: every delay inhibitor closed");
    g.sleepWaitDone = true;
    g.wakeAt = now + std::chrono::seconds(1);
    return;
  }
  if (now < g.wakeAt) return;
  g.sleeping = false;
  Emit("PrepareForSleep", false);
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (argc == 5 && std::string(argv[1]) == "--inhibit-delay") {
    char* end = nullptr;
    g.inhibitDelayUsec = std::strtoull(argv[2], &end, 10);
    if (!end || *end) argc = 0;
    first = 3;
  }
  if (argc != first + 2) {
    std::fprintf(stderr, "usage: dw-fake-logind [--inhibit-delay USEC] ADDRESS LOGFILE\n");
    return 2;
  }
  g.address = argv[first];
  g.log = std::fopen(argv[first + 1], "a");
  if (!g.log) return 1;
  // The bus's socket file appears when the daemon binds it, a moment before
  // it listens: a refused connection is tried again for a while.
  const auto connectBy = Clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (sd_bus_new(&g.bus) >= 0 && sd_bus_set_address(g.bus, g.address.c_str()) >= 0 &&
        sd_bus_set_bus_client(g.bus, 1) >= 0 && sd_bus_start(g.bus) >= 0)
      break;
    g.bus = sd_bus_unref(g.bus);
    if (Clock::now() >= connectBy) {
      std::fprintf(stderr, "dw-fake-logind: cannot connect to %s\n", g.address.c_str());
      return 1;
    }
    ::usleep(50 * 1000);
  }
  if (sd_bus_add_object_vtable(g.bus, nullptr, kPath, kInterface, kVtable, nullptr) < 0 ||
      sd_bus_request_name(g.bus, "org.freedesktop.login1", 0) < 0) {
    std::fprintf(stderr, "dw-fake-logind: cannot own org.freedesktop.login1\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  std::string input;
  bool inputOpen = true;
  for (;;) {
    while (sd_bus_process(g.bus, nullptr) > 0) {
    }
    sd_bus_flush(g.bus);
    std::vector<pollfd> fds;
    fds.push_back({sd_bus_get_fd(g.bus), static_cast<short>(sd_bus_get_events(g.bus)), 0});
    if (inputOpen) fds.push_back({0, POLLIN, 0});
    const size_t firstInhibitor = fds.size();
    for (const Inhibitor& i : g.inhibitors) fds.push_back({i.readEnd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 50) < 0 && errno != EINTR) return 1;
    if (inputOpen && fds[1].revents) {
      char buffer[256];
      const ssize_t n = ::read(0, buffer, sizeof buffer);
      if (n <= 0) inputOpen = false;
      else input.append(buffer, static_cast<size_t>(n));
      for (size_t at; (at = input.find('\n')) != std::string::npos;) {
        Command(input.substr(0, at));
        input.erase(0, at + 1);
      }
    }
    for (size_t k = g.inhibitors.size(); k-- > 0;) {
      if (!(fds[firstInhibitor + k].revents & (POLLHUP | POLLERR))) continue;
      const Inhibitor i = g.inhibitors[k];
      ::close(i.readEnd);
      g.inhibitors.erase(g.inhibitors.begin() + static_cast<long>(k));
      Log("Inhibitor closed what=" + i.what + " who=" + i.who + " mode=" + i.mode);
    }
    StepSleep();
  }
}
