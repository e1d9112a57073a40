#pragma once
// The GPS server object ("GPSServ.Data") on Linux: gpsd, reached through
// libgps. The dw.ini key "gpsdserver" names it ("host:port", default
// "localhost:2947"); "usegpsserv=true" makes the object at start-up, and a
// gpsd that does not answer then makes none (the poll uses the receiver).
//
// gpsd's reports are read from the event loop as they come, never waiting:
// its socket is watched, and every property read first takes what waits.
// The fix is valid while the last position report (TPV) of the last 10 s
// has a 2D or 3D fix. A gpsd that goes away costs the fix its validity and
// one "WARNING! GPS: " line; it is called again at most every 10 s.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "navigation/gps/GpsServer.h"
#include "platform/loop/EventLoop.h"
#include "platform/system/ObjectFactory.h"

struct gps_data_t;

namespace dw {

inline constexpr const char* kGpsServerObjectName = "GPSServ.Data";
inline constexpr const char* kDefaultGpsdServer = "localhost:2947";
// A position report is good for this long.
inline constexpr auto kGpsdFixLife = std::chrono::seconds(10);
// A gpsd that went away is called again at most this often.
inline constexpr auto kGpsdRetryEvery = std::chrono::seconds(10);
// Reports taken in one go; the rest waits for the loop's next round.
inline constexpr int kGpsdReportsPerDrain = 256;

struct GpsdAddress {
  std::string host;
  std::string port;
  std::string Text() const;
};

// "host:port", "host" (port 2947) or "[v6 address]:port"; none when the
// text is empty or its port is no number from 1 to 65535.
std::optional<GpsdAddress> ParseGpsdServer(std::string_view text);

class GpsdSource final : public GpsServer {
 public:
  // None, with why, when gpsd does not answer at that address.
  static std::unique_ptr<GpsdSource> Connect(platform::EventLoop& loop, const GpsdAddress& where,
                                             std::string* why = nullptr);
  ~GpsdSource() override;
  GpsdSource(const GpsdSource&) = delete;
  GpsdSource& operator=(const GpsdSource&) = delete;

  std::optional<bool> Valid() override;
  std::optional<double> Lat() override { return lat_; }
  std::optional<double> Lon() override { return lon_; }
  std::optional<double> Alt() override { return alt_; }
  std::optional<int16_t> Hdg() override { return hdg_; }
  std::optional<double> Speed() override { return knots_; }
  std::optional<int16_t> Sats() override { return sats_; }

  // Takes every whole report waiting, at most kGpsdReportsPerDrain; answers
  // how many were taken.
  int Drain();
  bool Connected() const { return data_ != nullptr; }
  // The connection's descriptor, to wait on; -1 while gpsd is away.
  int Descriptor() const;

 private:
  GpsdSource(platform::EventLoop& loop, GpsdAddress where);
  bool Open(std::string* why);
  void Close();
  void Lose(const std::string& why);
  void TakeReport();
  void RetryWhenDue();

  platform::EventLoop& loop_;
  GpsdAddress where_;
  // The open connection; none while gpsd is away.
  std::unique_ptr<gps_data_t> data_;
  platform::EventLoop::WatchId watch_ = 0;
  platform::SteadyTime lastTry_{};
  // The last position report's fix mode and when it came.
  int mode_ = 0;
  bool reported_ = false;
  platform::SteadyTime reportedAt_{};
  std::optional<double> lat_, lon_, alt_, knots_;
  std::optional<int16_t> hdg_, sats_;
};

// Puts gpsd under the GPS server object's name; the address comes from the
// "gpsdserver" setting when the object is made.
void RegisterGpsdSource(platform::ObjectFactory& factory, platform::EventLoop& loop);

}  // namespace dw
