#pragma once
// What every fuzz target shares: one App on a headless platform for the whole
// run, the parts its reader changes made fresh after each input (see
// FuzzApp), a scratch folder that stands for the program and config folders,
// the debug log on (its formatting is code the input reaches too), and the
// input cut into the files a reader takes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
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

// The App's parts an input may change. Each target names the parts its
// reader changes, and only those are made fresh after an input: making every
// part fresh costs more than most readers themselves, and the fuzzer weighs
// every instrumented line of it again with every input. A part left out is
// checked instead (see FuzzApp::CheckUntouched).
enum AppPart : uint64_t {
  kNoParts = 0,
  kShellPart = 1u << 0,
  kFilesPart = 1u << 1,
  kDrawPart = 1u << 2,
  kTouchListPart = 1u << 3,
  kScreenPart = 1u << 4,
  kSkinPart = 1u << 5,
  kCommandPart = 1u << 6,
  kPlayerPart = 1u << 7,
  kMixerPart = 1u << 8,
  kRadioPart = 1u << 9,
  kPhonePart = 1u << 10,
  kNavigationPart = 1u << 11,
  kWeatherPart = 1u << 12,
  kLibraryPart = 1u << 13,
  kSdkPart = 1u << 14,
  kBrowserPart = 1u << 15,
  kValuesPart = 1u << 16,
  kStartupPart = 1u << 17,
  kComPart = 1u << 18,
  kShutdownPart = 1u << 19,
  kSleepPart = 1u << 20,
  kSystemPart = 1u << 21,      // systemState()
  kIndicatorsPart = 1u << 22,  // indicatorValues()
  kAllParts = (1u << 23) - 1,
};

// One App serves the whole run, the parts an input changed made fresh after
// it: a new App for every input would cost most of the run (its thousands of
// allocations, and the code its making reaches, which the fuzzer would weigh
// again with every input). Two tables no input changes, the command words'
// handlers and the label families, are made once; the rest of the command
// state and of the live values is set back member by member to a pristine
// copy's. The debug log is closed after every input (its file goes with the
// scratch folder) and the input's forms are unloaded. What a target makes
// once for the run (Begin's makeOnce: a window no input changes) stays, and
// the target sets back what its reader changed there, checked byte for
// byte (Keep).
class FuzzApp {
 public:
  // `touched`: the AppPart bits of the parts the target's reader changes.
  explicit FuzzApp(uint64_t touched = kAllParts) : touched_(touched) {}

