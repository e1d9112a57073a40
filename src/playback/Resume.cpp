#include "playback/Resume.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/system/AtomicFile.h"
#include "platform/Runtime.h"
#include "playback/playlist/M3UFile.h"
#include "playback/ResumeHooks.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

// CheckResume is waiting for the player: a CheckResume that a handler starts
// meanwhile returns at once. One program, one loop thread: one flag.
bool resumeWaiting = false;

constexpr const char* kMissingLine = "OVER";  // what ReadFileLine gives past the end
constexpr auto kWaitLimit = std::chrono::seconds(2);
constexpr auto kWaitSlice = std::chrono::milliseconds(100);

std::string ResumeFile() { return CachePath("resume.ini"); }

const char* TruthText(bool on) { return on ? "True" : "False"; }

// A line's leading number, blanks ignored; 0 when it is no number, and 0
// with a log line when it does not fit 32 bits.
int32_t ResumeNumber(const std::string& line, int n) {
  const auto value = num::ToInt32(num::LeadingNumber(line));
  if (!value) WriteDebugLog("ERROR: CheckResume: line " + std::to_string(n) + " of resume.ini is out of range");
  return value.value_or(0);
}

// An existing ordinary file; a folder of that name is none.
std::optional<std::string> ExistingResumeFile() {
  auto found = paths::Resolve(ResumeFile());
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

void DeleteResumeFile() {
  if (auto file = ExistingResumeFile()) {
    std::error_code ec;
    if (!std::filesystem::remove(*file, ec) && ec)
      WriteDebugLog("ERROR: CheckResume: cannot delete " + *file + ": " + ec.message());
  }
}

// Lines 1 and 2 from the player.
void PositionLines(PlayerAdapter& player, bool fromAdapter, std::string& line1, std::string& line2) {
  std::string status;
  Step("SaveResume", [&] { status = player.Status(); });
  const bool paused = status == "PAUSED";
  if (fromAdapter) {
    Step("SaveResume", [&] {
      int32_t index = -1;
      int32_t position = 0;
      player.GetResumeData(index, position);
      if (position >= 0 && paused) position = -position;
      line1 = std::to_string(index);
      line2 = std::to_string(position);
    });
    return;
  }
  if (status != "STOPPED" && !status.empty()) Step("SaveResume", [&] { line1 = std::to_string(player.GetPlaylistPos()); });
  int32_t position = 0;
  Step("SaveResume", [&] { position = player.GetTrackPosition(); });
  if (paused && position != std::numeric_limits<int32_t>::min()) position = -position;
  line2 = std::to_string(position);
}

// The source flags: something other than the player's music is on.
bool AnotherSourceIsActive() {
  const RadioState& radio = app().radio;
  return app().touchlist.VideoIsActive || radio.RadioIsActive || radio.XMIsActive || radio.SRIsActive;
}

void ResumeRadio(int16_t wasRadio) {
  ResumeHooks& hooks = resumeHooks();
  switch (wasRadio) {
    case 1:
      WriteDebugLog("CheckResume: StartRadio");
      Step("CheckResume", [&] { hooks.StartRadio(false); });
      break;
    case 2:
      WriteDebugLog("CheckResume: XMActive");
      Step("CheckResume", [&] { hooks.XMActive(); });
      break;
    case 3:
      WriteDebugLog("CheckResume: SRActive");
      Step("CheckResume", [&] { hooks.SRActive(); });
      break;
    default:
      break;
  }
}

// Lets the loop run while the player has not reached a position, at most
// two seconds on the steady clock.
void WaitForPosition(PlayerAdapter& player) {
  if (!app().runtime) return;
  platform::EventLoop& loop = app().runtime->Loop();
  const auto start = loop.Now();
  auto position = [&] {
    int32_t at = 0;
    Step("CheckResume", [&] { at = player.GetTrackPosition(); });
    return at;
  };
  while (position() <= 0 && loop.Now() - start < kWaitLimit) {
    loop.DoEvents();
    loop.Sleep(kWaitSlice);
  }
}

void SleepAndPump() {
  if (!app().runtime) return;
  platform::EventLoop& loop = app().runtime->Loop();
  loop.Sleep(kWaitSlice);
  loop.DoEvents();
}

// Plays the remembered entry from the remembered place. The volume is held
// at 0 until the seek, then restored, unless a fade-in is pending: the fade
// raises it.
void ResumeMusic(PlayerAdapter& player) {
  const std::string file = ResumeFile();
  const int32_t index = ResumeNumber(ReadFileLine(file, 1), 1);
  if (index <= -1) return;
  Step("CheckResume", [&] { player.SetPlaylistPos(index); });
  const std::string line2 = ReadFileLine(file, 2);
  if (line2 == kMissingLine) return;
  int64_t position = ResumeNumber(line2, 2);
  const int32_t fadeTarget = app().player.FadeTargetVolume;
  int32_t volume = fadeTarget;
  if (volume <= 0) Step("CheckResume", [&] { volume = player.GetVolume(); });
  Step("CheckResume", [&] { player.SetVolume(0); });
  Step("CheckResume", [&] { player.Play(); });
  if (position < 0) {
    Step("CheckResume", [&] { player.Pause(); });
    position = -position;
  }
  const auto seekTo = static_cast<int32_t>(std::min<int64_t>(position, std::numeric_limits<int32_t>::max()));
  Step("CheckResume", [&] {
    if (player.GetVolume() > 0) player.SetVolume(0);
  });
  WaitForPosition(player);
  Step("CheckResume", [&] { player.SetTrackPosition(seekTo); });
  SleepAndPump();
  // A missing "fadeinvolume" is no request for a fade.
  const std::string fadeIn = text::ToLower(app().shell.Variables.Get("fadeinvolume").value_or(""));
  if (app().player.FadeTargetVolume == 0 || fadeIn == "false")
    Step("CheckResume", [&] { player.SetVolume(volume); });
}

}  // namespace

