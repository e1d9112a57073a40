#include "navigation/zip/NearestZipSearch.h"

#include <cmath>
#include <limits>

#include "navigation/zip/GreatCircle.h"
#include "navigation/zip/ZipTable.h"

namespace dw {

namespace {

// Miles in a degree of latitude, and pi as the box has always taken it.
constexpr double kZipMilesPerDegree = 6076.0 / 5280.0 * 60.0;
constexpr double kZipBoxPi = 3.141592653589;
constexpr double kZipWholeEarth = 180;

double ZipBoxCosine(double lat) { return std::cos(lat * kZipBoxPi / 180); }

// The smallest step whose box holds the entry, 0 for none up to last. The
// box only grows with the step, so a search between a step that does not
// hold it and one that does finds the first; the estimate usually leaves
// one comparison to make either side.
int FirstZipStep(double lat, double lon, double entryLat, double entryLon, double estimate, int last) {
  auto holds = [&](int b) { return InZipBox(lat, lon, entryLat, entryLon, b); };
  int lo = 0;  // does not hold (step 0 is no step)
  int hi = 0;  // holds, 0 until known
  if (estimate >= 1 && estimate <= last) {
    const int b = static_cast<int>(estimate);
    if (holds(b)) {
      if (b == 1 || !holds(b - 1)) return b;
      hi = b - 1;
    } else {
      if (b < last && holds(b + 1)) return b + 1;
      lo = b + 1;
    }
  }
  if (hi == 0) {
    if (!holds(last)) return 0;
    hi = last;
  }
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    (holds(mid) ? hi : lo) = mid;
  }
  return hi;
}

}  // namespace

double ZipBoxHalfHeight(int b) { return b / kZipMilesPerDegree; }

double ZipBoxHalfWidth(double lat, int b) { return b / (ZipBoxCosine(lat) * 6076 / 5280 * 60); }

bool InZipBox(double lat, double lon, double entryLat, double entryLon, int b) {
  const double e = ZipBoxHalfHeight(b);
  const double d = ZipBoxHalfWidth(lat, b);
  return entryLat >= lat - e && entryLat <= lat + e && entryLon >= lon - d && entryLon <= lon + d;
}

int LastZipStep() {
  static const int last = [] {
    int b = static_cast<int>(kZipWholeEarth * kZipMilesPerDegree);
    while (ZipBoxHalfHeight(b + 1) <= kZipWholeEarth) ++b;
    while (b > 1 && ZipBoxHalfHeight(b) > kZipWholeEarth) --b;
    return b;
  }();
  return last;
}

std::optional<size_t> NearestZipEntry(const ZipTable& t, double lat, double lon) {
  if (t.badLongitudeLine != 0 || !std::isfinite(lat) || !std::isfinite(lon)) return std::nullopt;
  const int last = LastZipStep();
  // Beyond a pole the box has no width at all: nothing is ever in it.
  const double widthScale = ZipBoxCosine(lat) * kZipMilesPerDegree;
  if (!(widthScale >= 0)) return std::nullopt;
  const size_t n = t.size();
  const double* lats = t.lat.data();
  const double* lons = t.lon.data();

  int best = last;  // an entry past the last step is never taken
  std::optional<size_t> found;
  double foundMiles = 0;
  for (size_t i = 0; i < n; ++i) {
    // Steps the entry needs in either direction; rounding may put the true
    // first step one either side of it, which FirstZipStep settles.
    const double up = std::fabs(lats[i] - lat) * kZipMilesPerDegree;
    const double across = std::fabs(lons[i] - lon) * widthScale;
    const double need = up > across ? up : across;
    if (!(need <= best + 1)) continue;
    const int step = FirstZipStep(lat, lon, lats[i], lons[i], std::ceil(need < 1 ? 1 : need), best);
    if (step == 0) continue;
    const double miles = GreatCircleDistance(lat, lon, lats[i], lons[i], "MI");
    if (step < best || !found) {
      best = step;
      found = i;
      foundMiles = miles;
    } else if (miles < foundMiles) {
      found = i;
      foundMiles = miles;
    }
  }
  return found;
}

}  // namespace dw
