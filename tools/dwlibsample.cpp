// dwlibsample: writes a media library the browser's library categories can
// show, from the audio files of a music folder, for a user without the
// player's own library (and for the tests).
//
//   dwlibsample --library OUT MUSIC
//       reads the tags of every audio file under MUSIC (with the program's
//       own tag readers) and writes OUT/plugins/ml/main.dat and main.idx;
//       set `winamppath` to OUT to browse them.
//   dwlibsample --ipod OUT MUSIC
//       copies the audio files under MUSIC to OUT/iPod_Control/Music/F00/
//       under short names and writes OUT/iPod_Control/iTunes/iTunesDB as a
//       device holds it, with the playlists "All" and one per genre; set
//       `ipoddrive=I` and `drivemap=I=OUT` to browse it.
//   dwlibsample --help
//       prints the usage.
//
// Exit status: 0 written, 1 a file could not be written, 2 usage.
#include <algorithm>
#include <cstdio>
#include <map>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "media/ItunesWriting.h"
#include "media/LibraryWriting.h"
#include "platform/system/AtomicFile.h"
#include "playback/MediaTagFields.h"
#include "shell/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAudioExtensions[] = {".mp3", ".ogg", ".wma", ".flac", ".wav", ".m4a", ".aac", ".opus"};
// A music folder is walked this deep at most (links are not followed).
constexpr int kDeepestMusicFolder = 32;

constexpr const char* kLibSampleUsage = "usage: dwlibsample --library OUT MUSIC | --ipod OUT MUSIC\n"
                                        "       dwlibsample --help\n";

int LibSampleUsage(const std::string& why) {
  std::cerr << "dwlibsample: " << why << "\n" << kLibSampleUsage;
  return 2;
}

// Asked for, the usage is the answer: on standard output, and a good end.
int LibSampleHelp() {
  std::cout << kLibSampleUsage
            << "\n"
               "  --library OUT MUSIC  read the tags of every audio file under MUSIC and write\n"
               "                       OUT/plugins/ml/main.dat and main.idx (set winamppath to OUT)\n"
               "  --ipod OUT MUSIC     copy the audio files under MUSIC to OUT/iPod_Control/Music/F00/\n"
               "                       and write OUT/iPod_Control/iTunes/iTunesDB (set ipoddrive=I and\n"
               "                       drivemap=I=OUT)\n"
               "Exit status: 0 written, 1 a file could not be written, 2 usage.\n";
  return 0;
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

// The iPod sample: copies under short names and the database naming them,
// as a device keeps its music.
int WriteIpodSample(const fs::path& out, const std::vector<std::string>& files) {
  const fs::path music = out / "iPod_Control" / "Music" / "F00";
  const fs::path database = out / "iPod_Control" / "iTunes" / "iTunesDB";
  std::error_code ec;
  fs::create_directories(music, ec);
  fs::create_directories(database.parent_path(), ec);
  std::vector<dw::ItunesSampleTrack> tracks;
  std::map<std::string, std::vector<uint32_t>> byGenre;
  dw::ItunesSamplePlaylist all{"All", {}};
  for (const std::string& file : files) {
    const dw::LibrarySampleRecord r = RecordOf(file);
    const auto id = static_cast<uint32_t>(tracks.size() + 1);
    char shortName[16];
    std::snprintf(shortName, sizeof shortName, "T%03u", static_cast<unsigned>(id));
    const std::string name = shortName + dw::text::ToLower(fs::path(file).extension().string());
    fs::copy_file(file, music / name, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::cerr << "dwlibsample: cannot copy " << file << ": " << ec.message() << "\n";
      return 1;
    }
    tracks.push_back({id, {{1, r.title}, {2, ":iPod_Control:Music:F00:" + name}, {3, r.album}, {4, r.artist}, {5, r.genre}}});
    all.trackIds.push_back(id);
    if (!r.genre.empty()) byGenre[r.genre].push_back(id);
  }
  std::vector<dw::ItunesSamplePlaylist> playlists{all};
  for (auto& [genre, ids] : byGenre) playlists.push_back({genre, ids});
  std::string error;
  if (!dw::platform::WriteFileAtomic(database.string(), dw::WriteItunesSample(tracks, playlists), &error)) {
    std::cerr << "dwlibsample: " << error << "\n";
    return 1;
  }
  std::cout << "dwlibsample: " << tracks.size() << " tracks in " << database.string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return LibSampleHelp();
  if (args.size() != 3 || (args[0] != "--library" && args[0] != "--ipod"))
    return LibSampleUsage("expected --library OUT MUSIC or --ipod OUT MUSIC");
  std::error_code ec;
  if (!fs::is_directory(args[2], ec)) return LibSampleUsage("no music folder " + args[2]);
  if (args[0] == "--ipod") return WriteIpodSample(args[1], AudioFilesUnder(args[2]));
  const fs::path out = fs::path(args[1]) / "plugins" / "ml";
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
