/*
 * Feeds the program-wide sensor state from the hwmon tree and the two serial boards. Both board
 * polls take the same path: received bytes join the board's unfinished text, whole lines are taken
 * out and applied to the readings, and an overlong rest is dropped. Only the temperature board has
 * a silence timer, which clears its readings and reopens its port.
 */
#include "navigation/sensors/PollSensors.h"

#include <chrono>
#include <string>

#include "navigation/sensors/BoardLines.h"
#include "navigation/serial/CommPorts.h"
#include "navigation/serial/DevicePorts.h"
#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr auto kTemperatureBoardSilence = std::chrono::seconds(10);

SensorsState& PolledSensors() { return app().navigation.sensors; }

platform::SteadyTime SensorsNow() {
  return app().runtime ? app().runtime->GetClock().Now() : std::chrono::steady_clock::now();
}

bool SensorsHibernated() { return app().screen.Services.shell.Hibernated; }

TemperatureUnits TemperatureUnitsFromSettings() {
  const ShellState& s = app().shell;
  return {s.tempscale, s.TempSensorCelsius};
}

// Text past the limit without a line end is no board line: all of it goes.
void BoundBoardBuffer(std::string& buffer, int16_t port, platform::SteadyTime now) {
  // Called after the whole lines are taken out, so the limit measures only the unfinished rest.
  if (buffer.size() <= kMaxBoardBuffer) return;
  const size_t dropped = buffer.size();
  buffer.clear();
  PolledSensors().BoardOverflow.Raise(now, std::to_string(dropped) + " bytes from the board on port " +
                                         std::to_string(port) +
                                         " without a line end dropped; is the board set to 2400 baud?");
}

void RestartSilentBoard(int16_t port, platform::SteadyTime now) {
  SensorsState& s = PolledSensors();
  // Old temperatures must not stay on show as if they were current.
  s.Temps.fill(kNoTemperature);
  // One log line for each silence; the flag is cleared when bytes arrive again.
  if (!s.TempSilenceLogged) {
    WriteDebugLog("SENSORS: nothing from the temperature board on port " + std::to_string(port) +
                  " for 10 seconds; the port is opened again, every 10 seconds while it stays silent");
    s.TempSilenceLogged = true;
  }
  CommClose(port);
  if (app().runtime) app().runtime->GetClock().SleepFor(std::chrono::milliseconds(1));
  OpenBoardPort(port);
  // Counts the next 10 seconds from this restart; without it every following poll would reopen the
  // port.
  s.TempTimer = now;
}

void ReadTemperatureBoard(int16_t port, platform::SteadyTime now) {
  SensorsState& s = PolledSensors();
  // The first poll starts the count, since the timer's default value could already look like a
  // long silence.
  if (!s.TempTimerSet) {
    s.TempTimer = now;
    s.TempTimerSet = true;
  }
  std::string bytes;
  // No bytes and a failed read both count as silence.
  if (CommReadAppend(port, bytes, kBoardReadBytes) <= 0) {
    // The timer runs on the steady clock, which never turns at midnight.
    if (now - s.TempTimer > kTemperatureBoardSilence) RestartSilentBoard(port, now);
    return;
  }
  s.TempSilenceLogged = false;
  AppendBoardBytes(s.TempBuffer, bytes);
  const TemperatureUnits units = TemperatureUnitsFromSettings();
  TakeBoardLines(s.TempBuffer,
                 [&](std::string_view line) { ApplyTemperatureBoardLine(line, units, s.Temps, s.Volts); });
  BoundBoardBuffer(s.TempBuffer, port, now);
  // Any received bytes restart the count, even when they complete no line.
  s.TempTimer = now;
}

}  // namespace

MBMRecord ReadMBMData() {
  HwmonSensors& hwmon = PolledSensors().Hwmon;
  // Shares the once-a-second limit with the other callers of the same HwmonSensors, so calling
  // both record functions in a row does not read the files twice within a second.
  hwmon.Refresh(SensorsNow());
  return hwmon.Mbm();
}

SpeedFanRecord ReadSpeedFanMemory() {
  HwmonSensors& hwmon = PolledSensors().Hwmon;
  hwmon.Refresh(SensorsNow());
  return hwmon.SpeedFan();
}

void PollSensors() {
  if (SensorsHibernated()) return;
  SensorsState& s = PolledSensors();
  // One time serves the whole poll, so the refresh, the silence check and the warnings agree on
  // it.
  const platform::SteadyTime now = SensorsNow();
  // Between two readings of the tree the records would be copied unchanged.
  if (s.Hwmon.Refresh(now)) {
    s.MBMData = s.Hwmon.Mbm();
    s.SpeedFanData = s.Hwmon.SpeedFan();
  }
  // A port of 0 or less means no temperature board; the monitor records above are refreshed
  // regardless.
  const int16_t port = app().shell.tcomport;
  if (port > 0) ReadTemperatureBoard(port, now);
  // After this round's warnings: the count held back gets its own line once
  // its minute is over, not only with the next warning.
  s.BoardOverflow.Tick(now);
}

void PollVoltageSensors() {
  if (SensorsHibernated()) return;
  const int16_t port = app().shell.vcomport;
  if (port <= 0) return;
  SensorsState& s = PolledSensors();
  std::string bytes;
  // Leaves VoltBuffer and Volts as they are, so a line begun earlier can be completed by a later
  // poll.
  if (CommReadAppend(port, bytes, kBoardReadBytes) <= 0) return;
  AppendBoardBytes(s.VoltBuffer, bytes);
  const bool comma = app().shell.DecimalComma;
  TakeBoardLines(s.VoltBuffer, [&](std::string_view line) { ApplyVoltageBoardLine(line, comma, s.Volts); });
  BoundBoardBuffer(s.VoltBuffer, port, SensorsNow());
}

}  // namespace dw
