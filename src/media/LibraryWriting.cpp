/*
 * Builds main.dat and main.idx as strings in memory. A record is a chain of fields appended to one
 * growing string, each header holding the offsets of its neighbours. The offset EndRecord returns
 * goes into the entry list that LibraryIndexBytes turns into the index. Fields belong to whichever
 * record is open, so calls run BeginRecord, AddField, EndRecord.
 */
#include "media/LibraryWriting.h"

#include <algorithm>

#include "media/TagText.h"

namespace dw {
namespace {

constexpr std::string_view kLibraryDatSignature = "NDETABLE";
constexpr std::string_view kLibraryIdxSignature = "NDEINDEX";
constexpr size_t kWrittenFieldHeader = 14;

// Overwrites four existing bytes, lowest first: 0x0102 becomes 02 01 00 00. The string must
// already reach at + 4.
void PutU32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}
void AppendU32(std::string& out, uint32_t v) {
  out.append(4, '\0');
  PutU32(out, out.size() - 4, v);
}
void AppendU16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string SampleText(std::string_view utf8) {
  return IsAscii(utf8) ? LibraryDatBuilder::AnsiText(utf8) : LibraryDatBuilder::Utf16Text(utf8);
}

}  // namespace

// The 8-byte signature puts the first field at offset 8, so offset 0 is free to mean "no field".
LibraryDatBuilder::LibraryDatBuilder() : dat_(kLibraryDatSignature) {}

void LibraryDatBuilder::BeginRecord() { fields_.clear(); }

// The header takes 14 bytes: column at 0, a zero at 1, data size at 2, next field at 6, previous
// field at 10; the data follows.
void LibraryDatBuilder::AddField(uint8_t column, std::string_view data) {
  const size_t at = dat_.size();
  dat_ += static_cast<char>(column);
  dat_ += '\0';
  AppendU32(dat_, static_cast<uint32_t>(data.size()));
  AppendU32(dat_, 0);  // next: set when the following field comes
  AppendU32(dat_, fields_.empty() ? 0 : static_cast<uint32_t>(fields_.back()));
  dat_.append(data);
  // Fills the previous header's "next" slot. With a first field at 8 holding 5 data bytes, the
  // second starts at 8 + 14 + 5 = 27: 27 is written at offset 14, and the second field names 8 as
  // its previous.
  if (!fields_.empty()) PutU32(dat_, fields_.back() + 6, static_cast<uint32_t>(at));
  fields_.push_back(at);
}

uint32_t LibraryDatBuilder::EndRecord() {
  const uint32_t first = fields_.empty() ? 0 : static_cast<uint32_t>(fields_.front());
  fields_.clear();
  return first;
}

uint32_t LibraryDatBuilder::AddColumns(const std::vector<std::pair<uint8_t, std::string>>& columns) {
  BeginRecord();
  for (const auto& [id, name] : columns) {
    std::string data(1, '\x0c');  // the column's type
    // The name's length goes high byte first, unlike the other numbers here: "title" is preceded
    // by 0C 00 05.
    data += static_cast<char>(name.size() >> 8 & 0xFF);
    data += static_cast<char>(name.size() & 0xFF);
    data += name;
    AddField(id, data);
  }
  return EndRecord();
}

// The closing 0 byte counts in the length, so "abc" is stored with length 4.
std::string LibraryDatBuilder::AnsiText(std::string_view bytes) { return RawText(std::string(bytes) + '\0'); }

std::string LibraryDatBuilder::Utf16Text(std::string_view utf8) { return RawText(tagtext::ToUtf16LeWithMark(utf8)); }

std::string LibraryDatBuilder::RawText(std::string_view bytes) {
  std::string out;
  // Length and data are both cut at 65535 bytes, so they always agree.
  AppendU16(out, static_cast<uint16_t>(std::min<size_t>(bytes.size(), 0xFFFF)));
  out.append(bytes.substr(0, 0xFFFF));
  return out;
}

std::string LibraryDatBuilder::Number(uint32_t value) {
  std::string out;
  AppendU32(out, value);
  return out;
}

std::string LibraryIndexBytes(const std::vector<uint32_t>& entries, std::optional<int32_t> n) {
  // Five entries (column table, unused one, three records) give N = 4. A given n is written as it
  // is, even when it contradicts the entries.
  const int32_t count = n.value_or(static_cast<int32_t>(entries.size()) - 1);
  std::string out(kLibraryIdxSignature);
  AppendU32(out, static_cast<uint32_t>(count));
  // The bytes before the table are not read; they take the space N asks.
  out.append(8 * static_cast<size_t>(entries.size()), '\0');
  // Each entry takes 8 bytes, the offset and a zero. With five entries the table starts at 12 + 40
  // = 52.
  for (uint32_t entry : entries) {
    AppendU32(out, entry);
    AppendU32(out, 0);
  }
  return out;
}

LibrarySampleFiles WriteLibrarySample(const std::vector<LibrarySampleRecord>& records) {
  LibraryDatBuilder dat;
  std::vector<uint32_t> entries;
  entries.push_back(dat.AddColumns({{kLibraryFilename, "filename"},
                                    {kLibraryTitle, "title"},
                                    {kLibraryArtist, "artist"},
                                    {kLibraryAlbum, "album"},
                                    {kLibraryGenre, "genre"},
                                    {kLibraryTrackNo, "trackno"}}));
  entries.push_back(0);  // where the player keeps its own index table
  for (const LibrarySampleRecord& r : records) {
    dat.BeginRecord();
    dat.AddField(kLibraryFilename, SampleText(r.filename));
    // An empty text gets no field at all; only the file name is written regardless.
    if (!r.title.empty()) dat.AddField(kLibraryTitle, SampleText(r.title));
    if (!r.artist.empty()) dat.AddField(kLibraryArtist, SampleText(r.artist));
    if (!r.album.empty()) dat.AddField(kLibraryAlbum, SampleText(r.album));
    if (!r.genre.empty()) dat.AddField(kLibraryGenre, SampleText(r.genre));
    // Presence decides, not the value: a track number of 0 is still written.
    if (r.trackno) dat.AddField(kLibraryTrackNo, LibraryDatBuilder::Number(*r.trackno));
    entries.push_back(dat.EndRecord());
  }
  return {dat.Bytes(), LibraryIndexBytes(entries)};
}

}  // namespace dw
