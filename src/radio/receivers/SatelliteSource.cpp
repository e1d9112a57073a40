// A satellite receiver as the active source: taking the sound over from the
// player (its line input, the receiver's mute, its mixer line) and giving
// it back, the tune that waits for the radio to come up, what a channel
// change does to the tuned channel's record, the screen's picture and the
// channel list, and where a channel's picture is found. Written once over
// the side table; the XM and SR names are at the end.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "playback/mixer/Mixer.h"
#include "playback/mixer/SpeedMute.h"
#include "playback/source/LineInHandOver.h"
#include "radio/Radio.h"
#include "radio/receivers/SatelliteRadio.h"
#include "radio/receivers/SatelliteSide.h"
#include "radio/satellite/ChannelListItems.h"
#include "radio/satellite/SatelliteChannels.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

// Screens that keep their own picture in "albumart" while a channel changes:
// the browsers and the launcher.
constexpr std::array<std::string_view, 5> kScreensKeepingTheirPicture = {
    "mappoint_map_browser.skin", "skin_browser.skin", "launch.skin", "video_browser.skin", "audio_browser.skin"};

std::string SourceStep(const SatelliteSide& side, std::string_view what) {
  return std::string(side.Code) + std::string(what);
}

// One question to the control; false when asking fails.
bool AskControl(SatelliteControl& control, bool (SatelliteControl::*question)()) {
  bool answer = false;
  Step("SatelliteControl", [&] { answer = (control.*question)(); });
  return answer;
}

void MuteSide(const SatelliteSide& side, bool mute) { side.Sirius ? SRMute(mute) : XMMute(mute); }
void TuneSide(const SatelliteSide& side, int32_t channel) { side.Sirius ? SRTune(channel) : XMTune(channel); }

// The receiver's mixer line ("xmline") made to sound or to be silent by its
// mute toggle, when it is not so already; nothing without such a line.
void SetSideLineSounding(const SatelliteSide& side, bool sounding) {
  const int16_t line = app().shell.*side.Line;
  if (line == 0) return;
  const std::optional<bool> muted = GetSourceMute(line);
  if (muted && *muted == sounding) ApplySpeedMute(line);
}

// The player gets the user's play list back from the line input.
void HandPlayerBack(const SatelliteSide& side) {
  Step(SourceStep(side, "InActive"), [] { HandPlayerBackFromLineIn(); });
  app().player.PlaylistStale = true;
}

void SatelliteActive(const SatelliteSide& side) {
  SatelliteControl* control = SideControl(side);
  if (!control) return;
  const std::string code(side.Code);
  const std::string head = code + "Active: ";
  SideLog(side, code + "Active:");
  RadioState& r = app().radio;
  const SettingsValues& s = app().shell;
  bool handedOver = false;
  if (s.*side.LineInPlugin && !(r.*side.IsActive)) {
    Step(SourceStep(side, "Active"), [&] { HandPlayerToLineIn(s.*side.LineInPar); });
    handedOver = true;
  }
  r.*side.IsActive = true;
  r.*side.TuneTo = 0;
  const bool open = AskControl(*control, &SatelliteControl::IsOpen);
  if (open && AskControl(*control, &SatelliteControl::IsPowered)) {
    // A radio that already reports a channel is left on it.
    if (r.*side.CurrentTunedChannel == 0) {
      const int32_t channel = r.*side.LastChannel;
      r.*side.CurrentTunedChannel = channel;
      SideLog(side, head + "Tune to..." + std::to_string(channel));
      TuneSide(side, channel);
    }
    MuteSide(side, false);
    Step(SourceStep(side, "Active"), [&] { SetSideLineSounding(side, true); });
    return;
  }
  // The power-up completes a hand-over that finds the radio not ready.
  if (open) {
    r.*side.TuneTo = r.*side.LastChannel;
    SideLog(side, head + "Not powered on (yet)...");
    return;
  }
  if (r.*side.PortOpening) {
    r.*side.TuneTo = r.*side.LastChannel;
    SideLog(side, head + "PORT not OPEN, waiting...");
    SideLog(side, head + code + "ON=True, " + code + "TuneTo=" + std::to_string(r.*side.TuneTo));
    return;
  }
  // No radio: the source ends at once. The player was handed to a line
  // input nothing plays into, and leaving the source (which needs it
  // active) would never hand it back: give the user's list back now.
  r.*side.IsActive = false;
  SideLog(side, head + code + "ON=False");
  if (handedOver) HandPlayerBack(side);
}

