#include "media/LibraryDatabase.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "media/ByteReader.h"
#include "media/KeyedValues.h"
#include "media/LibraryValueText.h"
#include "media/TagText.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Field header: column id, type, data size, next, previous; data follows.
constexpr size_t kFieldHeaderBytes = 14;
constexpr size_t kFieldNextAt = 6;
// Offsets of 7 or less name no field (the file's signature lies there).
constexpr uint32_t kLastNonFieldOffset = 7;
constexpr size_t kFirstColumnField = 8;
constexpr size_t kIndexCountAt = 8;
constexpr uint64_t kIndexTableStart = 20;
constexpr uint64_t kIndexEntryBytes = 8;
constexpr std::string_view kUnknownValue = "Unknown";
constexpr std::string_view kAllAlbumsItem = "-- All Albums --";
constexpr std::string_view kTitleColumns = "artist, title, genre, album, trackno";
constexpr uint8_t kHighestTrackNumberShown = 30;
constexpr size_t kFieldSizeAt = 2;
constexpr std::string_view kDatSignature = "NDETABLE";
constexpr std::string_view kIdxSignature = "NDEINDEX";

}  // namespace

template <typename Visit>
void LibraryDatabase::WalkFields(uint32_t first, Visit&& visit) const {
  const ByteReader bytes(data_);
  uint32_t at = first;
  for (int n = 0; n < kMaxFieldsPerRecord; ++n) {
    if (at <= kLastNonFieldOffset || !bytes.Has(at, kFieldHeaderBytes)) return;
    if (!visit(Field{at, static_cast<uint8_t>(data_[at])})) return;
    at = *bytes.U32LE(at + kFieldNextAt);
  }
}

template <typename Each>
void LibraryDatabase::ForEachRecord(bool refine, Each&& each) const {
  if (refine) {
    for (uint32_t first : current_) each(first);
    return;
  }
  const size_t last = std::min<size_t>(static_cast<size_t>(NDERecordCount), index_.empty() ? 0 : index_.size() - 1);
  // An entry outside main.dat is no record (not one without fields, which
  // the value lists give as "Unknown").
  const ByteReader bytes(data_);
  for (size_t k = 2; k <= last; ++k)
    if (index_[k] > kLastNonFieldOffset && bytes.Has(index_[k], kFieldHeaderBytes)) each(index_[k]);
}

std::string LibraryDatabase::FieldText(uint32_t at) const {
  const ByteReader bytes(data_);
  const size_t length = bytes.U16LE(at + kFieldHeaderBytes).value_or(0);
  if (length < 4) return std::string(kUnknownValue);
  const size_t textAt = at + kFieldHeaderBytes + 2;
  std::string decoded;
  if (bytes.U8(textAt) == 0xFF) {
    // UTF-16LE after its byte-order mark.
    decoded = tagtext::Utf16(bytes.Bytes(textAt + 2, length - 2), false);
  } else {
    std::string_view ansi = bytes.Bytes(textAt, length);
    if (ansi.size() == length && ansi.back() == '\0') ansi.remove_suffix(1);
    decoded = tagtext::SingleByte(ansi);
  }
  const std::string_view trimmed = text::TrimSpaces(decoded);
  if (trimmed.empty()) return std::string(kUnknownValue);
  // Most texts have no spaces to trim: the decoded text itself is the answer.
  if (trimmed.size() == decoded.size()) return decoded;
  return std::string(trimmed);
}

std::optional<std::string> LibraryDatabase::ColumnText(uint32_t first, uint8_t column) const {
  std::optional<std::string> text;
  WalkFields(first, [&](const Field& field) {
    if (field.column != column) return true;
    text = FieldText(field.at);
    return false;
  });
  return text;
}

std::optional<uint8_t> LibraryDatabase::ColumnId(std::string_view name) const {
  for (size_t id = 0; id < columns_.size(); ++id)
    if (columns_[id] == name) return static_cast<uint8_t>(id);
  return std::nullopt;
}

