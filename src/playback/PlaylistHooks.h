#pragma once
// Services of other subsystems that the playlist copy and its titles call.
// Each starts as its owner's function where that exists, else as the least
// form its owner promises (the comment names what is missing). A test may
// replace one to watch or steer the calls.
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

  // Every hook at its default.
  PlaylistHooks();
};

}  // namespace dw
