#include "playback/MediaTitle.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "playback/FileNameTitle.h"
#include "playback/MediaTagFields.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Fills the fields in one pass over the format, so a tag that itself holds
// "%title%" is shown as it stands and never filled in again.
std::string FillFormat(const std::string& lowerFormat, const MediaTagFields& f, const std::string& titleOrName) {
  const std::array<std::pair<std::string_view, const std::string*>, 6> fields = {{
      {"%artist%", &f.artist},
      {"%title%", &titleOrName},
      {"%album%", &f.album},
      {"%tracknumber%", &f.track},
      {"%genre%", &f.genre},
      {"%year%", &f.year},
  }};
  std::string out;
  for (size_t i = 0; i < lowerFormat.size();) {
    bool replaced = false;
    if (lowerFormat[i] == '%') {
      for (const auto& [name, value] : fields) {
        if (lowerFormat.compare(i, name.size(), name) == 0) {
          out += *value;
          i += name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += lowerFormat[i++];
  }
  return out;
}

// Bytes of the first n characters of a UTF-8 text (fewer when it is shorter).
size_t BytesOfChars(std::string_view s, size_t n) {
  size_t i = 0;
  for (size_t c = 0; c < n && i < s.size(); ++c) text::DecodeUtf8At(s, i);
  return i;
}

// An empty first field followed by " - " leaves " - rest": the blank, the
// separator and the blank go, as often as the text begins so.
void DropLeadingSeparators(std::string& s) {
  while (!s.empty() && s[0] == ' ') {
    const size_t two = BytesOfChars(s, 2);
    if (two >= s.size() || s[two] != ' ') break;
    s.erase(0, two + 1);
  }
}

bool OnlyBlanks(std::string_view s) { return text::TrimSpaces(s).empty(); }

}  // namespace

std::string TrackNumberText(const std::string& track) {
  if (track.find('/') == std::string::npos) return track;
  size_t i = 0;
  while (i < track.size() && track[i] == ' ') ++i;
  std::string digits;
  for (; i < track.size() && track[i] >= '0' && track[i] <= '9'; ++i)
    if (!(digits.empty() && track[i] == '0')) digits += track[i];
  if (digits.size() >= 2) return digits;
  return std::string(2 - digits.size(), '0') + digits;
}

namespace {

// What a title is made of: the file-name title (trimmed and as cut) and
// the tags, when they were read and the file has one.
struct TitleSources {
  std::string name, untrimmedName;
  std::optional<MediaTagFields> tags;
};

TitleSources ReadTitleSources(const std::string& path, bool readTags, int16_t showExtensions) {
  const ShellState& s = app().shell;
  if (showExtensions == -1) showExtensions = s.showextensions ? 1 : 0;
  const FileNameTitleRules rules{showExtensions == 0, true, s.titlesafter};
  TitleSources out;
  out.untrimmedName = UntrimmedFileNameTitle(path, rules);
  out.name = std::string(text::TrimSpaces(out.untrimmedName));
  if (!readTags || s.useid3 <= 0) return out;
  if (!paths::FileExists(path)) {
    // A FIFO or device named like a song is never opened by a tag reader;
    // one line says why it shows its name. A missing file stays quiet.
    std::error_code error;
    if (std::filesystem::is_other(path, error))
      WriteDebugLog("WARNING! GetMediaTitle: " + path + " is not an ordinary file; its tags are not read");
    return out;
  }
  MediaTagFields f = ReadMediaTagFields(path, s.useid3);
  if (f.tagged) out.tags = std::move(f);
  return out;
}

std::string FormatTags(const TitleSources& from, const std::string& format) {
  const MediaTagFields& f = *from.tags;
  MediaTagFields shown = f;
  shown.track = TrackNumberText(f.track);
  std::string title = FillFormat(text::ToLower(format.empty() ? std::string("%title%") : format), shown,
                                 f.title.empty() ? from.untrimmedName : f.title);
  DropLeadingSeparators(title);
  return OnlyBlanks(title) ? from.untrimmedName : title;
}

}  // namespace

std::string GetMediaTitle(const std::string& path, bool readTags, const std::string& format, int16_t showExtensions) {
  const TitleSources from = ReadTitleSources(path, readTags, showExtensions);
  return from.tags ? FormatTags(from, format) : from.name;
}

std::string TrackTagFields(const std::string& path) {
  static const std::string kFormat = std::string("%artist%") + '\0' + "%album%" + '\0' + "%tracknumber%" + '\0' +
                                     "%genre%" + '\0' + "%year%" + '\0' + "%title%";
  const TitleSources from = ReadTitleSources(path, true, -1);
  // No tag read: the title is the file name and every other field is
  // empty, so a label never shows the file name as the artist or album.
  if (!from.tags) return std::string(5, '\0') + from.name;
  return FormatTags(from, kFormat);
}

}  // namespace dw
