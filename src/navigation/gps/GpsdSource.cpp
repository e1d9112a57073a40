/*
 * Keeps a connection to gpsd through libgps and holds the latest values of its reports. Connect
 * opens it and watches the socket; from then on both the event loop and Valid call Drain, which
 * hands whole reports to TakeReport. The value getters return what is stored and read nothing from
 * the socket, so Valid has to be called first when fresh values are wanted. A lost connection
 * empties data_, the mark of being connected, and Valid tries to reopen it once the retry time has
 * passed.
 */
#include "navigation/gps/GpsdSource.h"

#include <fcntl.h>
#include <gps.h>
#include <poll.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/bus/BusPacket.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr const char* kGpsdDefaultPort = "2947";
// One knot is 1852 metres an hour: 10 m/s gives 36000 / 1852, about 19.4 knots.
constexpr double kKnotsPerMetrePerSecond = 3600.0 / 1852.0;

bool FiniteWithin(double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

// A whole number of the 16-bit range, halves to even; none for NaN or out of range.
std::optional<int16_t> WholeInt16(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.6 becomes 32768
  // and does not.
  const double r = std::nearbyint(v);
  if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max()) return std::nullopt;
  return static_cast<int16_t>(r);
}

// The number must fill the whole text: "2947x" stops before the end and fails, as do "", "0" and
// "65536".
bool IsPortNumber(std::string_view port) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  return !port.empty() && ec == std::errc() && end == port.data() + port.size() && value >= 1 && value <= 65535;
}

}  // namespace

// A host with a colon gets its brackets back, so that the port stays apart: "::1" with port 2947
// reads "[::1]:2947", which ParseGpsdServer takes again.
std::string GpsdAddress::Text() const {
  return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + port;
}

std::optional<GpsdAddress> ParseGpsdServer(std::string_view text) {
  text = text::TrimSpaces(text);
  GpsdAddress where;
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    where.host = std::string(text.substr(1, close - 1));
    // After the bracket may come nothing, or a colon and a port: "[::1]" gets port 2947,
    // "[::1]2947" is refused.
    const std::string_view rest = text.substr(close + 1);
    if (rest.empty()) where.port = kGpsdDefaultPort;
    else if (rest.front() == ':') where.port = std::string(rest.substr(1));
    else return std::nullopt;
  } else {
    // The last colon splits host from port, so a v6 address needs its brackets. "localhost" has no
    // colon and becomes the host whole; "localhost:" leaves the port empty and is refused below.
    const size_t colon = text.rfind(':');
    where.host = std::string(text.substr(0, colon));
    where.port = colon == std::string_view::npos ? kGpsdDefaultPort : std::string(text.substr(colon + 1));
  }
  if (where.host.empty() || !IsPortNumber(where.port)) return std::nullopt;
  // A host is a name or an address, nothing a resolver would take as more.
  for (const char c : where.host)
    if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '[' || c == ']') return std::nullopt;
  return where;
}

GpsdSource::GpsdSource(platform::EventLoop& loop, GpsdAddress where) : loop_(loop), where_(std::move(where)) {}

GpsdSource::~GpsdSource() { Close(); }

std::unique_ptr<GpsdSource> GpsdSource::Connect(platform::EventLoop& loop, const GpsdAddress& where, std::string* why) {
  std::unique_ptr<GpsdSource> source(new GpsdSource(loop, where));
  if (!source->Open(why)) return nullptr;
  return source;
}

bool GpsdSource::Open(std::string* why) {
  // Noted before the attempt, so that a failed try also starts the wait RetryWhenDue keeps.
  lastTry_ = loop_.Now();
  auto data = std::make_unique<gps_data_t>();
  std::memset(data.get(), 0, sizeof(gps_data_t));
  errno = 0;
  if (gps_open(where_.host.c_str(), where_.port.c_str(), data.get()) != 0) {
    if (why) *why = gps_errstr(errno);
    return false;
  }
  // Until data_ takes the connection over, Close cannot see it, so the failure paths from here on
  // call gps_close themselves.
  if (gps_stream(data.get(), WATCH_ENABLE | WATCH_JSON, nullptr) < 0) {
    if (why) *why = "the watch request could not be sent";
    gps_close(data.get());
    return false;
  }
  // A report that arrives in pieces must not hold the loop: a read then
  // answers that nothing whole waits.
  const int fd = static_cast<int>(data->gps_fd);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    if (why) *why = std::strerror(errno);
    gps_close(data.get());
    return false;
  }
  // Handed over before the watch starts, since Drain does nothing while data_ is empty.
  data_ = std::move(data);
  watch_ = loop_.WatchFd(fd, POLLIN, [this](short) { Drain(); });
  return true;
}

int GpsdSource::Descriptor() const { return data_ ? static_cast<int>(data_->gps_fd) : -1; }