void LibraryDatabase::Load(std::string_view dat, std::optional<std::string_view> idx) {
  auto copy = std::make_unique_for_overwrite<char[]>(dat.size());
  std::copy(dat.begin(), dat.end(), copy.get());
  Load(std::move(copy), dat.size(), idx);
}

void LibraryDatabase::Load(std::unique_ptr<char[]> dat, size_t size, std::optional<std::string_view> idx) {
  bytes_ = std::move(dat);
  data_ = std::string_view(bytes_.get(), bytes_ ? size : 0);
  ReadColumns();
  index_.clear();
  NDERecordCount = 0;
  if (idx) ReadIndex(*idx);
  current_.clear();
  damage_ = FindDamage(idx);
}

std::optional<std::string> LibraryDatabase::ChainDamage(uint32_t first) const {
  const ByteReader bytes(data_);
  uint32_t at = first;
  for (int n = 0; n < kMaxFieldsPerRecord; ++n) {
    if (at <= kLastNonFieldOffset) return std::nullopt;
    const std::optional<uint32_t> size = bytes.U32LE(at + kFieldSizeAt);
    if (!bytes.Has(at, kFieldHeaderBytes) || !size || !bytes.Has(at + kFieldHeaderBytes, *size))
      return "runs past the end of the data (" + std::to_string(data_.size()) + " bytes) at offset " +
             std::to_string(at);
    at = *bytes.U32LE(at + kFieldNextAt);
  }
  if (at <= kLastNonFieldOffset) return std::nullopt;
  return std::string("runs in a circle");
}

namespace {

// The little-endian number of four bytes the caller has checked are there,
// read as one load.
uint32_t ChainU32(const char* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
  return value;
}

// How many records of index entries 2 to held that lie inside the data have
// a chain of fields that does not end as ChainDamage wants it to (the first
// of them by entry in firstBroken).
size_t CountBrokenChains(std::string_view data, const std::vector<uint32_t>& index, size_t held,
                         size_t& firstBroken) {
  // Each chain is a row of loads that each wait for the one before; several
  // chains walked side by side, a field of each in turn, keep the memory
  // busy instead of waiting on one load at a time. The checks are
  // ChainDamage's, made on plain offsets: a field's header must lie inside
  // the data and its bytes after it. Every record of a library is walked
  // here, so a step is a few compares and two loads.
  constexpr int kLanes = 8;
  struct Lane {
    size_t entry;  // in the index
    uint32_t at;   // the field to look at next
    int walked;    // fields passed
  };
  const uint64_t size = data.size();
  // Beyond this offset no field's header fits (none at all in a shorter data).
  const uint64_t lastHeader = size >= kFieldHeaderBytes ? size - kFieldHeaderBytes : 0;
  const bool anyHeader = size >= kFieldHeaderBytes;
  const char* const base = data.data();
  Lane lanes[kLanes];
  size_t nextEntry = 2;
  // The next record inside the data into lane; false when none is left.
  auto take = [&](Lane& lane) {
    for (; nextEntry <= held; ++nextEntry) {
      const uint32_t at = index[nextEntry];
      if (at <= kLastNonFieldOffset || !anyHeader || at > lastHeader) continue;
      lane = Lane{nextEntry++, at, 0};
      return true;
    }
    return false;
  };
  int active = 0;
  while (active < kLanes && take(lanes[active])) ++active;
  size_t broken = 0;
  firstBroken = SIZE_MAX;
  while (active > 0) {
    for (int i = 0; i < active;) {
      Lane& lane = lanes[i];
      const uint32_t at = lane.at;
      bool ended = at <= kLastNonFieldOffset, bad = false;
      if (!ended) {
        if (lane.walked == LibraryDatabase::kMaxFieldsPerRecord || !anyHeader || at > lastHeader ||
            ChainU32(base + at + kFieldSizeAt) > lastHeader - at) {
          ended = bad = true;  // in a circle, or past the end
        } else {
          lane.at = ChainU32(base + at + kFieldNextAt);
          ++lane.walked;
          ++i;
          continue;
        }
      }
      if (bad) {
        ++broken;
        firstBroken = std::min(firstBroken, lane.entry);
      }
      if (!take(lane)) lane = lanes[--active];
    }
  }
  return broken;
}

}  // namespace

