#include "navigation/gps/NmeaRules.h"

#include <algorithm>
#include <chrono>
#include <cstring>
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
// A kind of sentence counts as sent while one came within this time: long
// enough for a receiver sending once a second and a poll that runs late.
constexpr auto kRecent = std::chrono::seconds(3);
// GSA lists the satellites in use in fields 3 to 14.
constexpr size_t kFirstPrn = 3, kLastPrn = 14;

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

bool Recent(const std::optional<platform::SteadyTime>& at, platform::SteadyTime now) {
  return at && now - *at <= kRecent;
}

// The position from the fields at latitude (latitude, its hemisphere,
// longitude, its hemisphere); each half committed when it converts. A
// position is read once both did.
void TakePosition(const NmeaLine& l, size_t latitude, GpsState& gps) {
  const auto lat = Coordinate(l.Field(latitude), l.Field(latitude + 1), 's', 90);
  const auto lon = Coordinate(l.Field(latitude + 2), l.Field(latitude + 3), 'w', 180);
  if (lat) gps.GPSLat = *lat;
  if (lon) gps.GPSLon = *lon;
  if (lat && lon) gps.Poll.Recent.PositionRead = true;
}

// A new second of the receiver begins: the GSA count of the one before is
// complete now and stands, even when it is lower than what was shown.
void BeginSecond(GpsState& gps) {
  NmeaRecent& r = gps.Poll.Recent;
  if (r.Gsa && r.GsaSecond == r.Second && r.GsaInUse <= INT16_MAX)
    gps.GPSSats = static_cast<int16_t>(r.GsaInUse);
  ++r.Second;
}

// Validity: the GGA quality while GGA comes, else the RMC status; never
// before a position was read.
void DecideValidity(GpsState& gps, platform::SteadyTime now) {
  const NmeaRecent& r = gps.Poll.Recent;
  const bool fix = Recent(r.Gga, now) ? r.GgaFix : r.RmcFix;
  gps.GPSValid = fix && r.PositionRead;
}

// Fields: 1 time, 2 status, 3-4 latitude, 5-6 longitude, 7 speed in
// knots, 8 course, 9 date.
void ApplyRmc(const NmeaLine& l, GpsState& gps, platform::SteadyTime now) {
  NmeaRecent& r = gps.Poll.Recent;
  BeginSecond(gps);
  r.Rmc = now;
  r.RmcFix = l.Field(2) == "A";
  TakePosition(l, 3, gps);
  if (const auto speed = NmeaNumber(l.Field(7))) gps.GPSSpeed = *speed;
  // Standing still, the course is noise: the last one while moving stays.
  if (gps.GPSSpeed > kHeadingSpeed)
    if (const auto heading = WholeNumber(NmeaNumber(l.Field(8)))) gps.GPSHeading = *heading;
  DecideValidity(gps, now);
  // Only a fix the receiver vouches for, on a line whose checksum proves it
  // whole, may move the machine's clock.
  if (l.checksum == NmeaChecksum::Good && r.RmcFix && gps.GPSValid && app().shell.gpstime)
    if (const auto utc = RmcUtc(l.Field(1), l.Field(9))) SetClockFromGps(*utc);
}

// Fields: 2-5 the position, 6 fix quality, 7 satellites in use, 9
// altitude. The position and the satellites only stand in for RMC and GSA
// when the receiver does not send those: GGA's count stops at 12 on many
// receivers.
void ApplyGga(const NmeaLine& l, GpsState& gps, platform::SteadyTime now) {
  NmeaRecent& r = gps.Poll.Recent;
  const bool rmcSent = Recent(r.Rmc, now);
  if (!rmcSent) BeginSecond(gps);
  if (const auto altitude = NmeaNumber(l.Field(9))) gps.GPSAlt = *altitude;
  if (!Recent(r.Gsa, now))
    if (const auto sats = WholeNumber(NmeaNumber(l.Field(7)))) gps.GPSSats = *sats;
  if (!rmcSent) TakePosition(l, 2, gps);
  // 7 is a manual input and 8 a simulator: neither is the car's position.
  const double quality = NmeaLeadingNumber(l.Field(6));
  r.Gga = now;
  r.GgaFix = quality >= 1 && quality <= 6;
  DecideValidity(gps, now);
}

