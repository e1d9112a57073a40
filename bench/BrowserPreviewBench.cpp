// The text preview of a browser list tap: finding and reading a folder's
// text file. Since at most the first 64 KiB are read, a 10 MB file should
// cost what a 64 KiB one costs. "ratio_to_64k_file" is the 64 KiB file's
// time over the measured file's, both measured in the same run (1 = as fast
// as the 64 KiB file; a small file is faster still).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "screen/lists/BrowserPreview.h"
#include "shell/App.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A list folder with one sub-folder "b" holding notes.txt of the given size.
class PreviewFolder {
 public:
  explicit PreviewFolder(size_t bytes) {
    path_ = fs::temp_directory_path() / ("dwbench-preview-" + std::to_string(::getpid()) + "-" + std::to_string(bytes));
    fs::create_directories(path_ / "b");
    const std::string text(bytes, 'x');
    if (std::FILE* f = std::fopen((path_ / "b" / "notes.txt").c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
  ~PreviewFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Folder() const { return path_.string() + "/"; }

 private:
  fs::path path_;
};

// One preview as a tap makes it: find the file, read it.
size_t Preview(const std::string& folder) {
  const std::string found = dw::FindPreviewText(folder, "b", "*.txt");
  auto text = dw::ReadPreviewText(found);
  return text ? text->size() : 0;
}

double NsPerPreview(const std::string& folder, int64_t n) {
  const auto start = Clock::now();
  size_t total = 0;
  for (int64_t i = 0; i < n; ++i) total += Preview(folder);
  benchmark::DoNotOptimize(total);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(n);
}

void BM_PreviewText(benchmark::State& state) {
  dw::ResetApp();
  const PreviewFolder baselineFolder(dw::kPreviewBytes);
  const PreviewFolder measured(static_cast<size_t>(state.range(0)));
  size_t shown = 0;
  const auto start = Clock::now();
  for (auto _ : state) shown = Preview(measured.Folder());
  const double ns =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  if (shown == 0) state.SkipWithError("nothing was read");
  const double baseline = NsPerPreview(baselineFolder.Folder(), state.iterations());
  state.counters["bytes_shown"] = static_cast<double>(shown);
  state.counters["ratio_to_64k_file"] = ns > 0 ? baseline / ns : 0;
}

}  // namespace

BENCHMARK(BM_PreviewText)->Arg(4 * 1024)->Arg(1024 * 1024)->Arg(10 * 1024 * 1024);