std::optional<LibraryDatabase::Damage> LibraryDatabase::FindDamage(std::optional<std::string_view> idx) const {
  if (!data_.starts_with(kDatSignature)) return Damage{false, "does not begin as a library table does"};
  if (auto why = ChainDamage(kFirstColumnField)) return Damage{false, "has a column table that " + *why};
  if (!idx) return std::nullopt;
  if (!idx->starts_with(kIdxSignature)) return Damage{true, "does not begin as a library index does"};
  const size_t held = index_.empty() ? 0 : index_.size() - 1;
  if (held < static_cast<size_t>(NDERecordCount))
    return Damage{true, "is cut short: it counts " + std::to_string(NDERecordCount) + " entries and holds " +
                            std::to_string(held)};
  size_t outside = 0;
  for (size_t k = 2; k <= held; ++k)
    if (index_[k] <= kLastNonFieldOffset || !ByteReader(data_).Has(index_[k], kFieldHeaderBytes)) ++outside;
  if (outside > 0)
    return Damage{true, "places " + std::to_string(outside) + " of its " + std::to_string(held > 1 ? held - 1 : 0) +
                            " records past the end of main.dat (" + std::to_string(data_.size()) +
                            " bytes), which is cut short or not its own"};
  size_t firstBroken = 0;
  if (const size_t broken = CountBrokenChains(data_, index_, held, firstBroken); broken > 0)
    return Damage{false, "has " + std::to_string(broken) + " records whose fields are damaged; the first " +
                             ChainDamage(index_[firstBroken]).value_or("")};
  return std::nullopt;
}


void LibraryDatabase::ReadColumns() {
  columns_.clear();
  const ByteReader bytes(data_);
  WalkFields(kFirstColumnField, [&](const Field& field) {
    // Column data: type, the name's length high byte first, the name.
    const size_t dataAt = field.at + kFieldHeaderBytes;
    const size_t length = size_t{bytes.U8(dataAt + 1).value_or(0)} << 8 | bytes.U8(dataAt + 2).value_or(0);
    columns_.resize(size_t{field.column} + 1);
    columns_[field.column] = tagtext::SingleByte(bytes.Bytes(dataAt + 3, length));
    return true;
  });
}

void LibraryDatabase::ReadIndex(std::string_view idx) {
  const ByteReader bytes(idx);
  const auto n = static_cast<int32_t>(bytes.U32LE(kIndexCountAt).value_or(0));
  NDERecordCount = std::max(n, 0);
  // Only the entries the file holds: a damaged count must not size memory.
  const uint64_t tableAt = kIndexTableStart + kIndexEntryBytes * static_cast<uint64_t>(NDERecordCount);
  if (tableAt < idx.size())
    index_.reserve(std::min<uint64_t>(static_cast<uint64_t>(NDERecordCount) + 1, (idx.size() - tableAt) / kIndexEntryBytes + 1));
  for (uint64_t k = 0; k <= static_cast<uint64_t>(NDERecordCount); ++k) {
    const uint64_t at = tableAt + kIndexEntryBytes * k;
    if (at > idx.size()) break;
    const auto entry = bytes.U32LE(static_cast<size_t>(at));
    if (!entry) break;
    index_.push_back(*entry);
  }
}

