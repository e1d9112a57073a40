// Lines per second through WriteDebugLog: with debugmode off (the normal
// case: nothing but a switch test) and on (open, append, close per line).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"

namespace {

// A Legacy-mode program folder of its own, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = std::filesystem::temp_directory_path() / ("dwbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
    std::filesystem::path ini = path_ / "dw.ini";
    std::FILE* f = std::fopen(ini.c_str(), "w");
    if (f) std::fclose(f);
    dw::ResetApp();
    dw::InitFileManager(path_.string(), path_.string());
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    dw::ResetApp();
  }

 private:
  std::filesystem::path path_;
};

void Run(benchmark::State& state, bool debugmode) {
  ScratchFolder folder;
  dw::app().shell.debugmode = debugmode;
  const std::string text = "Radio: tuned to 101.5 MHz, signal 42";
  for (auto _ : state) dw::WriteDebugLog(text);
  state.SetItemsProcessed(state.iterations());
}

void BM_WriteDebugLog_Off(benchmark::State& state) { Run(state, false); }
void BM_WriteDebugLog_On(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_WriteDebugLog_Off);
BENCHMARK(BM_WriteDebugLog_On);
