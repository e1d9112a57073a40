// dwlibsample: writes a media library the browser's library categories can
// show, from the audio files of a music folder, for a user without the
// player's own library (and for the tests).
//
//   dwlibsample --library OUT MUSIC
//       reads the tags of every audio file under MUSIC (with the program's
//       own tag readers) and writes OUT/plugins/ml/main.dat and main.idx;
//       set `winamppath` to OUT to browse them.
//
// Exit status: 0 written, 1 a file could not be written, 2 usage.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "media/LibraryWriting.h"
#include "platform/system/AtomicFile.h"
#include "playback/MediaTagFields.h"
#include "shell/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAudioExtensions[] = {".mp3", ".ogg", ".wma", ".flac", ".wav", ".m4a", ".aac", ".opus"};
// A music folder is walked this deep at most (links are not followed).
constexpr int kDeepestMusicFolder = 32;

int LibSampleUsage(const std::string& why) {
  std::cerr << "dwlibsample: " << why << "\nusage: dwlibsample --library OUT MUSIC\n";
  return 2;
}

bool IsAudioFile(const fs::path& file) {
  const std::string ext = dw::text::ToLower(file.extension().string());
  return std::find(std::begin(kAudioExtensions), std::end(kAudioExtensions), ext) != std::end(kAudioExtensions);
}

std::vector<std::string> AudioFilesUnder(const fs::path& music) {
  std::vector<std::string> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(music, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it.depth() >= kDeepestMusicFolder) it.disable_recursion_pending();
    std::error_code typeError;
    if (it->is_regular_file(typeError) && IsAudioFile(it->path())) files.push_back(fs::absolute(it->path()).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

dw::LibrarySampleRecord RecordOf(const std::string& file) {
  const dw::MediaTagFields tags = dw::ReadMediaTagFields(file, 1);
  dw::LibrarySampleRecord r;
  r.filename = file;
  r.title = tags.title.empty() ? fs::path(file).stem().string() : tags.title;
  r.artist = tags.artist;
  r.album = tags.album;
  r.genre = tags.genre;
  if (!tags.track.empty() && std::all_of(tags.track.begin(), tags.track.end(), ::isdigit) && tags.track.size() < 6)
    r.trackno = static_cast<uint32_t>(std::stoul(tags.track));
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() != 3 || args[0] != "--library") return LibSampleUsage("expected --library OUT MUSIC");
  const fs::path out = fs::path(args[1]) / "plugins" / "ml";
  std::error_code ec;
  if (!fs::is_directory(args[2], ec)) return LibSampleUsage("no music folder " + args[2]);
  std::vector<dw::LibrarySampleRecord> records;
  for (const std::string& file : AudioFilesUnder(args[2])) records.push_back(RecordOf(file));
  const dw::LibrarySampleFiles files = dw::WriteLibrarySample(records);
  fs::create_directories(out, ec);
  std::string error;
  if (!dw::platform::WriteFileAtomic((out / "main.dat").string(), files.dat, &error) ||
      !dw::platform::WriteFileAtomic((out / "main.idx").string(), files.idx, &error)) {
    std::cerr << "dwlibsample: " << error << "\n";
    return 1;
  }
  std::cout << "dwlibsample: " << records.size() << " records in " << out.string() << "\n";
  return 0;
}
