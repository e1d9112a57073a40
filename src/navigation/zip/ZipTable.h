#pragma once
// The ZIP code table (zips.dat) as one search reads it: the file's bytes
// kept whole, and for every usable line its latitude, longitude and place
// in the bytes, in file order. A line is usable when its latitude columns
// read as a number; headers and blank lines are passed over.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

// A table larger than this is refused: the real one is about 4 MB.
inline constexpr size_t kMaxZipTableBytes = 64u << 20;

struct ZipTable {
  std::string bytes;
  // One element per usable line, in file order.
  std::vector<double> lat;
  std::vector<double> lon;
  std::vector<uint32_t> lineStart;
  std::vector<uint32_t> lineLength;
  // The first usable line (counted from 1) whose longitude columns are no
  // number, 0 for none. Such a line ends every search without a result.
  size_t badLongitudeLine = 0;

  size_t size() const { return lat.size(); }
};

// The place a usable line names: the ZIP code of its columns, and the
// comma-separated fields 0 (ZIP code), 3 (city), 4 (state) and 5 (county)
// with every double quote removed.
struct ZipPlace {
  std::string zip;
  std::string fieldZip;
  std::string city;
  std::string state;
  std::string county;
};

// Reads a table's bytes. A line ends at CR LF, at LF or at CR; a last line
// without a line end is not read.
ZipTable ParseZipTable(std::string bytes);

// Usable line i of the table (0 <= i < size()).
ZipPlace ZipPlaceOf(const ZipTable& table, size_t i);

}  // namespace dw
