#include "playback/MediaTagFields.h"

#include <string_view>
#include <vector>

#include "media/Id3v1Tag.h"
#include "media/Id3v2Tag.h"
#include "media/OggHeadReader.h"
#include "media/WmaHeadReader.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr const char* kMediaTagFieldsStep = "GetMediaTitle";
// Kinds whose tags the MediaInfo library is not asked for (matched against
// the name's last three characters, upper case, anywhere in this text).
constexpr std::string_view kNoMediaInfoKinds = "M3U,WAV,PCM,MPG,MPEG,MP4,AVI,WMV,.RA,.RM,.QT,ASF,MOV,VOB,M1V,M2V";

// One reader of each kind serves every title.
Id3v1Tag& SharedId3v1() {
  static Id3v1Tag reader;
  return reader;
}
Id3v2Tag& SharedId3v2() {
  static Id3v2Tag reader;
  return reader;
}

// Tag text comes from the file: a line end or NUL in it would split a
// line of tagcache.ini or shift the NUL-joined track fields.
std::string Clean(std::string_view field) {
  std::string s(field);
  for (char& c : s)
    if (c == '\0' || c == '\r' || c == '\n') c = ' ';
  return s;
}

void Fill(std::string& field, std::string_view value) {
  if (field.empty()) field = Clean(value);
}

std::string UpperTail(const std::string& path, size_t n) {
  return text::ToUpper(path.size() <= n ? std::string_view(path) : std::string_view(path).substr(path.size() - n));
}

// Each returns whether the file has the tag; fields already set stay.
bool ReadId3v1(const std::string& path, MediaTagFields& f) {
  Id3v1Tag& r = SharedId3v1();
  if (!Step(kMediaTagFieldsStep, [&] { r.SetMP3File(path); }) || !r.HasID3v1Tag()) return false;
  Fill(f.title, r.Title());
  Fill(f.artist, r.Artist());
  Fill(f.album, r.Album());
  if (r.Track() != 0) Fill(f.track, std::to_string(r.Track()));  // 0: the tag holds no track number
  Fill(f.genre, Id3v1Tag::GenreName(r.Genre()));
  Fill(f.year, r.Year());
  return true;
}

bool ReadId3v2(const std::string& path, MediaTagFields& f) {
  Id3v2Tag& r = SharedId3v2();
  if (!Step(kMediaTagFieldsStep, [&] { r.SetMP3File(path); }) || !r.HasID3v2Tag()) return false;
  Fill(f.title, r.Title());
  Fill(f.artist, r.Artist());
  Fill(f.album, r.Album());
  Fill(f.track, r.Track());
  Fill(f.genre, r.OtherGenreName());
  Fill(f.year, r.Year());
  return true;
}

void ReadMp3(const std::string& path, int16_t useid3, MediaTagFields& f) {
  bool found = false;
  switch (useid3) {
    case 1:  // ID3v1; ID3v2 only for a file without ID3v1
      found = ReadId3v1(path, f) || ReadId3v2(path, f);
      break;
    case 4:  // ID3v1, ID3v2 filling in
      found = ReadId3v1(path, f);
      found = ReadId3v2(path, f) || found;
      break;
    case 3:  // ID3v2, ID3v1 filling in
      found = ReadId3v2(path, f);
      found = ReadId3v1(path, f) || found;
      break;
    default:  // ID3v2; ID3v1 only for a file without ID3v2
      found = ReadId3v2(path, f) || ReadId3v1(path, f);
      break;
  }
  f.tagged = found;
}

// The Ogg and WMA readers share their fields' names; a reader that fails
// gives nothing, not the part it read before failing.
template <class Reader>
void ReadHead(const std::string& path, void (Reader::*read)(const std::string&), MediaTagFields& f) {
  Reader r;
  if (!Step(kMediaTagFieldsStep, [&] { (r.*read)(path); })) return;
  f.title = Clean(r.Title);
  f.artist = Clean(r.Artist);
  f.album = Clean(r.Album);
  f.track = Clean(r.Track);
  f.genre = Clean(r.Genre);
  f.year = Clean(r.Year);
  f.tagged = !f.title.empty();
}

void ReadMediaInfo(const std::string& path, MediaTagFields& f) {
  std::string report;
  if (!Step(kMediaTagFieldsStep, [&] { report = app().player.Hooks.MediaInfoReport(path); })) return;
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t at = report.find("||", from);
    parts.push_back(report.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 2;
  }
  parts.resize(6);
  f.title = Clean(parts[0]);
  f.artist = Clean(parts[1]);
  f.album = Clean(parts[2]);
  f.genre = Clean(parts[3]);
  f.year = YearOfRecordedDate(parts[4]);
  f.track = Clean(parts[5]);
  f.tagged = !f.title.empty();
}

}  // namespace

std::string YearOfRecordedDate(const std::string& date) {
  size_t run = 0;
  for (size_t i = 0; i < date.size(); ++i) {
    run = (date[i] >= '0' && date[i] <= '9') ? run + 1 : 0;
    if (run == 4) return date.substr(i - 3, 4);
  }
  return {};
}

MediaTagFields ReadMediaTagFields(const std::string& path, int16_t useid3) {
  MediaTagFields f;
  const std::string kind = UpperTail(path, 4);
  if (kind == ".MP3") {
    ReadMp3(path, useid3, f);
  } else if (kind == ".WMA") {
    ReadHead(path, &WmaHeadReader::Get_WMA_Header, f);
  } else if (kind == ".OGG") {
    ReadHead(path, &OggHeadReader::Get_OGG_Header, f);
  } else if (app().startup.MediaInfoPresent && kNoMediaInfoKinds.find(UpperTail(path, 3)) == std::string_view::npos) {
    ReadMediaInfo(path, f);
  }
  return f;
}

}  // namespace dw
