/*
 * Answers short text requests from other programs on the bus with values of the current GPS state,
 * and opens or closes the receiver's port for them. InstallGpsObject routes the texts to
 * ReceiveGpsObjectText, which checks the sender's window class, has RunGpsObjectMember work out
 * the answer and sends it back to the sender's window. A refused request yields no answer, and its
 * reason goes to the debug log.
 */
#include "navigation/gps/GpsObject.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "navigation/serial/CommPorts.h"
#include "navigation/serial/DevicePorts.h"
#include "platform/bus/BusPacket.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/MainWindowHook.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Shortest text that reads back as the same number, "." as the separator
// whatever the locale.
std::string GpsObjectNumber(double v) {
  // 32 characters hold the shortest form of any double, which needs at most 24, as in
  // "-1.7976931348623157e+308".
  char out[32];
  const auto [end, ec] = std::to_chars(out, out + sizeof out, v);
  return ec == std::errc() ? std::string(out, end) : std::string("0");
}

std::string GpsObjectAnswer(std::string_view member, std::string_view value) {
  std::string answer(member);
  answer += "||";
  answer += value;
  return answer;
}

// The last position stays readable after a close, but "Valid" then answers "False" until a source
// marks the fix valid again.
void CloseGpsObjectPort() {
  CommClose(app().shell.gpsport);
  app().navigation.gps.GPSValid = false;
}

// DTR goes up only when the open succeeded: a port open already answers
// "Port in use." and keeps its lines as they are.
void OpenGpsObjectPort() {
  const int16_t port = app().shell.gpsport;
  if (CommOpen(port, CommPortName(port), kGpsPortSettings) == 0) CommSetLine(port, kCommLineDtr, true);
}

}  // namespace

// Counts the bus windows whose class matches in any case; with no bus there are none.
int16_t GPSClients() {
  const platform::BusServer* bus = app().com.Bus.get();
  if (!bus) return 0;
  const std::vector<uint64_t> windows = bus->Windows();
  const auto count = std::count_if(windows.begin(), windows.end(), [bus](uint64_t peer) {
    return text::IEquals(bus->WindowClass(peer), kGpsObjectClass);
  });
  // The limit is applied before the cast, since 40000 cast straight to 16 bits would come out as
  // -25536.
  return static_cast<int16_t>(std::min<std::ptrdiff_t>(count, std::numeric_limits<int16_t>::max()));
}

std::optional<std::string> RunGpsObjectMember(std::string_view text, std::string& why) {
  // Checked first, so that an overlong text is neither searched nor copied into why; its length is
  // given instead.
  if (text.size() > kGpsObjectMaxText) {
    why = "a text of " + std::to_string(text.size()) + " characters names no member";
    return std::nullopt;
  }
  const GpsState& gps = app().navigation.gps;
  // Without a semicolon find gives npos, and substr(0, npos) then takes the whole text as the
  // name.
  const size_t semicolon = text.find(';');
  const std::string_view name = text.substr(0, semicolon);
  if (text::IEquals(name, "NMEA")) {
    if (semicolon == std::string_view::npos || semicolon + 1 == text.size()) {
      why = "NMEA needs a sentence id (\"NMEA;$GPGGA\")";
      return std::nullopt;
    }
    // For "NMEA;$GPGGA" the id looked up is "$GPGGA"; an id with no stored line is still answered,
    // with "NMEA||".
    const std::string* line = gps.NMEASentences.Find(text.substr(semicolon + 1));
    return GpsObjectAnswer("NMEA", line ? std::string_view(*line) : std::string_view());
  }
  // Reached by names other than NMEA: "Lat;" is refused like "Lat;1", even though nothing follows
  // its semicolon.
  if (semicolon != std::string_view::npos) {
    why = "the member " + std::string(name) + " takes no argument";
    return std::nullopt;
  }
  if (text::IEquals(name, "Lat")) return GpsObjectAnswer("Lat", GpsObjectNumber(gps.GPSLat));
  if (text::IEquals(name, "Lon")) return GpsObjectAnswer("Lon", GpsObjectNumber(gps.GPSLon));
  if (text::IEquals(name, "Alt")) return GpsObjectAnswer("Alt", GpsObjectNumber(gps.GPSAlt));
  if (text::IEquals(name, "Speed")) return GpsObjectAnswer("Speed", GpsObjectNumber(gps.GPSSpeed));
  if (text::IEquals(name, "Hdg")) return GpsObjectAnswer("Hdg", std::to_string(gps.GPSHeading));
  // Widened with its sign: a 16-bit -1 stays -1.
  if (text::IEquals(name, "Sats")) return GpsObjectAnswer("Sats", std::to_string(static_cast<int32_t>(gps.GPSSats)));
  if (text::IEquals(name, "Valid")) return GpsObjectAnswer("Valid", gps.GPSValid ? "True" : "False");
  if (text::IEquals(name, "Clients")) return GpsObjectAnswer("Clients", std::to_string(GPSClients()));
  if (text::IEquals(name, "ClosePORT")) {
    CloseGpsObjectPort();
    return GpsObjectAnswer("ClosePORT", "");
  }
  if (text::IEquals(name, "OpenPort")) {
    // The answer is the same whether or not the port opened, since OpenGpsObjectPort gives no
    // result back.
    OpenGpsObjectPort();
    return GpsObjectAnswer("OpenPort", "");
  }
  why = "the GPS object has no member \"" + platform::QuotedForLog(name) + "\"";
  return std::nullopt;
}

void ReceiveGpsObjectText(uint64_t peer, const std::string& text) {
  platform::BusServer* bus = app().com.Bus.get();
  if (!bus) return;
  // The class is checked before the text is run, since ClosePORT and OpenPort act on the port
  // instead of just reading values.
  if (!text::IEquals(bus->WindowClass(peer), kGpsObjectClass)) {
    WriteDebugLog("GPS object: a text from a program without a window of class " + std::string(kGpsObjectClass) +
                  " is refused: \"" + platform::QuotedForLog(text) + "\"");
    return;
  }
  std::string why;
  const std::optional<std::string> answer = RunGpsObjectMember(text, why);
  if (!answer) {
    WriteDebugLog("GPS object: " + why + "; not answered");
    return;
  }
  // The caller's window may be gone by now; the bus logs what it could not send.
  bus->SendCopyData(peer, bus->WindowCaption(peer), 1, *answer);
}

void InstallGpsObject() { RouteTitle(kGpsObjectTitle, ReceiveGpsObjectText); }

}  // namespace dw
