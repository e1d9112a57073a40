// The screen refresh's sensor poll against the hardware monitors: 1,000
// PollSensors calls within one second of the fake clock, on a fake hwmon
// tree of 40 sensors (20 temperatures, 10 voltages, 10 fans over four
// devices), set against one plain reading of the same 40 files (open, read,
// close, parse), in the same run. The poll reads the tree once a second;
// its other 999 calls must cost next to nothing.
//
// Counter "cost_ratio" = the 1,000 polls' time / the plain reading's time
// (goal: 2 or less). Both are timed on this thread's CPU clock (the kernel's
// share of a file read included), taking turns, so that other work on a
// shared machine does not land in one side only.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "navigation/sensors/PollSensors.h"
#include "platform/loop/FakeClock.h"
#include "shell/App.h"
#include "support/HeadlessBench.h"
#include "support/TakeTurns.h"

namespace {

constexpr int kPollsPerSecond = 1000;

double SensorThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Writes the tree; answers its 40 value files.
std::vector<std::string> WriteTree(const std::string& root) {
  std::vector<std::string> files;
  auto put = [&](const std::string& device, const std::string& name, int value) {
    std::filesystem::create_directories(root + device);
    const std::string path = root + device + "/" + name;
    std::ofstream(path) << value << "\n";
    files.push_back(path);
  };
  for (int d = 0; d < 4; ++d) {
    const std::string device = "hwmon" + std::to_string(d);
    for (int n = 1; n <= 5; ++n) put(device, "temp" + std::to_string(n) + "_input", 30000 + 1000 * n + d);
    for (int n = 0; n < 3 && d * 3 + n < 10; ++n) put(device, "in" + std::to_string(n) + "_input", 1200 + 10 * n);
    for (int n = 1; n <= 3 && (d * 3 + n) <= 10; ++n) put(device, "fan" + std::to_string(n) + "_input", 900 + n);
  }
  return files;
}

// The plain way: every file opened, read, closed and its number parsed.
int64_t PlainRead(const std::vector<std::string>& files) {
  int64_t sum = 0;
  for (const std::string& path : files) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char text[32];
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    int64_t value = 0;
    if (n > 0) std::from_chars(text, text + n, value);
    sum += value;
  }
  return sum;
}

void BM_PollSensors_1000PollsASecond_40SensorTree(benchmark::State& state) {
  dw::bench::ScratchFolder scratch("sensor-bench");
  const std::vector<std::string> files = WriteTree(scratch.Path() + "hwmon/");
  auto runtime = dw::bench::HeadlessRuntime();
  auto& clock = static_cast<dw::platform::FakeClock&>(runtime->GetClock());
  dw::ResetApp();
  dw::app().runtime = runtime.get();
  dw::app().shell.Variables.Set("hwmonroot", scratch.Path() + "hwmon");

  dw::bench::TakeTurns turns;
  double ours = 0, plain = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    turns.Run(
        [&] {
          clock.Advance(std::chrono::seconds(1));
          const double t0 = SensorThreadSeconds();
          for (int i = 0; i < kPollsPerSecond; ++i) {
            dw::PollSensors();
            clock.Advance(std::chrono::microseconds(900));
          }
          ours += SensorThreadSeconds() - t0;
        },
        [&] {
          const double t0 = SensorThreadSeconds();
          sum += PlainRead(files);
          plain += SensorThreadSeconds() - t0;
        });
  }
  benchmark::DoNotOptimize(sum);
  const dw::SensorsState& sensors = dw::app().navigation.sensors;
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["files_read_per_second"] =
      static_cast<double>(sensors.Hwmon.FilesRead()) / static_cast<double>(state.iterations());
  state.counters["first_temperature"] = sensors.SpeedFanData.Temperatures[0];
  state.counters["polls_us"] = ours * 1e6 / static_cast<double>(state.iterations());
  state.counters["plain_read_us"] = plain * 1e6 / static_cast<double>(state.iterations());
  state.counters["cost_ratio"] = ours / plain;
  dw::ResetApp();
}

}  // namespace

BENCHMARK(BM_PollSensors_1000PollsASecond_40SensorTree)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
