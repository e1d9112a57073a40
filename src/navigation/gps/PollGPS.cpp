#include "navigation/gps/PollGPS.h"

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>

#include "navigation/gps/GpsServer.h"
#include "navigation/gps/NmeaRules.h"
#include "navigation/serial/CommPorts.h"
#include "navigation/serial/DevicePorts.h"
#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr auto kSilence = std::chrono::seconds(10);
// While this screen is shown the map program owns the receiver.
constexpr const char* kMapProgramGpsScreen = "destinator_gps.skin";

GpsState& PolledGps() { return app().navigation.gps; }

platform::SteadyTime Now() {
  return app().runtime ? app().runtime->GetClock().Now() : std::chrono::steady_clock::now();
}

bool MapMonkeyOn() {
  const auto& on = app().command.Hooks.MapMonkeyOn;
  return on && on();
}

// The server's fix when it has one; false sends the poll on to the next
// source.
bool TakeServerFix(GpsServer& server) {
  GpsState& gps = PolledGps();
  if (const auto valid = server.Valid()) gps.GPSValid = *valid;
  if (!gps.GPSValid) return false;
  if (const auto v = server.Lat()) gps.GPSLat = *v;
  if (const auto v = server.Lon()) gps.GPSLon = *v;
  if (const auto v = server.Alt()) gps.GPSAlt = *v;
  if (const auto v = server.Hdg()) gps.GPSHeading = *v;
  if (const auto v = server.Speed()) gps.GPSSpeed = *v;
  if (const auto v = server.Sats()) gps.GPSSats = *v;
  return true;
}

// The map program's latest GGA and RMC, in place of unfinished serial text.
void TakeMapProgramSentences() {
  GpsState& gps = PolledGps();
  const auto& ask = gps.Hooks.MapMonkeyRequest;
  std::string& buffer = gps.Poll.GPSBuffer;
  buffer = ask("GetNMEA|GGA", "D3Request");
  buffer += "\r\n";
  buffer += ask("GetNMEA|RMC", "D3Request");
  buffer += "\r\n";
}

// Handles every whole line in the buffer and keeps the unfinished rest.
void HandleLines(platform::SteadyTime now) {
  GpsState& gps = PolledGps();
  std::string& buffer = gps.Poll.GPSBuffer;
  const char* data = buffer.data();
  const size_t size = buffer.size();
  size_t start = 0;
  while (const void* found = std::memchr(data + start, '\n', size - start)) {
    const size_t lf = static_cast<size_t>(static_cast<const char*>(found) - data);
    ApplyNmeaLine(gps, std::string_view(data + start, lf - start), now);
    start = lf + 1;
  }
  buffer.erase(0, start);
}

// Unfinished text past the limit is no sentence: what comes before its
// last "$" goes, and all of it when even that is too long.
void BoundBuffer(platform::SteadyTime now) {
  GpsPollState& poll = PolledGps().Poll;
  std::string& buffer = poll.GPSBuffer;
  if (buffer.size() <= kMaxGpsBuffer) return;
  const size_t before = buffer.size();
  const size_t dollar = buffer.rfind('$');
  if (dollar != std::string::npos && before - dollar <= kMaxGpsBuffer)
    buffer.erase(0, dollar);
  else
    buffer.clear();
  poll.Overflow.Raise(now, std::to_string(before - buffer.size()) + " bytes from port " +
                               std::to_string(app().shell.gpsport) +
                               " without a line end dropped; is the receiver set to 4800 baud?");
}

void RestartSilentPort(int16_t port, platform::SteadyTime now) {
  GpsState& gps = PolledGps();
  gps.GPSValid = false;
  if (!gps.Poll.SilenceLogged) {
    WriteDebugLog("GPS: nothing from port " + std::to_string(port) +
                  " for 10 seconds; the port is opened again, every 10 seconds while it stays silent");
    gps.Poll.SilenceLogged = true;
  }
  CommClose(port);
  if (app().runtime) app().runtime->GetClock().SleepFor(std::chrono::milliseconds(1));
  OpenGpsPort(port);
  gps.Poll.GPSTimer = now;
}

void NothingRead(int16_t port, platform::SteadyTime now) {
  GpsPollState& poll = PolledGps().Poll;
  if (now - poll.GPSTimer > kSilence && !MapMonkeyOn() && app().screen.CurScreen != kMapProgramGpsScreen)
    RestartSilentPort(port, now);
  // The timer runs on the steady clock, which never turns at midnight:
  // nothing to set right when the day changes.
}

// One round of the receiver (or of the map program's sentences).
void PollGpsSource(GpsState& gps, platform::SteadyTime now) {
  GpsPollState& poll = gps.Poll;
  if (!poll.GPSTimerSet) {
    poll.GPSTimer = now;
    poll.GPSTimerSet = true;
  }
  if (MapMonkeyOn() && gps.Hooks.MapMonkeyRequest) {
    TakeMapProgramSentences();
  } else {
    const int16_t port = app().shell.gpsport;
    if (port <= 0) return;
    if (CommReadAppend(port, poll.GPSBuffer, kGpsReadBytes) <= 0) {
      NothingRead(port, now);
      return;
    }
    poll.SilenceLogged = false;
    // A device opened afresh (a restart, a receiver plugged in again) owes
    // its own position before its fix counts.
    if (const uint32_t opens = CommPort(port).Opens; opens != poll.PortOpens) {
      poll.PortOpens = opens;
      poll.Recent = NmeaRecent{};
    }
  }
  HandleLines(now);
  BoundBuffer(now);
  poll.GPSTimer = now;
}

}  // namespace

void PollGPS() {
  if (app().screen.Services.shell.Hibernated) return;
  if (auto* server = dynamic_cast<GpsServer*>(app().shell.GPSServ.get()))
    if (TakeServerFix(*server)) return;

  GpsState& gps = PolledGps();
  const platform::SteadyTime now = Now();
  PollGpsSource(gps, now);
  // After this round's warnings: a count held back gets its own line once
  // its minute is over, not only with the next warning.
  GpsPollState& poll = gps.Poll;
  for (DeviceWarning* warning : {&poll.BadChecksum, &poll.Overflow, &poll.TooManyKinds}) warning->Tick(now);
}

}  // namespace dw
