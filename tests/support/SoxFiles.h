#pragma once
// Real audio files made by sox for the tag tests, written into a folder;
// each answers "" when sox (or its MP3 writer) is missing.
#include <string>
#include <vector>

#include "support/QuietRun.h"

namespace dw::test {

// Runs sox with these arguments; true when it ended well.
inline bool RunSox(const std::vector<std::string>& args) { return RunQuietly("sox", args); }

// Half a second of a 440 Hz tone at `path` (its extension picks the format)
// with these comments ("Title=...", "Artist=..."); "" when sox failed.
inline std::string SoxTone(const std::string& path, const std::vector<std::string>& comments,
                           const std::string& seconds = "0.5") {
  std::vector<std::string> args = {"-n", "-r", "44100", "-c", "1"};
  for (size_t i = 0; i < comments.size(); ++i) {
    args.push_back(i == 0 ? "--comment" : "--add-comment");
    args.push_back(comments[i]);
  }
  if (comments.empty()) args.insert(args.end(), {"--comment", ""});
  args.insert(args.end(), {path, "synth", seconds, "sine", "440"});
  return RunSox(args) ? path : std::string();
}

}  // namespace dw::test
