#include "navigation/gps/NmeaRules.h"

#include <string>

#include "navigation/gps/GpsClock.h"
#include "navigation/gps/NmeaLine.h"
#include "platform/system/AsciiCase.h"
#include "shell/App.h"

namespace dw {
namespace {

// A logged line is cut here: a real sentence is at most 82 characters.
constexpr size_t kLoggedLineBytes = 100;
// Above this speed in knots the course over ground means something.
constexpr double kHeadingSpeed = 3;

// "rmc" of "$GPRMC", "$GNRMC" and the other talkers' ids, as the
// id key holds it.
constexpr uint64_t KindKey(const char (&kind)[4]) {
  return static_cast<uint64_t>(kind[0]) | static_cast<uint64_t>(kind[1]) << 8 | static_cast<uint64_t>(kind[2]) << 16;
}
bool IsKind(const NmeaId& id, uint64_t kind) { return id.text.size() == 6 && id.key >> 24 == kind; }

// Rounded to a whole number, halves to the even one; none outside 16 bits.
std::optional<int16_t> WholeNumber(std::optional<double> value) {
  if (!value || !(*value > -32768.5 && *value < 32767.5)) return std::nullopt;
  int32_t whole = static_cast<int32_t>(*value);  // toward zero
  const double rest = *value - whole;
  if (rest > 0.5 || (rest == 0.5 && (whole & 1))) ++whole;
  if (rest < -0.5 || (rest == -0.5 && (whole & 1))) --whole;
  if (whole < -32768 || whole > 32767) return std::nullopt;
  return static_cast<int16_t>(whole);
}

// Latitude or longitude from its degrees-and-minutes field and its
// hemisphere letter; none when out of range.
std::optional<double> Coordinate(std::string_view field, std::string_view hemisphere, char negative, double limit) {
  std::optional<double> value = NmeaDegrees(field);
  if (!value || *value > limit) return std::nullopt;
  return hemisphere.size() == 1 && platform::FoldAscii(hemisphere[0]) == negative ? -*value : *value;
}

// Fields: 1 time, 2 status, 3-4 latitude, 5-6 longitude, 7 speed in
// knots, 8 course, 9 date.
void ApplyRmc(const NmeaLine& l, GpsState& gps) {
  if (const auto lat = Coordinate(l.Field(3), l.Field(4), 's', 90)) gps.GPSLat = *lat;
  if (const auto lon = Coordinate(l.Field(5), l.Field(6), 'w', 180)) gps.GPSLon = *lon;
  if (const auto speed = NmeaNumber(l.Field(7))) gps.GPSSpeed = *speed;
  // Standing still, the course is noise: the last one while moving stays.
  if (gps.GPSSpeed > kHeadingSpeed)
    if (const auto heading = WholeNumber(NmeaNumber(l.Field(8)))) gps.GPSHeading = *heading;
  // Only a fix the receiver vouches for, on a line whose checksum proves it
  // whole, may move the machine's clock.
  if (l.checksum == NmeaChecksum::Good && l.Field(2) == "A" && gps.GPSValid && app().shell.gpstime)
    if (const auto utc = RmcUtc(l.Field(1), l.Field(9))) SetClockFromGps(*utc);
}

// Fields: 6 fix quality, 7 satellites in use, 9 altitude.
void ApplyGga(const NmeaLine& l, GpsState& gps) {
  if (const auto altitude = NmeaNumber(l.Field(9))) gps.GPSAlt = *altitude;
  if (const auto sats = WholeNumber(NmeaNumber(l.Field(7)))) gps.GPSSats = *sats;
  gps.GPSValid = NmeaLeadingNumber(l.Field(6)) > 0;
}

std::string Shown(std::string_view line) {
  if (line.size() <= kLoggedLineBytes) return std::string(line);
  return std::string(line.substr(0, kLoggedLineBytes)) + "...";
}

}  // namespace

void ApplyNmeaLine(GpsState& gps, std::string_view line, platform::SteadyTime now) {
  if (line.empty() || line[0] != '$') return;
  // Only the two kinds the fix reads are taken apart field by field.
  const NmeaId id = ReadNmeaId(line);
  const bool rmc = IsKind(id, KindKey("rmc")), gga = !rmc && IsKind(id, KindKey("gga"));
  NmeaLine l;
  if (rmc || gga)
    SplitNmeaLine(line, l);
  else
    CheckNmeaLine(line, l);
  if (l.checksum == NmeaChecksum::Bad) {
    gps.Poll.BadChecksum.Raise(now, "bad checksum, line dropped: \"" + Shown(line) + "\"");
    return;
  }
  if (!gps.NMEASentences.Store(id.text, id.key, line))
    gps.Poll.TooManyKinds.Raise(now, "more than " + std::to_string(NmeaSentenceTable::kMaxKinds) +
                                         " kinds of sentence; \"" + Shown(id.text) + "\" is not kept");
  if (rmc)
    ApplyRmc(l, gps);
  else if (gga)
    ApplyGga(l, gps);
}

}  // namespace dw
