#pragma once
// The nearest entry of the ZIP table, as a box that grows one mile a step
// around the position finds it: the first step whose box holds any entry
// decides, and among that step's entries the nearest by great-circle
// distance wins, the first in file order on a tie. The box is not grown step
// by step: each entry's own first step is worked out in one pass over the
// table and confirmed with the box's own comparisons, so that the answer is
// the growing box's to the last bit.
#include <cstddef>
#include <optional>

namespace dw {

struct ZipTable;

// Half the box's height in degrees of latitude at step b: b miles, a degree
// of latitude taken as 60 nautical miles of 6076 feet.
double ZipBoxHalfHeight(int b);
// Half its width in degrees of longitude at step b around latitude lat.
double ZipBoxHalfWidth(double lat, int b);
// True when the entry at entryLat, entryLon lies in the box of step b around
// lat, lon, its edges included.
bool InZipBox(double lat, double lon, double entryLat, double entryLon, int b);
// The last step: the one after it would be more than 180 degrees high.
int LastZipStep();

// The index of the usable line the growing box picks, nullopt when no step
// up to LastZipStep() holds an entry or a line's longitude is no number.
std::optional<size_t> NearestZipEntry(const ZipTable& table, double lat, double lon);

}  // namespace dw
