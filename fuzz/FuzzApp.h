#pragma once
// What every fuzz target shares: one App on a headless platform for the whole
// run, made fresh for each input (see FuzzApp), a scratch
// folder that stands for the program and config folders, the debug log on
// (its formatting is code the input reaches too), and the input cut into the
// files a reader takes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include "platform/system/FolderNames.h"
#include "screen/IndicatorGates.h"
#include "ScratchFolder.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/SystemState.h"
#include "support/HeadlessPlatform.h"
#include "support/TempDir.h"
#include "values/IndicatorValues.h"

namespace dw::fuzz {

// One App serves the whole run, its parts made fresh for each input: a new
// App for every input would cost most of the run (its thousands of
// allocations, and the code its making reaches, which the fuzzer would weigh
// again with every input). Most of that is two tables no input changes, the
// command words' handlers and the label families; they are made once, and
// the rest of the command state and of the live values is set back member by
// member to a pristine copy's.
class FuzzApp {
 public:
  // Starts one input: the state fresh, an empty scratch folder.
  void Begin() {
    EmptyScratch();
    // The parts are fresh already: made so by the first input's ResetApp,
    // and after that by the end of the input before.
    if (!platform_) {
      ResetApp();
      platform_ = std::make_unique<test::HeadlessPlatform>(kDisplayWidth, kDisplayHeight);
      StartFontconfig();
    }
    app().runtime = &platform_->Runtime();
    Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
  }
  // Ends it: whatever the input left in the parts is freed before the next
  // one, so that an input that keeps memory is a leak the run reports.
  void End() {
    UnloadForms();
    FreshParts();
  }

  // Writes a scratch file with the system's own calls: a stream's buffer
  // would be one more large allocation each file, and under the address
  // checker each of those costs fresh pages.
  std::string Write(std::string_view name, std::string_view bytes) {
    const std::string path = dir / name;
    if (name.find('/') != std::string_view::npos)
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return path;
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    return path;
  }
  // The loop's clock, which only the target moves.
  platform::FakeClock& Clock() { return platform_->Clock(); }

  test::TempDir dir{ScratchParent()};

 private:
  // A small display: forms that cover it (the video form, a screen before its
  // skin sizes it) are cleared pixel by pixel, and at 800 x 480 that
  // clearing took most of an input. No reader's logic depends on the size.
  static constexpr int kDisplayWidth = 160;
  static constexpr int kDisplayHeight = 96;

  // A part that cannot be assigned (it holds forms or ports, which are not
  // moved) is ended and made again where it is.
  template <typename Part>
  static void Fresh(Part& part) {
    if constexpr (std::is_move_assignable_v<Part>) {
      part = Part();
    } else {
      std::destroy_at(&part);
      std::construct_at(&part);
    }
  }
  // Sets the named members of `part` back to those of `pristine`.
  template <typename Part, typename... Member>
  static void FreshMembers(Part& part, const Part& pristine, Member Part::*... members) {
    ((part.*members = pristine.*members), ...);
  }
  // The command state but its words' table.
  static void FreshCommandState(CommandState& c) {
    static const CommandState pristine;
    using C = CommandState;
    FreshMembers(c, pristine, &C::CommandQueue, &C::EventNames, &C::ExecTable, &C::KeyTable, &C::Busy,
                 &C::PresetSearch, &C::SeekBusy, &C::ListMoveMode, &C::OSKTarget, &C::History, &C::ShiftState,
                 &C::DirectionToggle, &C::VideoWindow, &C::MainScreen, &C::LastScreen, &C::ForcedEffect,
                 &C::ForcedTransTime, &C::SnapshotShown, &C::ExtAppWnd, &C::PluginWindow, &C::LaunchedApps,
                 &C::Hooks, &C::Controls, &C::HandledByPlugin, &C::PluginManager, &C::PausedHeartbeats);
    c.Plugins.reset();
  }
  // The live values but the label families.
  static void FreshLiveValues(LiveValues& v) {
    static const LiveValues pristine;
    FreshMembers(v, pristine, &LiveValues::CurrentTrackTags, &LiveValues::AlbumArtPath, &LiveValues::Sliders,
                 &LiveValues::CoverArtPath, &LiveValues::PicturePath, &LiveValues::Refresh);
    FreshMembers(v.Labels, pristine.Labels, &LabelState::LabelIndex, &LabelState::LabelSearches,
                 &LabelState::GetSliderValue, &LabelState::PluginManagerInfo);
  }
  // The forms the input made are unloaded as the screens' own closing would,
  // and freed: an unloaded form is freed once the loop has unwound, which
  // in a fuzz run it never does by itself.
  void UnloadForms() {
    platform::Desktop& desktop = platform_->Desktop();
    std::vector<platform::FormHandle> loaded;
    for (const auto& form : desktop.ZOrder()) loaded.push_back(form->Handle());
    platform::EventLoop::Scope unwind(platform_->Loop());
    for (platform::FormHandle form : loaded) desktop.Unload(form);
  }
  static void FreshParts() {
    App& a = app();
    FreshCommandState(a.command);
    FreshLiveValues(a.values);
    // The settings are copied from a pristine set: making them applies every
    // default, code the fuzzer would weigh again with every input.
    static const ShellState pristineShell;
    a.shell = pristineShell;
    Fresh(a.files);
    Fresh(a.log);
    Fresh(a.draw);
    Fresh(a.touchlist);
    Fresh(a.screen);
    Fresh(a.skin);
    Fresh(a.player);
    Fresh(a.mixer);
    Fresh(a.radio);
    Fresh(a.phone);
    Fresh(a.navigation);
    Fresh(a.weather);
    Fresh(a.library);
    Fresh(a.sdk);
    Fresh(a.browser);
    Fresh(a.startup);
    Fresh(a.com);
    Fresh(a.shutdown);
    Fresh(a.sleep);
    ResetSystemState();
    ResetIndicatorValues();
    ResetIndicatorGates();
  }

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

  // Removes what the input before left in the scratch folder. Folders are
  // listed into a buffer on the stack: a directory stream's 32 KiB buffer
  // would be fresh pages every input under the address checker.
  void EmptyScratch() {
    const int fd = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) EmptyFolder(fd);
  }
  // Empties the folder open at `fd`, and closes it.
  static void EmptyFolder(int fd) {
    platform::ForEachFolderName(fd, [fd](const char* name) {
      if (::unlinkat(fd, name, 0) == 0) return true;
      const int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) return true;
      EmptyFolder(sub);
      ::unlinkat(fd, name, AT_REMOVEDIR);
      return true;
    });
    ::close(fd);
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