void SaveResume(bool keepPosition, bool fromAdapter) {
  const std::string file = ResumeFile();
  // Nothing known to play: nothing to resume.
  std::string line1 = "-1";
  std::string line2 = "0";
  if (keepPosition) {
    if (const std::string old = ReadFileLine(file, 1); old != kMissingLine) line1 = old;
    if (const std::string old = ReadFileLine(file, 2); old != kMissingLine) line2 = old;
  } else if (const std::shared_ptr<PlayerAdapter> player = app().player.Player) {
    PositionLines(*player, fromAdapter, line1, line2);
  }
  const ShellState& s = app().shell;
  const StartupState& st = app().startup;
  std::string out;
  for (const std::string& line :
       {line1, line2, std::string(TruthText(s.audiorepeat)), std::string(TruthText(s.audioshuffle)), s.skinpath,
        std::to_string(st.BaseVol), std::string(TruthText(s.videoshuffle)), std::string(TruthText(st.ScanOn)),
        std::string(TruthText(st.RDSAF)), std::string(TruthText(st.RDSTA)), std::to_string(st.WasRadio)})
    out += OneLine(line) + "\r\n";
  std::string error;
  if (!platform::WriteFileAtomic(file, out, &error))
    WriteDebugLog("ERROR: SaveResume: cannot write " + file + ": " + error);
}

void CheckResume() {
  if (resumeWaiting) return;
  const PlayerState& p = app().player;
  const ShellState& s = app().shell;
  const int16_t wasRadio = app().startup.WasRadio;
  WriteDebugLog("CheckResume: ResumeMusic=" + std::to_string(s.resumemusic) + " WasRadio=" + std::to_string(wasRadio));
  const std::shared_ptr<PlayerAdapter> player = p.Player;
  if (!player) return;
  // A player that cannot say counts as busy: it is left alone.
  std::string status;
  Step("CheckResume", [&] { status = player->Status(); });
  if (status != "STOPPED" || AnotherSourceIsActive()) return;
  if (s.resumemusic > 1 && wasRadio > 0) {
    ResumeRadio(wasRadio);
    return;
  }
  int32_t length = 0;
  Step("CheckResume", [&] { length = player->GetPlaylistLength(); });
  if (length == 0 || !ExistingResumeFile() || s.resumemusic < 1) return;
  resumeWaiting = true;
  Step("CheckResume", [&] { ResumeMusic(*player); });
  resumeWaiting = false;
  DeleteResumeFile();
}

void InstallResume() { app().startup.Hooks.CheckResume = [] { CheckResume(); }; }

}  // namespace dw
