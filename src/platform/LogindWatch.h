#pragma once
// What the login manager tells a session's programs: PrepareForShutdown and
// PrepareForSleep (true before, false after), heard on the system bus
// through the event loop, and the delay inhibitors that give the program
// time to finish before the machine goes down or to sleep. The bus is the
// one DBUS_SYSTEM_BUS_ADDRESS names, else the system's own.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/EventLoop.h"

struct sd_bus;
struct sd_bus_slot;

namespace dw::platform {

class LogindWatch {
 public:
  struct Handlers {
    std::function<void(bool start)> PrepareForShutdown;
    std::function<void(bool start)> PrepareForSleep;
  };

  // nullptr, with the reason in *why, when the bus cannot be reached or the
  // signals cannot be subscribed to.
  static std::unique_ptr<LogindWatch> Open(EventLoop& loop, Handlers handlers, std::string* why);
  ~LogindWatch();
  LogindWatch(const LogindWatch&) = delete;
  LogindWatch& operator=(const LogindWatch&) = delete;

  // Takes an inhibitor of mode "delay" (or "block") for what ("shutdown",
  // "sleep"); held until ReleaseInhibitor or the process ends. False, with
  // the reason in *error, when the login manager refuses.
  bool Inhibit(const std::string& what, const std::string& who, const std::string& why, const std::string& mode,
               std::string* error);
  // Closes the inhibitor taken for what; nothing when none is held.
  void ReleaseInhibitor(const std::string& what);
  bool Holds(const std::string& what) const { return inhibitors_.count(what) > 0; }

  // A signal of the login manager's: its member name and Boolean argument
  // (the bus callback hands them here).
  void Deliver(const char* member, bool start);

 private:
  LogindWatch(EventLoop& loop, Handlers handlers) : loop_(loop), handlers_(std::move(handlers)) {}
  void Process();

  EventLoop& loop_;
  Handlers handlers_;
  sd_bus* bus_ = nullptr;
  sd_bus_slot* match_ = nullptr;
  EventLoop::WatchId watch_ = 0;
  std::map<std::string, int> inhibitors_;
};

}  // namespace dw::platform
