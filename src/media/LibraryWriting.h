#pragma once
// Library files in the player's format, written from records: the sample
// library a user without one can browse, and the files tests, the fuzzer
// and the benchmark read back. The builder also writes damaged forms.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// The columns a written library has, by id: the file path first, then the
// three a text search looks in.
enum LibraryColumnId : uint8_t {
  kLibraryFilename = 0,
  kLibraryTitle = 1,
  kLibraryArtist = 2,
  kLibraryAlbum = 3,
  kLibraryGenre = 4,
  kLibraryTrackNo = 5,
};

class LibraryDatBuilder {
 public:
  LibraryDatBuilder();

  // Starts a record; the fields added next form its chain.
  void BeginRecord();
  // One field of the record begun last, its data as given.
  void AddField(uint8_t column, std::string_view data);
  // Ends the record: the main.dat offset of its first field (0 without).
  uint32_t EndRecord();
  // The column table as a record of its own.
  uint32_t AddColumns(const std::vector<std::pair<uint8_t, std::string>>& columns);

  // Field data: a text as single bytes ending in a 0 byte, a text as
  // UTF-16LE after FF FE, any bytes behind a length, and a number.
  static std::string AnsiText(std::string_view bytes);
  static std::string Utf16Text(std::string_view utf8);
  static std::string RawText(std::string_view bytes);
  static std::string Number(uint32_t value);

  const std::string& Bytes() const { return dat_; }
  std::string& MutableBytes() { return dat_; }

 private:
  std::string dat_;
  std::vector<size_t> fields_;  // headers of the open record's fields
};

// main.idx: the count N and the record positions (entry 0 the column table,
// 1 unused, 2 on the records). n defaults to entries - 1.
std::string LibraryIndexBytes(const std::vector<uint32_t>& entries, std::optional<int32_t> n = std::nullopt);

struct LibrarySampleRecord {
  std::string filename, title, artist, album, genre;
  std::optional<uint32_t> trackno;
};
struct LibrarySampleFiles {
  std::string dat, idx;
};
// A whole library: texts in single bytes when ASCII, else UTF-16.
LibrarySampleFiles WriteLibrarySample(const std::vector<LibrarySampleRecord>& records);

}  // namespace dw