// The watch ends before gps_close, or the loop would go on polling a closed descriptor whose
// number could be given out again. A second call finds data_ empty and returns, as when the
// destructor runs after Lose.
void GpsdSource::Close() {
  if (!data_) return;
  loop_.Unwatch(watch_);
  watch_ = 0;
  gps_close(data_.get());
  data_.reset();
}

// Clearing reported_ keeps a report of the old connection from making the fix valid right after a
// reconnect; the stored position itself stays.
void GpsdSource::Lose(const std::string& why) {
  Close();
  reported_ = false;
  WriteDebugLog("WARNING! GPS: gpsd at " + where_.Text() + " " + why +
                "; no fix from it until it answers again (asked every 10 seconds)");
}

int GpsdSource::Drain() {
  int taken = 0;
  while (data_ && taken < kGpsdReportsPerDrain && gps_waiting(data_.get(), 0)) {
    // Cleared so that no flag of an earlier report is taken for a new one in TakeReport.
    data_->set = 0;
    // The reason given to Lose depends on errno, so a value left by an earlier call must not
    // remain.
    errno = 0;
    const int got = gps_read(data_.get(), nullptr, 0);
    if (got < 0) {
      // libgps answers -1 to the end of the connection, to a failed read and
      // to a report longer than its buffer.
      Lose(errno ? std::string("failed (") + std::strerror(errno) + ")"
                 : "closed the connection or sent a report too long to read");
      break;
    }
    // Only part of a report has come: the rest comes with the next round.
    if (got == 0) break;
    ++taken;
    TakeReport();
  }
  return taken;
}

void GpsdSource::TakeReport() {
  const gps_data_t& d = *data_;
  if (d.set & MODE_SET) {
    // A position report: its fix mode decides the validity, its fields that
    // hold a number replace the last ones (a missing field reads NaN).
    mode_ = d.fix.mode;
    reported_ = true;
    reportedAt_ = loop_.Now();
    if (FiniteWithin(d.fix.latitude, 90.0)) lat_ = d.fix.latitude;
    if (FiniteWithin(d.fix.longitude, 180.0)) lon_ = d.fix.longitude;
    if (std::isfinite(d.fix.altMSL)) alt_ = d.fix.altMSL;
    if (FiniteWithin(d.fix.speed, 1e6)) knots_ = d.fix.speed * kKnotsPerMetrePerSecond;
    if (FiniteWithin(d.fix.track, 360.0))
      if (const auto heading = WholeInt16(d.fix.track)) hdg_ = heading;
  }
  // A report with satellites alone updates the count but does not renew reportedAt_, so it cannot
  // keep a fix alive.
  if ((d.set & SATELLITE_SET) && d.satellites_used >= 0 && d.satellites_used <= std::numeric_limits<int16_t>::max())
    sats_ = static_cast<int16_t>(d.satellites_used);
}

void GpsdSource::RetryWhenDue() {
  // Nothing is done while connected, or less than 10 seconds after the last try.
  if (data_ || loop_.Now() - lastTry_ < kGpsdRetryEvery) return;
  if (Open(nullptr)) WriteDebugLog("GPS: gpsd at " + where_.Text() + " answers again");
}

std::optional<bool> GpsdSource::Valid() {
  RetryWhenDue();
  Drain();
  // Tested last, because the retry may have set data_ and Drain may have emptied it again. A
  // report taken at 100 s still counts at 110 s, but no longer at 111 s.
  return data_ && reported_ && (mode_ == MODE_2D || mode_ == MODE_3D) && loop_.Now() - reportedAt_ <= kGpsdFixLife;
}

void RegisterGpsdSource(platform::ObjectFactory& factory, platform::EventLoop& loop) {
  // The loop is held by reference here and in the source, so it must outlive both this entry and
  // the object it makes.
  factory.Register(kGpsServerObjectName, [&loop]() -> std::unique_ptr<platform::Object> {
    const std::string* setting = app().shell.Variables.Find("gpsdserver");
    // A setting of nothing but spaces counts as not set and gets the default address; other text
    // that does not parse is reported and makes no object.
    const std::string text = setting && !text::TrimSpaces(*setting).empty() ? *setting : kDefaultGpsdServer;
    const std::optional<GpsdAddress> where = ParseGpsdServer(text);
    if (!where) {
      WriteDebugLog("WARNING! GPS: the setting gpsdserver=" + platform::QuotedForLog(text) +
                    " names no gpsd (host:port, for example localhost:2947); the serial receiver is used");
      return nullptr;
    }
    std::string why;
    if (auto source = GpsdSource::Connect(loop, *where, &why)) return source;
    WriteDebugLog("WARNING! GPS: gpsd at " + where->Text() + " does not answer (" + why +
                  "); the serial receiver is used");
    return nullptr;
  });
}

}  // namespace dw
