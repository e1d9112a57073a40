#include "platform/power/LogindWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstring>

#include "platform/power/LogindNames.h"

namespace dw::platform {
namespace {

using logind::kCallTimeoutUsec;
using logind::kManager;
using logind::kPath;
using logind::kService;

constexpr const char* kMatch =
    "type='signal',sender='org.freedesktop.login1',path='/org/freedesktop/login1',"
    "interface='org.freedesktop.login1.Manager'";
// Messages handled per wake-up: a flood from the bus cannot hold the loop.
constexpr int kMaxMessagesPerWake = 64;

int OnSignal(sd_bus_message* message, void* watch, sd_bus_error*) {
  const char* member = sd_bus_message_get_member(message);
  const char* sender = sd_bus_message_get_sender(message);
  int start = 0;
  if (member && sender && sd_bus_message_read(message, "b", &start) >= 0)
    static_cast<LogindWatch*>(watch)->Heard(member, sender, start != 0);
  return 0;
}

std::string Reason(const sd_bus_error& error, int r) {
  if (error.message) return std::string(error.name ? error.name : "") + ": " + error.message;
  return std::strerror(-r);
}

}  // namespace

std::unique_ptr<LogindWatch> LogindWatch::Open(EventLoop& loop, Handlers handlers, std::string* why) {
  std::unique_ptr<LogindWatch> watch(new LogindWatch(loop, std::move(handlers)));
  int r = sd_bus_open_system(&watch->bus_);
  if (r < 0) {
    watch->bus_ = nullptr;
    if (why) *why = std::string("no system bus (") + std::strerror(-r) + ")";
    return nullptr;
  }
  sd_bus_set_method_call_timeout(watch->bus_, kCallTimeoutUsec);
  r = sd_bus_add_match(watch->bus_, &watch->match_, kMatch, OnSignal, watch.get());
  if (r < 0) {
    if (why) *why = std::string("the login manager's signals cannot be heard (") + std::strerror(-r) + ")";
    return nullptr;
  }
  const int fd = sd_bus_get_fd(watch->bus_);
  if (fd < 0) {
    if (why) *why = "the system bus has no descriptor";
    return nullptr;
  }
  watch->watch_ = loop.WatchFd(fd, POLLIN, [w = watch.get()](short) { w->Process(); });
  return watch;
}

LogindWatch::~LogindWatch() {
  if (watch_) loop_.Unwatch(watch_);
  for (auto& [what, fd] : inhibitors_) ::close(fd);
  sd_bus_slot_unref(match_);
  if (bus_) sd_bus_flush_close_unref(bus_);
}

void LogindWatch::Process() {
  for (int i = 0; i < kMaxMessagesPerWake; ++i)
    if (sd_bus_process(bus_, nullptr) <= 0) break;
  sd_bus_flush(bus_);
}

// The bus refuses to be processed again from inside its callback, and the
// handlers wait seconds while pumping: they run from the loop instead.
void LogindWatch::Heard(const char* member, const char* sender, bool start) {
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([this, alive, name = std::string(member), from = std::string(sender), start] {
    // Another peer may send a look-alike straight to us: only the login
    // manager's own count.
    if (alive.expired()) return;
    const bool fromLoginManager = from == Owner();
    DrainLater();
    if (fromLoginManager) Deliver(name, start);
  });
}

// A method call reads whatever else the bus sends meanwhile into its own
// queue, where the descriptor no longer shows it: it is handled from the
// loop soon after.
void LogindWatch::DrainLater() {
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([this, alive] {
    if (!alive.expired()) Process();
  });
}

// The handler may end the process; the watch stays valid until it returns.
void LogindWatch::Deliver(const std::string& member, bool start) {
  if (member == "PrepareForShutdown" && handlers_.PrepareForShutdown)
    handlers_.PrepareForShutdown(start);
  else if (member == "PrepareForSleep" && handlers_.PrepareForSleep)
    handlers_.PrepareForSleep(start);
}

std::string LogindWatch::Owner() {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  std::string owner;
  const char* name = nullptr;
  if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetNameOwner", &error, &reply, "s", kService) >= 0 &&
      sd_bus_message_read(reply, "s", &name) >= 0 && name)
    owner = name;
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  return owner;
}

std::optional<uint64_t> LogindWatch::InhibitDelayMaxUSec() {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  uint64_t usec = 0;
  const int r = sd_bus_get_property_trivial(bus_, kService, kPath, kManager, "InhibitDelayMaxUSec", &error, 't', &usec);
  sd_bus_error_free(&error);
  DrainLater();
  if (r < 0) return std::nullopt;
  return usec;
}

bool LogindWatch::Inhibit(const std::string& what, const std::string& who, const std::string& why,
                          const std::string& mode, std::string* error) {
  sd_bus_error busError = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  int r = sd_bus_call_method(bus_, kService, kPath, kManager, "Inhibit", &busError, &reply, "ssss", what.c_str(),
                             who.c_str(), why.c_str(), mode.c_str());
  int fd = -1;
  if (r >= 0) {
    r = sd_bus_message_read(reply, "h", &fd);
    // The descriptor belongs to the message: keep a copy of our own.
    if (r >= 0) fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (r >= 0 && fd < 0) r = -errno;
  }
  if (r < 0 && error) *error = Reason(busError, r);
  sd_bus_error_free(&busError);
  sd_bus_message_unref(reply);
  DrainLater();
  if (r < 0) return false;
  ReleaseInhibitor(what);
  inhibitors_[what] = fd;
  return true;
}

void LogindWatch::ReleaseInhibitor(const std::string& what) {
  auto it = inhibitors_.find(what);
  if (it == inhibitors_.end()) return;
  ::close(it->second);
  inhibitors_.erase(it);
}

}  // namespace dw::platform