  // Starts one input: the state fresh, an empty scratch folder.
  // `makeOnce` runs on the first input only, once the App and its platform
  // stand, for what no input changes but costs much to make: a window and
  // its picture, say. Its forms stay loaded for the run; whatever of it the
  // reader changes the target sets back after each input, and Keep checks
  // that it did.
  void Begin(const std::function<void()>& makeOnce = {}) {
    EmptyScratch();
    // The parts are fresh already: made so by the first input's ResetApp,
    // and after that by the end of the input before.
    const bool first = !platform_;
    if (first) {
      ResetApp();
      platform_ = std::make_unique<test::HeadlessPlatform>(kDisplayWidth, kDisplayHeight);
      platform_->Desktop().SetLargestWindowSide(kLargestWindowSide);
      app().runtime = &platform_->Runtime();
      StartFontconfig();
      if (makeOnce) MakeOnce(makeOnce);
    }
    Write("dw.ini", "");
    if (first || (touched_ & kFilesPart)) InitFileManager(dir.Path(), dir.Path());
    if (first || (touched_ & kShellPart)) app().shell.debugmode = true;
    SnapshotUntouched();
  }
  // Ends it: whatever the input left in the parts is freed before the next
  // one, so that an input that keeps memory is a leak the run reports.
  void End() {
    CheckKeptForms();
    UnloadForms();
    CheckUntouched();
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
  // Holds `object`, made once for the run, to the bytes it has now: after
  // each input (and the target's setting back) it must have them again, or
  // the run stops naming it, as for a part (see CheckUntouched).
  template <typename T>
  void Keep(const char* name, const T& object) {
    kept_.push_back(Place(kNoParts, name, object));
    const auto* bytes = reinterpret_cast<const char*>(&object);
    keptBytes_.insert(keptBytes_.end(), bytes, bytes + sizeof(T));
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
  // Its windows are at most this large on a side, as a display's window
  // system may make them: a size past it is cut as past the real display's
  // bound (16,384), the same branch of the reader, but its picture takes
  // 4 MB, not up to 1 GiB made and filled for one input.
  static constexpr int kLargestWindowSide = 1024;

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
  // A kept form that an input unloaded would be freed as the input ends,
  // under the byte check, and made anew by the next input: the run stops.
  void CheckKeptForms() const {
    for (platform::FormHandle form : keptForms_) {
      if (platform_->Desktop().Get(form)) continue;
      std::fprintf(stderr, "fuzz target's input unloaded a form made once for the run\n");
      std::abort();
    }
  }
  // Runs the target's one-time making; the forms it loaded are kept.
  void MakeOnce(const std::function<void()>& makeOnce) {
    makeOnce();
    for (const auto& form : platform_->Desktop().ZOrder()) keptForms_.push_back(form->Handle());
  }
  // The forms the input made are unloaded as the screens' own closing would,
  // and freed: an unloaded form is freed once the loop has unwound, which
  // in a fuzz run it never does by itself.
  void UnloadForms() {
    platform::Desktop& desktop = platform_->Desktop();
    std::vector<platform::FormHandle> loaded;
    for (const auto& form : desktop.ZOrder())
      if (std::find(keptForms_.begin(), keptForms_.end(), form->Handle()) == keptForms_.end())
        loaded.push_back(form->Handle());
    platform::EventLoop::Scope unwind(platform_->Loop());
    for (platform::FormHandle form : loaded) desktop.Unload(form);
  }
  // Makes the parts the target names fresh; the debug log is closed and the
  // screens' indicator gates dropped after every input.
  void FreshParts() {
    App& a = app();
    Fresh(a.log);
    ResetIndicatorGates();
    const auto fresh = [this](uint64_t part) { return (touched_ & part) != 0; };
    // The settings are copied from a pristine set: making them applies every
    // default, code the fuzzer would weigh again with every input.
    static const ShellState pristineShell;
    if (fresh(kShellPart)) a.shell = pristineShell;
    if (fresh(kFilesPart)) Fresh(a.files);
    if (fresh(kDrawPart)) Fresh(a.draw);
    if (fresh(kTouchListPart)) Fresh(a.touchlist);
    if (fresh(kScreenPart)) Fresh(a.screen);
    if (fresh(kSkinPart)) Fresh(a.skin);
    if (fresh(kCommandPart)) FreshCommandState(a.command);
    if (fresh(kPlayerPart)) Fresh(a.player);
    if (fresh(kMixerPart)) Fresh(a.mixer);
    if (fresh(kRadioPart)) Fresh(a.radio);
    if (fresh(kPhonePart)) Fresh(a.phone);
    if (fresh(kNavigationPart)) Fresh(a.navigation);
    if (fresh(kWeatherPart)) Fresh(a.weather);
    if (fresh(kLibraryPart)) Fresh(a.library);
    if (fresh(kSdkPart)) Fresh(a.sdk);
    if (fresh(kBrowserPart)) Fresh(a.browser);
    if (fresh(kValuesPart)) FreshLiveValues(a.values);
    if (fresh(kStartupPart)) Fresh(a.startup);
    if (fresh(kComPart)) Fresh(a.com);
    if (fresh(kShutdownPart)) Fresh(a.shutdown);
    if (fresh(kSleepPart)) Fresh(a.sleep);
    if (fresh(kSystemPart)) ResetSystemState();
    if (fresh(kIndicatorsPart)) ResetIndicatorValues();
  }

  // Where each part lies, to check those a target leaves out.
  struct PartPlace {
    uint64_t part;
    const char* name;
    const void* at;
    size_t size;
  };
  template <typename T>
  static PartPlace Place(uint64_t part, const char* name, const T& object) {
    return {part, name, &object, sizeof(T)};
  }
  static std::vector<PartPlace> PartPlaces() {
    App& a = app();
    return {Place(kShellPart, "shell", a.shell),           Place(kFilesPart, "files", a.files),
            Place(kDrawPart, "draw", a.draw),              Place(kTouchListPart, "touchlist", a.touchlist),
            Place(kScreenPart, "screen", a.screen),        Place(kSkinPart, "skin", a.skin),
            Place(kCommandPart, "command", a.command),     Place(kPlayerPart, "player", a.player),
            Place(kMixerPart, "mixer", a.mixer),           Place(kRadioPart, "radio", a.radio),
            Place(kPhonePart, "phone", a.phone),           Place(kNavigationPart, "navigation", a.navigation),
            Place(kWeatherPart, "weather", a.weather),     Place(kLibraryPart, "library", a.library),
            Place(kSdkPart, "sdk", a.sdk),                 Place(kBrowserPart, "browser", a.browser),
            Place(kValuesPart, "values", a.values),        Place(kStartupPart, "startup", a.startup),
            Place(kComPart, "com", a.com),                 Place(kShutdownPart, "shutdown", a.shutdown),
            Place(kSleepPart, "sleep", a.sleep),           Place(kSystemPart, "system", systemState()),
            Place(kIndicatorsPart, "indicators", indicatorValues())};
  }
  // The parts a target leaves out are kept as they were before the input,
  // byte for byte, and compared when it ends. That sees any change of a
  // number, a flag, a short text or a container's size or block; what it
  // cannot see is a change made inside a block a part points to.
  void SnapshotUntouched() {
    untouched_.clear();
    snapshot_.clear();
    for (const PartPlace& place : PartPlaces()) {
      if (touched_ & place.part) continue;
      untouched_.push_back(place);
      const auto* bytes = static_cast<const char*>(place.at);
      snapshot_.insert(snapshot_.end(), bytes, bytes + place.size);
    }
  }
  // A change found there is a fault of the target (the next input would
  // start from it): the run stops, naming the part to add, or the kept
  // object it did not set back.
  void CheckUntouched() const {
    CompareBytes(untouched_, snapshot_, "fuzz target changed the App's %s part (byte %zu of %zu) but does not name it\n");
    CompareBytes(kept_, keptBytes_, "fuzz target did not set back its kept %s (byte %zu of %zu)\n");
  }
  static void CompareBytes(const std::vector<PartPlace>& places, const std::vector<char>& saved, const char* fault) {
    size_t offset = 0;
    for (const PartPlace& place : places) {
      const auto* now = static_cast<const char*>(place.at);
      const auto* before = saved.data() + offset;
      if (std::memcmp(before, now, place.size) != 0) {
        size_t at = 0;
        while (before[at] == now[at]) ++at;
        std::fprintf(stderr, fault, place.name, at, place.size);
        std::abort();
      }
      offset += place.size;
    }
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

  uint64_t touched_;
  std::vector<PartPlace> untouched_;
  std::vector<char> snapshot_;
  // What the target made once for the run (Keep, MakeOnce).
  std::vector<PartPlace> kept_;
  std::vector<char> keptBytes_;
  std::vector<platform::FormHandle> keptForms_;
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
