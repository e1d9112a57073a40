#include "playback/source/ActiveSource.h"

#include <array>
#include <optional>
#include <string>

#include "command/words/ItemCommandArgs.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {

namespace {

constexpr int32_t kHDRadio = 1;
constexpr int32_t kRadio = 2;
constexpr int32_t kXM = 3;
constexpr int32_t kSirius = 4;
constexpr int32_t kAudio = 5;
constexpr int32_t kVideo = 6;
constexpr int32_t kDVD = 7;
constexpr int32_t kTV = 8;
// The radio mode of an HD Radio tuner.
constexpr int16_t kHDRadioMode = 8;

constexpr std::array<std::string_view, 9> kNames = {
    "", "HD Radio", "Radio", "XM Radio", "Sirius Radio", "Audio", "Video", "DVD", "TV"};

// The current screen's skin file name in lower case; "" when no screen is
// shown under CurScreen.
std::string CurrentScreenName() {
  const SkinForm* screen = CurrentScreen();
  return screen ? text::ToLower(screen->Tag) : std::string();
}

// Music counts as the source unless the player says it is stopped; a
// player that cannot be asked counts as not stopped.
bool PlayerStopped() {
  bool stopped = false;
  Step("UpdateActiveSource", [&] {
    auto& player = app().player.Player;
    if (player) stopped = player->Status() == "STOPPED";
  });
  return stopped;
}

// The id the screen shown stands for; none where the id stays as it was.
std::optional<int32_t> ScreenSource(const std::string& name) {
  if (name == "audio_player.skin" || name == "audio_browser.skin" || name == "rm_media.skin") return kAudio;
  if (name == "menu.skin") {
    // The main menu resumes music only when the music, not a radio, is the
    // source to resume.
    if (app().shell.resumemusic > 1 && app().startup.WasRadio == 0) return kAudio;
    return std::nullopt;
  }
  if (name == "video_player.skin" || name == "video_browser.skin") return kVideo;
  if (name == "external_dvd.skin" || name == "powerdvd_player.skin" || name == "windvd_player.skin") return kDVD;
  if (name == "tv.skin") return kTV;
  if (PlayerStopped()) return std::nullopt;
  return kAudio;
}

int32_t ChosenSource(int32_t current) {
  const RadioState& radio = app().radio;
  if (radio.RadioIsActive) return app().shell.radiomode == kHDRadioMode ? kHDRadio : kRadio;
  if (radio.XMIsActive) return kXM;
  if (radio.SRIsActive) return kSirius;
  return ScreenSource(CurrentScreenName()).value_or(current);
}

}  // namespace

std::string_view ActiveSourceNameOf(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= kNames.size()) return {};
  return kNames[static_cast<size_t>(id)];
}

void UpdateActiveSource() {
  PlayerState& p = app().player;
  const int32_t id = ChosenSource(p.activesourceid);
  p.ActiveSourceName = std::string(ActiveSourceNameOf(id));
  p.activesourceid = id;
  VariableStore& variables = app().shell.Variables;
  variables.Remove("activesourceid");
  variables.Set("activesourceid", std::to_string(id));
  if (id == p.LastSource) return;
  p.LastSource = id;
  app().command.CommandQueue.Add("\"ONSOURCECHANGE\"");
}

}  // namespace dw
