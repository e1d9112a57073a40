#pragma once
// Short video clips for movie tests, made at test time by ffmpeg from its
// own generated sources (started with an argument vector, no shell; its
// output goes to /dev/null). Each maker answers the clip's path, or "" when
// ffmpeg is missing or fails.
#include <filesystem>
#include <string>
#include <vector>

#include "support/QuietRun.h"

namespace dw::test {

inline bool RunFfmpeg(std::vector<std::string> args) {
  args.insert(args.begin(), {"-nostdin", "-y", "-loglevel", "error"});
  return RunQuietly("ffmpeg", args);
}

// H.264 in MP4 from a lavfi picture source, with a 440 Hz track when
// withSound; the index lies at the end of the file (no faststart).
inline std::string LavfiClip(const std::string& path, const std::string& picture, double seconds, bool withSound) {
  const std::string length = std::to_string(seconds);
  std::vector<std::string> args = {"-f", "lavfi", "-i", picture + ":d=" + length};
  if (withSound) args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:duration=" + length});
  args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
  if (withSound) args.insert(args.end(), {"-c:a", "aac", "-shortest"});
  args.push_back(path);
  return RunFfmpeg(args) ? path : std::string();
}

// Plain red, 160 × 120, 25 frames a second, 3 s, with a sine track.
inline std::string RedClip(const std::string& path) {
  return LavfiClip(path, "color=c=red:s=160x120:r=25", 3, true);
}
// The same without sound.
inline std::string SilentRedClip(const std::string& path, double seconds = 3) {
  return LavfiClip(path, "color=c=red:s=160x120:r=25", seconds, false);
}
// A moving test picture, 320 × 180 (16:9), 25 frames a second, 65 s.
inline std::string WideTestClip(const std::string& path) {
  return LavfiClip(path, "testsrc2=s=320x180:r=25", 65, true);
}
// A moving test picture, 1280 × 720, 25 frames a second, 5 s.
inline std::string HdTestClip(const std::string& path) {
  return LavfiClip(path, "testsrc2=s=1280x720:r=25", 5, false);
}
// 320 × 240 stored pixels, each shown half as wide again: 480 × 240 on the
// screen, 25 frames a second, 1 s.
inline std::string WidePixelClip(const std::string& path) {
  return RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=1", "-vf", "setsar=3/2", "-c:v", "libx264",
                    "-preset", "ultrafast", "-pix_fmt", "yuv420p", path})
             ? path
             : std::string();
}
// Sound only: a 440 Hz tone, 4 s, AAC in MP4.
inline std::string SoundOnlyClip(const std::string& path) {
  return RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=4", "-c:a", "aac", path}) ? path : std::string();
}
// The first third of a clip: the index at its end is gone.
inline std::string TruncatedClip(const std::string& whole, const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(whole, ec);
  if (ec || !std::filesystem::copy_file(whole, path, std::filesystem::copy_options::overwrite_existing, ec))
    return {};
  std::filesystem::resize_file(path, size / 3, ec);
  return ec ? std::string() : path;
}

}  // namespace dw::test