int32_t LibraryDatabase::FilterRecords(const std::string& column, const std::string& value, bool& refine) {
  if (!refine) current_.clear();
  if (current_.empty()) refine = false;
  const auto id = ColumnId(column);
  if (!id) return 0;
  std::vector<uint32_t> matched;
  ForEachRecord(refine, [&](uint32_t first) {
    const std::optional<std::string> text = ColumnText(first, *id);
    if (text::IEquals(text ? std::string_view(*text) : kUnknownValue, value)) matched.push_back(first);
  });
  const size_t count = matched.size();
  if (count > 0) current_ = std::move(matched);
  return static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
}

std::vector<std::string> LibraryDatabase::ListValues(const std::string& column, bool refine) const {
  const bool albums = column == "album";
  KeyedValues values;
  if (albums && refine) values.AddUnkeyed(std::string(kAllAlbumsItem));
  const auto id = ColumnId(column);
  if (!id) return values.Take();
  std::string key;
  ForEachRecord(refine, [&](uint32_t first) {
    // A song written without the field (an untagged one) lists as "Unknown",
    // as an empty field does, so that its songs can be reached.
    const std::optional<std::string> text = ColumnText(first, *id);
    const std::string_view value = text ? std::string_view(*text) : kUnknownValue;
    WriteLibraryValueKey(value, *id != 0, key);
    if (values.Has(key)) return;
    const std::optional<std::string> path = albums && *id != 0 ? ColumnText(first, 0) : std::nullopt;
    if (path) values.Add(*path + "\n" + std::string(value), key);
    else values.Add(value, key);
  });
  return values.Take();
}

std::vector<std::string> LibraryDatabase::SearchRecords(const std::string& text, bool& refine) const {
  if (current_.empty()) refine = false;
  const std::string needle = text::ToLower(text);
  std::vector<std::string> paths;
  std::unordered_set<std::string> seen;
  ForEachRecord(refine, [&](uint32_t first) {
    std::optional<std::string> path;
    bool matches = false;
    WalkFields(first, [&](const Field& field) {
      if (field.column == 0) path = FieldText(field.at);
      else if (field.column <= 3 && !matches) matches = text::ToLower(FieldText(field.at)).find(needle) != std::string::npos;
      return true;
    });
    // A record without its file has nothing to offer.
    if (matches && path && seen.insert(text::ToLower(*path)).second) paths.push_back(std::move(*path));
  });
  return paths;
}

std::string LibraryDatabase::FormatRecordTitle(int32_t index, const std::string& format,
                                               const std::string& untitled) const {
  if (index < 0) throw LibraryRecordError("record index " + std::to_string(index) + " is below 0");
  if (static_cast<size_t>(index) >= current_.size()) return {};
  const uint32_t first = current_[static_cast<size_t>(index)];
  if (first <= kLastNonFieldOffset || !ByteReader(data_).Has(first, kFieldHeaderBytes))
    throw LibraryRecordError("record at offset " + std::to_string(first) + " lies outside main.dat");
  std::string title, artist, album, genre, trackNumber;
  WalkFields(first, [&](const Field& field) {
    const std::string name = field.column < columns_.size() ? text::ToLower(columns_[field.column]) : std::string();
    if (kTitleColumns.find(name) == std::string_view::npos) return true;
    if (name == "title") title = FieldText(field.at);
    else if (name == "artist") artist = FieldText(field.at);
    else if (name == "album") album = FieldText(field.at);
    else if (name == "genre") genre = FieldText(field.at);
    else if (name == "trackno") {
      if (const auto n = ByteReader(data_).U8(field.at + kFieldHeaderBytes))
        trackNumber = *n <= kHighestTrackNumberShown ? std::to_string(*n) : "0";
    }
    return true;
  });
  std::string out = ReplaceIgnoringCase(format, "%title%", title.empty() ? untitled : title);
  out = ReplaceIgnoringCase(out, "%artist%", artist);
  out = ReplaceIgnoringCase(out, "%album%", album);
  out = ReplaceIgnoringCase(out, "%genre%", genre);
  return ReplaceIgnoringCase(out, "%tracknumber%", trackNumber);
}

}  // namespace dw
