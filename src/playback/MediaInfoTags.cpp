/*
 * Asks the MediaInfo library for one file's tags as a single line of text.
 */
#include "playback/MediaInfoTags.h"

#include "media/MediaInfoDLL.h"

namespace dw {

std::string MediaInfoTitleReport(const std::string& path) {
  mediainfo::Handle handle = mediainfo::New();
  if (!handle) return {};
  std::string report;
  if (mediainfo::Open(handle, path) != 0) {
    mediainfo::Option(handle, "Complete", "");
    mediainfo::Option(handle, "Inform", kMediaInfoTitleInform);
    report = mediainfo::WideStringFromPointer(mediainfo::Inform(handle));
  }
  // The report is already copied out, and a failed open also ends here, so the handle is released
  // either way.
  mediainfo::Close(handle);
  mediainfo::Delete(handle);
  return report;
}

}  // namespace dw
