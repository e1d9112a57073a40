// Writing the ID3v2 tag of a 10 MB MP3 with Update, against the least any
// safe rewrite costs: a plain copy of the file beside it, flushed and
// renamed over it, and the folder flushed after the rename, as Update
// flushes both (so that the new tag survives a power cut once Update
// returns). Both run on the same file in every iteration. Two cases: the
// tag grows (an untagged file gets one) and the tag fits its old room. The
// counter "update_per_copy" is Update's time over that copy's; the goal is
// 1.2 or less for both. "update_per_copy_without_folder_flush" compares with
// a copy that flushes the file only, which leaves the rename to the next
// commit of the file system and so does less than Update.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/Id3v2Tag.h"
#include "support/SoxFiles.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kFileBytes = 10 * 1000 * 1000;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Written and flushed, so that neither side of the comparison pays for
// putting this file on disk.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// A folder with the untagged audio: sox's MPEG frames repeated to 10 MB.
class Songs {
 public:
  Songs() {
    folder_ = fs::temp_directory_path() / ("dwtagwrite-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    const std::string one = (folder_ / "one.mp3").string();
    std::string frames;
    if (dw::test::RunSox({"-n", "-r", "44100", "-c", "2", "--comment", "", one, "synth", "5", "sine", "440"}))
      frames = ReadFile(one);
    if (frames.empty()) frames = "\xFF\xFB\x90\x64" + std::string(413, 'U');  // sox missing: frame-like bytes
    while (audio_.size() < kFileBytes) audio_ += frames;
    audio_.resize(kFileBytes);
  }
  ~Songs() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const std::string& Audio() const { return audio_; }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

 private:
  fs::path folder_;
  std::string audio_;
};

const Songs& TheSongs() {
  static Songs songs;
  return songs;
}

// The yardstick: the file copied beside itself in the kernel, flushed, and
// renamed over it; `durable` also flushes the folder, as Update does (the
// goal's yardstick).
bool PlainCopy(const std::string& path, bool durable) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const std::string temp = path + ".copy";
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = in >= 0 && out >= 0;
  off_t left = ok ? ::lseek(in, 0, SEEK_END) : 0;
  loff_t at = 0;
  while (ok && left > 0) {
    const ssize_t n = ::copy_file_range(in, &at, out, nullptr, static_cast<size_t>(left), 0);
    ok = n > 0;
    left -= n;
  }
  ok = ok && ::fsync(out) == 0;
  if (out >= 0) ::close(out);
  if (in >= 0) ::close(in);
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (ok && durable) {
    const int folder = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0) ::close(folder);
  }
  return ok;
}

void Compare(benchmark::State& state, bool grow) {
  const Songs& songs = TheSongs();
  const std::string path = songs.Path(grow ? "grow.mp3" : "fits.mp3");
  const std::string copyPath = songs.Path(grow ? "grow-copy.mp3" : "fits-copy.mp3");
  if (!grow) {
    // A tag with room to spare: each Update writes into it.
    WriteFile(path, songs.Audio());
    dw::Id3v2Tag first;
    first.SetMP3File(path);
    first.SetAlbum(std::string(2000, 'a'));
    first.Update();
  }
  WriteFile(copyPath, songs.Audio());
  double ours = 0, fileFlushedCopy = 0, copy = 0;
  int round = 0;
  for (auto _ : state) {
    if (grow) {
      state.PauseTiming();
      WriteFile(path, songs.Audio());  // untagged again
      state.ResumeTiming();
    }
    dw::Id3v2Tag tag;
    const auto t0 = Clock::now();
    tag.SetMP3File(path);
    tag.SetTitle("Title " + std::to_string(++round));
    tag.Update();
    const auto t1 = Clock::now();
    const bool copied = PlainCopy(copyPath, true);
    const auto t2 = Clock::now();
    const bool fileFlushed = PlainCopy(copyPath, false);
    const auto t3 = Clock::now();
    if (!tag.LastWriteError().empty() || !copied || !fileFlushed) {
      state.SkipWithError(("write failed: " + tag.LastWriteError()).c_str());
      return;
    }
    ours += std::chrono::duration<double>(t1 - t0).count();
    copy += std::chrono::duration<double>(t2 - t1).count();
    fileFlushedCopy += std::chrono::duration<double>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["update_per_copy"] = copy > 0 ? ours / copy : 0;
  state.counters["update_per_copy_without_folder_flush"] = fileFlushedCopy > 0 ? ours / fileFlushedCopy : 0;
  std::printf("%s: Update %.2f ms, copy flushed as Update flushes %.2f ms, ratio %.3f (goal <= 1.2); copy without "
              "the folder's flush %.2f ms, ratio %.3f\n",
              grow ? "grow" : "fits", 1000 * ours / n, 1000 * copy / n, copy > 0 ? ours / copy : 0,
              1000 * fileFlushedCopy / n, fileFlushedCopy > 0 ? ours / fileFlushedCopy : 0);
}

void BM_UpdateGrowingTheTag(benchmark::State& state) { Compare(state, true); }
void BM_UpdateInTheOldRoom(benchmark::State& state) { Compare(state, false); }

BENCHMARK(BM_UpdateGrowingTheTag)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_UpdateInTheOldRoom)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
