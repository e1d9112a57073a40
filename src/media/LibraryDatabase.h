#pragma once
// Read-only access to the media player's library database: main.dat (the
// records, held whole in memory) and main.idx (where each record starts).
// Queries walk a record's fields by file offset. One current record set is
// narrowed by successive filters (genre, then artist, then album) and is
// shared by the browser list, "select" and the file search.
//
// The files may be damaged: every offset, length and "next" position is
// checked against the bytes held, every chain of fields ends (at a next
// offset of 7 or less, one outside the data, or after 256 fields), and texts
// are cut at the data's end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// A title asked for a record that cannot be read (an index below 0, a record
// outside the data): the callers leave that row without a title.
class LibraryRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LibraryDatabase {
 public:
  // The largest main.dat held in memory; a bigger one counts as missing.
  static constexpr uint64_t kMaxDataBytes = 512ull << 20;
  // A record never has more fields than there are column ids (one byte).
  static constexpr int kMaxFieldsPerRecord = 256;

  // Replaces data, columns and record positions and empties the current set.
  // idx nullopt: no index file, so no records. This one copies dat.
  void Load(std::string_view dat, std::optional<std::string_view> idx);
  // The same with main.dat's bytes as read (size of them), kept where they
  // were read to.
  void Load(std::unique_ptr<char[]> dat, size_t size, std::optional<std::string_view> idx);

  // The records within the current set (refine) or among all, whose column
  // holds value (case ignored). refine is turned off when the set is empty.
  // Matches replace the set; none leave it as it was. Answers the matches.
  int32_t FilterRecords(const std::string& column, const std::string& value, bool& refine);
  // The column's distinct values over the records, first met kept; values
  // differing only by case, spaces or a bracketed remark are one. "album"
  // items read path LF album, and refined start with "-- All Albums --".
  std::vector<std::string> ListValues(const std::string& column, bool refine) const;
  // Empties the current set.
  void ClearFilter() { current_.clear(); }
  // File paths of the records whose artist, title or album (column ids 1 to
  // 3) contains text, case ignored; each path once, in record order.
  std::vector<std::string> SearchRecords(const std::string& text, bool& refine) const;
  // The template with "%title%", "%artist%", "%album%", "%genre%" and
  // "%tracknumber%" filled from entry index of the current set; "" past the
  // set's end; a record without a title has untitled for "%title%". Throws
  // LibraryRecordError for index < 0 or an unreadable record.
  std::string FormatRecordTitle(int32_t index, const std::string& format, const std::string& untitled = "") const;

  // N as main.idx gives it (below 0 reads 0): how many records the library
  // says it has. The other parts show the library only above 2.
  int32_t NDERecordCount = 0;

  // What the last Load found wrong, the first thing only: in main.idx
  // (inIndex) or main.dat, and what ("is cut short: ..."), to follow the
  // file's name. nullopt when both read whole.
  struct Damage {
    bool inIndex = false;
    std::string what;
  };
  const std::optional<Damage>& LoadDamage() const { return damage_; }

  const std::vector<std::string>& Columns() const { return columns_; }
  const std::vector<uint32_t>& CurrentSet() const { return current_; }
  const std::vector<uint32_t>& Index() const { return index_; }

 private:
  // One field of a record chain.
  struct Field {
    uint32_t at;     // offset of the field's header
    uint8_t column;  // column id
  };
  // Calls visit(field) along the chain from first until visit answers false
  // or the chain ends.
  template <typename Visit>
  void WalkFields(uint32_t first, Visit&& visit) const;
  std::string FieldText(uint32_t at) const;
  // The text of the record's field of that column; nothing when the record
  // was written without one.
  std::optional<std::string> ColumnText(uint32_t first, uint8_t column) const;
  std::optional<uint8_t> ColumnId(std::string_view name) const;
  // Calls each(first-field offset) for the records to work on: the current
  // set, or entries 2 to N of the index (entries main.idx does not hold
  // read 0 and have no fields, so the walk stops at the last one it holds).
  template <typename Each>
  void ForEachRecord(bool refine, Each&& each) const;
  void ReadColumns();
  void ReadIndex(std::string_view idx);
  // How a chain of fields from first fails to end as it should ("runs past
  // the end of the data", "runs in a circle"); nullopt when it ends.
  std::optional<std::string> ChainDamage(uint32_t first) const;
  std::optional<Damage> FindDamage(std::optional<std::string_view> idx) const;

  std::unique_ptr<char[]> bytes_;     // the whole of main.dat
  std::string_view data_;             // its bytes
  std::vector<std::string> columns_;  // names by column id
  std::vector<uint32_t> index_;       // the record positions main.idx holds
  std::vector<uint32_t> current_;     // the current set; empty when cleared
  std::optional<Damage> damage_;
};

}  // namespace dw
