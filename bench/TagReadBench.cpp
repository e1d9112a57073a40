// Title, artist, album and track of a folder of tagged files, read by our
// tag readers and by TagLib (audio properties off) on the same files in the
// same run. The counter "ours_per_taglib" is our time over TagLib's; the
// goal is 1.0 or less for each format.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/vorbisfile.h>

#include "media/Id3v2Tag.h"
#include "media/OggHeadReader.h"

// POSIX leaves this declaration to the program; it hands our environment on to sox.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kMp3Files = 2000;
constexpr int kOggFiles = 500;

// Runs sox with the given arguments and waits for it; true only when it started and exited
// normally with status 0. The arguments come by value because argv needs writable pointers, which
// point into these strings until the call returns.
bool Sox(std::vector<std::string> args) {
  std::vector<char*> argv;
  std::string program = "sox";
  argv.push_back(program.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, "sox", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The order matters: without a started child, pid would still be 0, and waitpid would then wait
  // for any child in our process group.
  return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Song {
  std::string title, artist, album;
  unsigned track;
};

// The values follow from i alone. Song 4 is by "Band 4" on "Album 4", track 5; song 3 divides by 3
// and so gets the non-ASCII artist. Tracks run from 1 to 15, so 0 can only mean a missing number.
Song SongNumber(int i) {
  // Some texts outside ASCII, as real libraries have.
  return {"Caf\xC3\xA9 Song " + std::to_string(i), i % 3 ? "Band " + std::to_string(i % 50) : "\xC3\x84rtist",
          "Album " + std::to_string(i % 20), static_cast<unsigned>(i % 15 + 1)};
}

// The encoding must be named: TagLib takes a plain std::string as Latin-1 and would store the two
// bytes of an accented letter as two characters.
void SetTag(TagLib::Tag* tag, const Song& s) {
  tag->setTitle(TagLib::String(s.title, TagLib::String::UTF8));
  tag->setArtist(TagLib::String(s.artist, TagLib::String::UTF8));
  tag->setAlbum(TagLib::String(s.album, TagLib::String::UTF8));
  tag->setTrack(s.track);
}

// The generated folder: audio made by sox once, copied, each copy tagged.
class Library {
 public:
  // When sox fails for either format, both lists stay empty, which Compare reports as an error.
  // The process id in the folder name keeps runs at the same time apart.
  Library() {
    folder_ = fs::temp_directory_path() / ("dwtagbench-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    const std::string mp3 = (folder_ / "base.mp3").string();
    const std::string ogg = (folder_ / "base.ogg").string();
    // The empty comment stops sox from writing its default one into the base files.
    if (!Sox({"-n", "-r", "44100", "-c", "1", "--comment", "", mp3, "synth", "2", "sine", "440"}) ||
        !Sox({"-n", "-r", "44100", "-c", "1", "--comment", "", ogg, "synth", "2", "sine", "440"}))
      return;
    for (int i = 0; i < kMp3Files; ++i) {
      const fs::path p = folder_ / ("song" + std::to_string(i) + ".mp3");
      fs::copy_file(mp3, p);
      TagLib::MPEG::File f(p.c_str(), false);
      // Passing true creates the ID3v2 tag if the file has none, so SetTag gets a tag to fill.
      SetTag(f.ID3v2Tag(true), SongNumber(i));
      // Writes version 2.3 and strips other kinds of tag, so both readers have only this tag to
      // find.
      f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3);
      mp3s_.push_back(p.string());
    }
    for (int i = 0; i < kOggFiles; ++i) {
      const fs::path p = folder_ / ("song" + std::to_string(i) + ".ogg");
      fs::copy_file(ogg, p);
      TagLib::Ogg::Vorbis::File f(p.c_str(), false);
      SetTag(f.tag(), SongNumber(i));
      f.save();
      oggs_.push_back(p.string());
    }
  }
  ~Library() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const std::vector<std::string>& Mp3s() const { return mp3s_; }
  const std::vector<std::string>& Oggs() const { return oggs_; }

 private:
  fs::path folder_;
  std::vector<std::string> mp3s_, oggs_;
};

// Built on the first call and shared by both benchmarks. The call is an argument to Compare, so
// the building is over before any timing starts.
const Library& TheLibrary() {
  static Library library;
  return library;
}

// The file must be set before the getters are asked. atoi stops at the first non-digit, so "5/12"
// gives 5, and an empty text gives 0, as TagLib does for a missing track.
Song OursMp3(dw::Id3v2Tag& reader, const std::string& path) {
  reader.SetMP3File(path);
  return {reader.Title(), reader.Artist(), reader.Album(), static_cast<unsigned>(std::atoi(reader.Track().c_str()))};
}

Song OursOgg(dw::OggHeadReader& reader, const std::string& path) {
  reader.Get_OGG_Header(path);
  return {reader.Title, reader.Artist, reader.Album, static_cast<unsigned>(std::atoi(reader.Track.c_str()))};
}

Song TheirsAny(const std::string& path) {
  TagLib::FileRef f(path.c_str(), false);
  const TagLib::Tag* tag = f.tag();
  if (!tag) return {};
  // true asks for UTF-8, the encoding the songs were written from; the default would be Latin-1.
  return {tag->title().to8Bit(true), tag->artist().to8Bit(true), tag->album().to8Bit(true), tag->track()};
}

bool Same(const Song& a, const Song& b) {
  return a.title == b.title && a.artist == b.artist && a.album == b.album && a.track == b.track;
}

// Times both readers over the same files in every iteration.
template <class Reader, class ReadOurs>
void Compare(benchmark::State& state, const std::vector<std::string>& files, ReadOurs readOurs) {
  if (files.empty()) {
    state.SkipWithError("sox could not make the audio");
    return;
  }
  // One reader serves every file and iteration, so a value left over from the previous file would
  // show up as a mismatch.
  Reader reader;
  double ours = 0, theirs = 0;
  int mismatches = 0;
  for (auto _ : state) {
    // Starts afresh each time, so the counter tells the files that differed in the last iteration,
    // not a sum over all.
    mismatches = 0;
    const auto t0 = Clock::now();
    std::vector<Song> mine;
    mine.reserve(files.size());
    for (const auto& f : files) mine.push_back(readOurs(reader, f));
    const auto t1 = Clock::now();
    for (size_t i = 0; i < files.size(); ++i)
      if (!Same(mine[i], TheirsAny(files[i]))) ++mismatches;
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    theirs += std::chrono::duration<double>(t2 - t1).count();
    benchmark::DoNotOptimize(mine.data());
  }
  state.counters["files"] = static_cast<double>(files.size());
  // Seconds over all iterations become microseconds per file: 0.2 s for 5 iterations of 2,000
  // files is 20.
  state.counters["ours_us_per_file"] = ours * 1e6 / static_cast<double>(state.iterations() * files.size());
  state.counters["taglib_us_per_file"] = theirs * 1e6 / static_cast<double>(state.iterations() * files.size());
  state.counters["ours_per_taglib"] = ours / theirs;
  state.counters["mismatches"] = mismatches;
}

void BM_TagRead_Mp3Id3v23(benchmark::State& state) {
  Compare<dw::Id3v2Tag>(state, TheLibrary().Mp3s(), OursMp3);
}

void BM_TagRead_OggVorbis(benchmark::State& state) {
  Compare<dw::OggHeadReader>(state, TheLibrary().Oggs(), OursOgg);
}

}  // namespace

// The count is fixed because one iteration already reads the whole folder: five make 10,000 MP3
// reads for each reader.
BENCHMARK(BM_TagRead_Mp3Id3v23)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TagRead_OggVorbis)->Unit(benchmark::kMillisecond)->Iterations(5);
