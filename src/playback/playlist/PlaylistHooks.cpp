/*
 * Gives every hook a working default at construction, so callers can invoke one without testing it
 * first. The lambdas capture nothing: those that need settings, the library or the display ask
 * app() at each call and so follow its present state.
 */
#include "playback/playlist/PlaylistHooks.h"

#include "platform/display/Beep.h"
#include "platform/Runtime.h"
#include "playback/MediaInfoTags.h"
#include "playback/MediaTitle.h"
#include "shell/App.h"

namespace dw {

PlaylistHooks::PlaylistHooks() {
  // A function that does nothing, because calling an unset std::function throws
  // std::bad_function_call.
  update_playlist = [](std::vector<std::string>&) {};
  MediaInfoReport = [](const std::string& path) { return MediaInfoTitleReport(path); };
  MediaTitle = [](const std::string& path) {
    // Read at each call, so a format set by SetPlaylistFormat counts from the next title on.
    const ShellState& s = app().shell;
    return GetMediaTitle(path, s.showid3playlist, s.id3listformat, -1);
  };
  FormatRecordTitle = [](int32_t record, const std::string& format) {
    return app().library.NDE.FormatRecordTitle(record, format);
  };
  FormatItunesTrack = [](int32_t track, const std::string& format) {
    return app().library.iPod.FormatTrack(track, format);
  };
  // The callers read only the count: the refine flag the filter turns off
  // stays with it.
  FilterRecords = [](const std::string& column, const std::string& value, bool refine) {
    return app().library.NDE.FilterRecords(column, value, refine);
  };
  ListValues = [](const std::string& column, bool refine) { return app().library.NDE.ListValues(column, refine); };
  FilterItunesTracks = [](int32_t field, const std::string& value, bool refine) {
    // The field number is narrowed to 16 bits here and in ListItunesField; a larger value would
    // not arrive unchanged.
    return app().library.iPod.FilterTracks(static_cast<int16_t>(field), value, refine);
  };
  ListItunesField = [](int32_t field, bool refine) {
    return app().library.iPod.ListField(static_cast<int16_t>(field), refine);
  };
  // Unlike in FilterRecords, refine is a reference, so the library's change to it reaches the
  // caller.
  SearchRecords = [](const std::string& text, bool& refine) { return app().library.NDE.SearchRecords(text, refine); };
  ListItunesPaths = [](const std::string& text, bool refine) { return app().library.iPod.ListPaths(text, refine); };
  LoadRadioPresets = [](const std::string&) {};
  Beep = [] {
    if (app().runtime) platform::Beep(app().runtime->GetDisplay());
  };
}

}  // namespace dw
