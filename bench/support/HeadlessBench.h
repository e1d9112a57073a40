#pragma once
// What the benchmarks share: a scratch folder that is removed at exit, and a
// platform runtime on a fake clock with an in-memory display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/loop/FakeClock.h"
#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/pictures/PictureMemory.h"
#include "draw/GdiWrapper.h"
#include "platform/Runtime.h"
#include "shell/App.h"

namespace dw::bench {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Dir() const { return path_; }
  // The folder, ending in "/".
  std::string Path() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

inline std::unique_ptr<platform::Runtime> HeadlessRuntime(int width = 800, int height = 480) {
  return std::make_unique<platform::Runtime>(
      std::make_unique<platform::FakeClock>(), std::make_unique<platform::HeadlessDisplay>(width, height),
      std::make_unique<platform::FakeDisplayModes>(platform::DisplayMode{width, height, 32, 60}));
}

// A fresh App on a headless runtime, drawing PNG skins (the wrapper mode).
// The caller keeps the runtime alive while the App uses it.
inline std::unique_ptr<platform::Runtime> StartHeadlessApp() {
  platform::KeepFreedPictureMemory();  // as the program's start does
  ResetApp();
  auto runtime = HeadlessRuntime();
  app().runtime = runtime.get();
  app().shell.fastmode = -1;
  app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
  return runtime;
}

// Times fn once on the steady clock, in nanoseconds.
template <class Fn>
double NsOnce(Fn&& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  benchmark::ClobberMemory();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace dw::bench
