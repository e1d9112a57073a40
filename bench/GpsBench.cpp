// 1 MB of NMEA from a receiver through PollGPS, all that waits (at most
// kGpsReadBytes, 64 KiB) a poll as the serial port hands it over, set
// against a plain loop that splits the same bytes, in the same chunks, at
// their line feeds, in the same run.
// Counter "speed_ratio" = the plain loop's time / PollGPS's time (goal:
// 0.25 or more). Two streams: a receiver's usual second (GGA, GSA, three
// GSV, RMC, VTG) and one of RMC and GGA alone.
// Both are timed on this thread's CPU clock, so that other work on a
// shared machine does not land in one side only.
//
// gpsd: 10,000 position reports (TPV) from a gpsd of the benchmark's own on
// 127.0.0.1, drained through GpsdSource as the loop drains it, set against
// the same reports read by gps_read alone, in the same run. Counter
// "speed_ratio" = gps_read's time / GpsdSource's time (goal: 0.5 or more).
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <gps.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <time.h>

#include "navigation/gps/GpsdSource.h"
#include "navigation/gps/PollGPS.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/SystemClock.h"
#include "navigation/serial/CommPorts.h"
#include "shell/App.h"
#include "support/MemoryReceiver.h"

namespace {

constexpr size_t kStreamBytes = 1 << 20;
constexpr int kPort = 4;

// A receiver driving along: one second of sentences after another.
std::string Stream(bool everyKind) {
  std::string out;
  for (int s = 0; out.size() < kStreamBytes; ++s) {
    char time[16], lat[16], lon[16], speed[16], course[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", (12 + s / 3600) % 24, s / 60 % 60, s % 60);
    std::snprintf(lat, sizeof lat, "%09.4f", 4807.038 + (s % 1000) * 0.0017);
    std::snprintf(lon, sizeof lon, "%010.4f", 1131.0 + (s % 1000) * 0.0023);
    std::snprintf(speed, sizeof speed, "%05.1f", 20 + (s % 50) * 0.3);
    std::snprintf(course, sizeof course, "%05.1f", (s * 7) % 360 + 0.4);
    const std::string t = time;
    out += dw::test::Nmea("GPGGA," + t + "," + lat + ",N," + lon + ",E,1,08,0.9,545.4,M,46.9,M,,");
    if (everyKind) {
      out += dw::test::Nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
      out += dw::test::Nmea("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00");
      out += dw::test::Nmea("GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00");
      out += dw::test::Nmea("GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00,,,,");
    }
    out += dw::test::Nmea("GPRMC," + t + ",A," + lat + ",N," + lon + ",E," + speed + "," + course + ",230394,003.1,W");
    if (everyKind) out += dw::test::Nmea("GPVTG," + std::string(course) + ",T,,M," + speed + ",N,041.5,K");
  }
  return out;
}

// The plain way to get lines out of a port: append each chunk, split at the
// line feeds, keep the unfinished rest.
size_t SplitLines(std::string_view stream, std::string& pending) {
  size_t lines = 0;
  for (size_t at = 0; at < stream.size(); at += dw::kGpsReadBytes) {
    pending.append(stream.substr(at, dw::kGpsReadBytes));
    size_t start = 0;
    for (size_t lf; (lf = pending.find('\n', start)) != std::string::npos; start = lf + 1) {
      std::string_view line(pending.data() + start, lf - start);
      benchmark::DoNotOptimize(line);
      ++lines;
    }
    pending.erase(0, start);
  }
  return lines;
}

double ThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void RunPolls(std::string_view stream) {
  dw::bench::MemoryReceiver::Replay(stream);
  while (!dw::bench::MemoryReceiver::Done()) dw::PollGPS();
}

void GpsStream(benchmark::State& state, bool everyKind) {
  const std::string stream = Stream(everyKind);
  dw::ResetApp();
  dw::bench::MemoryReceiver::OpenAsGps(kPort);

  double ours = 0, plain = 0;
  size_t lines = 0;
  std::string pending;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    RunPolls(stream);
    const double t1 = ThreadSeconds();
    lines = SplitLines(stream, pending);
    const double t2 = ThreadSeconds();
    ours += t1 - t0;
    plain += t2 - t1;
  }
  const dw::GpsState& gps = dw::app().navigation.gps;
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["fix_valid"] = gps.GPSValid ? 1 : 0;
  state.counters["polls_ms"] = ours * 1e3 / static_cast<double>(state.iterations());
  state.counters["plain_split_ms"] = plain * 1e3 / static_cast<double>(state.iterations());
  state.counters["speed_ratio"] = plain / ours;
  dw::ResetApp();
}

void BM_PollGPS_1MB_ReceiverSecond(benchmark::State& state) { GpsStream(state, true); }
void BM_PollGPS_1MB_RmcAndGgaOnly(benchmark::State& state) { GpsStream(state, false); }

constexpr int kGpsdReports = 10000;

std::string GpsdReports() {
  std::string out;
  for (int i = 0; i < kGpsdReports; ++i) {
    char line[200];
    std::snprintf(line, sizeof line,
                  R"({"class":"TPV","device":"/dev/ttyUSB0","mode":3,"lat":%.7f,"lon":%.7f,"altMSL":545.4,)"
                  R"("track":%.1f,"speed":11.52})" "\n",
                  48.1 + i * 1e-5, 11.5 + i * 1e-5, (i % 3600) / 10.0);
    out += line;
  }
  return out;
}

// One connection served from a thread: VERSION, then every report, then
// the end of the connection.
class BenchGpsd {
 public:
  explicit BenchGpsd(const std::string& reports) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 1);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = std::to_string(ntohs(a.sin_port));
    writer_ = std::thread([this, &reports] {
      const int c = ::accept(listen_, nullptr, nullptr);
      if (c < 0) return;
      const std::string version = R"({"class":"VERSION","release":"3.22"})" "\n";
      ::send(c, version.data(), version.size(), MSG_NOSIGNAL);
      // The watch request is read before anything is closed: a socket
      // closed with unread input resets the connection, and the reports
      // still on their way with it.
      char request[256];
      ::recv(c, request, sizeof request, 0);
      for (size_t sent = 0; sent < reports.size();) {
        const ssize_t n = ::send(c, reports.data() + sent, reports.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      ::shutdown(c, SHUT_WR);
      while (::recv(c, request, sizeof request, 0) > 0) {
      }
      ::close(c);
    });
  }
  ~BenchGpsd() {
    writer_.join();
    ::close(listen_);
  }
  const std::string& Port() const { return port_; }

 private:
  int listen_ = -1;
  std::string port_;
  std::thread writer_;
};

// gps_read alone, waiting for each report: the reports read.
int ReadWithGpsReadAlone(const std::string& port) {
  auto data = std::make_unique<gps_data_t>();
  std::memset(data.get(), 0, sizeof(gps_data_t));
  if (gps_open("127.0.0.1", port.c_str(), data.get()) != 0) return 0;
  gps_stream(data.get(), WATCH_ENABLE | WATCH_JSON, nullptr);
  int reports = 0;
  // 0: only part of a report has come, the next read waits for the rest.
  for (int got; (got = gps_read(data.get(), nullptr, 0)) >= 0;)
    if (got > 0 && (data->set & MODE_SET)) ++reports;
  gps_close(data.get());
  return reports;
}

// GpsdSource as the loop drives it: drain what waits, wait for more.
int DrainThroughSource(dw::platform::EventLoop& loop, const std::string& port) {
  auto source = dw::GpsdSource::Connect(loop, {"127.0.0.1", port});
  if (!source) return 0;
  int reports = -1;  // VERSION is no report
  while (source->Connected()) {
    reports += source->Drain();
    if (!source->Connected()) break;
    pollfd p{source->Descriptor(), POLLIN, 0};
    ::poll(&p, 1, 100);
  }
  return reports;
}

void BM_Gpsd_10000Reports(benchmark::State& state) {
  dw::ResetApp();
  dw::platform::SystemClock clock;
  dw::platform::EventLoop loop(clock);
  const std::string reports = GpsdReports();
  double ours = 0, alone = 0;
  int ourReports = 0, aloneReports = 0;
  for (auto _ : state) {
    {
      BenchGpsd gpsd(reports);
      const double t0 = ThreadSeconds();
      aloneReports = ReadWithGpsReadAlone(gpsd.Port());
      alone += ThreadSeconds() - t0;
    }
    {
      BenchGpsd gpsd(reports);
      const double t0 = ThreadSeconds();
      ourReports = DrainThroughSource(loop, gpsd.Port());
      ours += ThreadSeconds() - t0;
    }
  }
  state.counters["reports_gps_read"] = aloneReports;
  state.counters["reports_source"] = ourReports;
  state.counters["source_ms"] = ours * 1e3 / static_cast<double>(state.iterations());
  state.counters["gps_read_ms"] = alone * 1e3 / static_cast<double>(state.iterations());
  state.counters["speed_ratio"] = alone / ours;
  dw::ResetApp();
}

}  // namespace

BENCHMARK(BM_Gpsd_10000Reports)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PollGPS_1MB_ReceiverSecond)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_PollGPS_1MB_RmcAndGgaOnly)->Unit(benchmark::kMillisecond)->Iterations(50);