// One GSA per satellite system: the second's satellites in use are those
// all of them list. Within the second the count shown only grows, so that
// it never dips while the second's GSA sentences come in.
void ApplyGsa(const NmeaLine& l, GpsState& gps, platform::SteadyTime now) {
  NmeaRecent& r = gps.Poll.Recent;
  if (r.GsaSecond != r.Second || !Recent(r.Gsa, now)) {
    r.GsaSecond = r.Second;
    r.GsaInUse = 0;
  }
  r.Gsa = now;
  for (size_t i = kFirstPrn; i <= kLastPrn; ++i) r.GsaInUse += !l.Field(i).empty();
  if (r.GsaInUse > gps.GPSSats && r.GsaInUse <= INT16_MAX) gps.GPSSats = static_cast<int16_t>(r.GsaInUse);
}

// The fields a line of a kind without a checksum must have: every field its
// rules read, the last one ended by a comma (a line cut inside it would give
// a wrong number). Real receivers send more fields after them.
size_t FieldsNeeded(bool rmc, bool gga, bool gsa) {
  constexpr size_t kRmcGgaLastRead = 9;
  if (rmc || gga) return kRmcGgaLastRead + 2;
  if (gsa) return kLastPrn + 2;
  return 0;
}

// The sentence in a line as receivers write it: from its last "$" (some
// double it, others let stray bytes come first; "$" is in no field), with
// one carriage return at most (some write two).
std::string_view Sentence(std::string_view line) {
  const void* dollar = line.empty() ? nullptr : ::memrchr(line.data(), '$', line.size());
  if (!dollar) return {};
  line.remove_prefix(static_cast<size_t>(static_cast<const char*>(dollar) - line.data()));
  while (line.size() >= 2 && line[line.size() - 1] == '\r' && line[line.size() - 2] == '\r') line.remove_suffix(1);
  return line;
}

std::string Shown(std::string_view line) {
  if (line.size() <= kLoggedLineBytes) return std::string(line);
  return std::string(line.substr(0, kLoggedLineBytes)) + "...";
}

}  // namespace

void ApplyNmeaLine(GpsState& gps, std::string_view received, platform::SteadyTime now) {
  const std::string_view line = Sentence(received);
  if (line.empty()) return;
  // Only the kinds the fix reads are taken apart field by field.
  const NmeaId id = ReadNmeaId(line);
  const bool rmc = IsKind(id, KindKey("rmc")), gga = !rmc && IsKind(id, KindKey("gga"));
  const bool gsa = !rmc && !gga && IsKind(id, KindKey("gsa"));
  NmeaLine l;
  if (rmc || gga || gsa)
    SplitNmeaLine(line, l);
  else
    CheckNmeaLine(line, l);
  if (l.checksum == NmeaChecksum::Bad) {
    gps.Poll.BadChecksum.Raise(now, "bad checksum, line dropped: \"" + Shown(line) + "\"");
    return;
  }
  if (l.checksum == NmeaChecksum::Absent && l.count < FieldsNeeded(rmc, gga, gsa)) {
    gps.Poll.CutShort.Raise(now, "a line without checksum lacks fields, dropped: \"" + Shown(line) + "\"");
    return;
  }
  if (!gps.NMEASentences.Store(id.text, id.key, line))
    gps.Poll.TooManyKinds.Raise(now, "more than " + std::to_string(NmeaSentenceTable::kMaxKinds) +
                                         " kinds of sentence; \"" + Shown(id.text) + "\" is not kept");
  if (rmc)
    ApplyRmc(l, gps, now);
  else if (gga)
    ApplyGga(l, gps, now);
  else if (gsa)
    ApplyGsa(l, gps, now);
}

}  // namespace dw
