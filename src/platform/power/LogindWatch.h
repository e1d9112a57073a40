#pragma once
// What the login manager tells a session's programs: PrepareForShutdown and
// PrepareForSleep (true before, false after), heard on the system bus
// through the event loop, and the delay inhibitors that give the program
// time to finish before the machine goes down or to sleep. The bus is the
// one DBUS_SYSTEM_BUS_ADDRESS names, else the system's own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/loop/EventLoop.h"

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

  // The longest the login manager waits for a delay inhibitor, in
  // microseconds (its InhibitDelayMaxUSec); nullopt when it does not say.
  std::optional<uint64_t> InhibitDelayMaxUSec();

  // A signal heard on the bus: its member name, sender and Boolean
  // argument. The handler runs later from the loop, never inside the bus's
  // own processing, and only when the sender owns the login manager's name.
  void Heard(const char* member, const char* sender, bool start);

 private:
  LogindWatch(EventLoop& loop, Handlers handlers) : loop_(loop), handlers_(std::move(handlers)) {}
  void Process();
  void DrainLater();
  void Deliver(const std::string& member, bool start);
  // The unique name that owns the login manager's name now; "" for none.
  std::string Owner();

  EventLoop& loop_;
  Handlers handlers_;
  sd_bus* bus_ = nullptr;
  sd_bus_slot* match_ = nullptr;
  EventLoop::WatchId watch_ = 0;
  std::map<std::string, int> inhibitors_;
  // Expires with the watch: a notice posted before its end is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dw::platform
