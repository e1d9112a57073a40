#pragma once
// What every fuzz target shares: a fresh App on a headless platform for each
// input, a scratch folder that stands for the program and config folders,
// the debug log on (its formatting is code the input reaches too), and the
// input cut into the files a reader takes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>

#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/HeadlessPlatform.h"
#include "support/TempDir.h"

namespace dw::fuzz {

class FuzzApp {
 public:
  // Starts one input: a new App, an empty scratch folder. The platform is
  // made once: making it for every input would cost most of the run.
  void Begin() {
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      std::filesystem::remove_all(entry.path());
    ResetApp();
    if (!platform_) {
      platform_ = std::make_unique<test::HeadlessPlatform>();
      StartFontconfig();
    }
    app().runtime = &platform_->Runtime();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
  }
  // Ends it: whatever the input made is freed before the next one.
  void End() { ResetApp(); }

  std::string Write(std::string_view name, std::string_view bytes) { return dir.Write(name, bytes); }
  // The loop's clock, which only the target moves.
  platform::FakeClock& Clock() { return platform_->Clock(); }

  test::TempDir dir;

 private:
  // Fontconfig's one-time set-up loses a few hundred bytes of what it parsed
  // of its configuration, whatever the input, and the leak check that
  // follows an input would stop the run on them. It is started here, once,
  // with the checker looking away (the drawing code's own start then finds
  // it running). A suppression pattern cannot do this: the sanitizer's quick
  // stack walk ends in fontconfig's first frame, which names no function.
  static void StartFontconfig() {
    __lsan_disable();
    FcInit();
    __lsan_enable();
  }

  std::unique_ptr<test::HeadlessPlatform> platform_;
};

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each line that holds only "%%" (seeds keep a whole file
// per part); missing parts are empty.
inline std::vector<std::string_view> Parts(std::string_view text, size_t count) {
  std::vector<std::string_view> parts;
  constexpr std::string_view kCut = "\n%%\n";
  while (parts.size() + 1 < count) {
    const size_t at = text.find(kCut);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + kCut.size());
  }
  parts.push_back(text);
  parts.resize(count);
  return parts;
}

}  // namespace dw::fuzz
