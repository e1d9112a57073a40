/*
 * Each figure takes its own snapshot through Status and converts it to double; a failed read
 * becomes a default MemoryStatus rather than an error.
 */
#include "shell/MemoryFigures.h"
#include "shell/SystemState.h"

#include <algorithm>
#include <cmath>

#include "platform/system/SystemMemoryReader.h"
#include "shell/App.h"

namespace dw {
namespace {

platform::MemoryStatus Status() {
  static const platform::SystemMemoryReader machine;
  const platform::MemoryReader& reader = systemState().memory ? *systemState().memory : machine;
  return reader.Read().value_or(platform::MemoryStatus{});
}

double Bytes(uint64_t n) { return static_cast<double>(n); }

}  // namespace

double AvailPhysMem() { return Bytes(Status().availPhys); }
double TotalPhysMem() { return Bytes(Status().totalPhys); }
double AvailPageFile() { return Bytes(Status().availPageFile); }
double TotalPageFile() { return Bytes(Status().totalPageFile); }
double AvailMemTotal() {
  // One snapshot supplies both terms, so they belong to the same reading; converting before adding
  // keeps the sum from wrapping in 64 bits.
  const platform::MemoryStatus s = Status();
  return Bytes(s.availPageFile) + Bytes(s.availPhys);
}
double TotalMemTotal() {
  const platform::MemoryStatus s = Status();
  return Bytes(s.totalPhys) + Bytes(s.totalPageFile);
}

double FreeMemPercent() {
  const platform::MemoryStatus s = Status();
  const double total = Bytes(s.totalPhys) + Bytes(s.totalPageFile);
  if (!(total > 0)) return 0;
  // With 3 GB available out of 8 GB this is 37.5, which the rounding below makes 38.
  const double percent = (Bytes(s.availPageFile) + Bytes(s.availPhys)) / total * 100;
  if (!std::isfinite(percent)) return 0;
  // The "0#" pattern: a whole number, rounded half away from zero, read back.
  return std::clamp(std::round(percent), 0.0, 100.0);
}

}  // namespace dw