void SatelliteInActive(const SatelliteSide& side) {
  RadioState& r = app().radio;
  const std::string code(side.Code);
  const std::string off = code + "InActive: " + code + "ON=False";
  if (!SideControl(side)) {
    r.*side.IsActive = false;
    SideLog(side, off);
    return;
  }
  if (r.*side.IsActive) {
    SideLog(side, code + "InActive:");
    Step(SourceStep(side, "InActive"), [&] { MuteSide(side, true); });
    Step(SourceStep(side, "InActive"), [&] { SetSideLineSounding(side, false); });
    if (app().shell.*side.LineInPlugin) HandPlayerBack(side);
    app().startup.WasRadio = side.WasRadioCode;
  }
  r.*side.TuneTo = 0;
  r.*side.IsActive = false;
  SideLog(side, off);
}

std::string SatelliteArtPath(const SatelliteSide& side, int16_t channel) {
  // The name is the number alone: nothing from outside reaches the path.
  const std::string base = AppFilePath(std::string(side.ArtFolder) + std::to_string(channel));
  const auto found = [](const std::string& path) { return paths::Resolve(path); };
  if (app().shell.fastmode == -1) {
    if (auto png = found(base + "a.png")) return *png;
    if (auto png = found(base + ".png")) return *png;
  }
  return found(base + ".gif").value_or("");
}

// The current screen shows the channel's picture, unless it is one that
// keeps its own; with no current screen nothing is drawn.
void ShowChannelPicture(const SatelliteSide& side, int32_t channel) {
  SkinForm* screen = CurrentScreen();
  if (!screen) return;
  const auto& keeping = kScreensKeepingTheirPicture;
  if (std::find(keeping.begin(), keeping.end(), screen->Tag) != keeping.end()) return;
  std::string& art = app().values.AlbumArtPath;
  art = SatelliteArtPath(side, static_cast<int16_t>(channel));
  Step(SourceStep(side, "OnChannelActive"), [&] { screen->DrawInd("albumart", art); });
}

void SatelliteChannelActive(const SatelliteSide& side, int32_t channel) {
  RadioState& r = app().radio;
  std::vector<ChannelInfo>& table = r.*side.Channels;
  if (table.empty()) table.emplace_back();
  r.*side.PreviousChannel = table[0].Number;
  r.*side.CurrentTunedChannel = channel;
  // Record 0 keeps the old texts under the new number while the line-up
  // does not hold the channel yet.
  const int32_t at = side.Sirius ? SRFindChannel(channel) : XMFindChannel(channel);
  if (at > 0 && static_cast<size_t>(at) < table.size()) table[0] = table[static_cast<size_t>(at)];
  table[0].Number = static_cast<int16_t>(channel);
  ShowChannelPicture(side, channel);
  Step(SourceStep(side, "HighlightChannel"), [&] { side.Sirius ? SRHighlightChannel() : XMHighlightChannel(); });
}

}  // namespace

void XMActive() { SatelliteActive(XMSide()); }
void SRActive() { SatelliteActive(SRSide()); }
void XMInActive() { SatelliteInActive(XMSide()); }
void SRInActive() { SatelliteInActive(SRSide()); }
void XMOnChannelActive(int32_t channel) { SatelliteChannelActive(XMSide(), channel); }
void SROnChannelActive(int32_t channel) { SatelliteChannelActive(SRSide(), channel); }
std::string XMArtPath(int16_t channel) { return SatelliteArtPath(XMSide(), channel); }
std::string SRArtPath(int16_t channel) { return SatelliteArtPath(SRSide(), channel); }

}  // namespace dw
