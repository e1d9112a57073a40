#pragma once
// Services of other subsystems that the playlist copy and its titles call.
// Each starts as its owner's function where that exists, else as the least
// form its owner promises (the comment names what is missing). A test may
// replace one to watch or steer the calls.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dw {

struct PlaylistHooks {
  // Hands the rebuilt titles to the voice control (its `update_playlist`);
  // called only while "usevoicecontrol" is on. Voice control is not built
  // yet: nothing takes them.
  std::function<void(std::vector<std::string>& titles)> update_playlist;
  // The MediaInfo library's title report on a file (MediaInfoTitleReport).
  std::function<std::string(const std::string& path)> MediaInfoReport;
  // A file's title for the play list as the settings "showid3playlist" and
  // "id3listformat" ask (GetMediaTitle): tags or the file name.
  std::function<std::string(const std::string& path)> MediaTitle;

  // The media library's title of record n of its current selection, and
  // the iPod's of track n of its current list, in a format. Both throw for
  // a record or track they cannot read.
  std::function<std::string(int32_t record, const std::string& format)> FormatRecordTitle;
  std::function<std::string(int32_t track, const std::string& format)> FormatItunesTrack;
  // The media library's filter: the records whose column ("artist",
  // "genre", "album") holds value, within the current selection (refine) or
  // among all records; answers how many it kept. ListValues gives a column
  // of the kept records in their order. The iPod's filter and list take a
  // track field number instead.
  std::function<int32_t(const std::string& column, const std::string& value, bool refine)> FilterRecords;
  std::function<std::vector<std::string>(const std::string& column, bool refine)> ListValues;
  std::function<int32_t(int32_t field, const std::string& value, bool refine)> FilterItunesTracks;
  std::function<std::vector<std::string>(int32_t field, bool refine)> ListItunesField;
  // The file search over the sources: the library's file paths whose
  // artist, title or album holds text, and the iPod's. refine is turned off
  // when the selection searched is empty; the iPod's then searches every
  // track.
  std::function<std::vector<std::string>(const std::string& text, bool& refine)> SearchRecords;
  std::function<std::vector<std::string>(const std::string& text, bool refine)> ListItunesPaths;
  // The radio takes a playlist file as its preset list in local station
  // mode (LocalMode, LoadPresets). The FM/AM radio is not driven yet:
  // nothing takes it.
  std::function<void(const std::string& file)> LoadRadioPresets;
  // The warning sound at the end of a list: the platform's beep on the
  // program's display.
  std::function<void()> Beep;

  // Every hook at its default.
  PlaylistHooks();
};

}  // namespace dw
