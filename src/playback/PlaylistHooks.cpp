/*
 * Gives both hooks a callable default, so neither is empty when first called.
 */
#include "playback/PlaylistHooks.h"

#include "playback/MediaInfoTags.h"

namespace dw {

PlaylistHooks::PlaylistHooks() {
  update_playlist = [](std::vector<std::string>&) {};
  MediaInfoReport = [](const std::string& path) { return MediaInfoTitleReport(path); };
}

}  // namespace dw
