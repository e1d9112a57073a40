/*
 * Shows a test card in a desktop window and keeps it in step with the player. A timer calls
 * Update, which first puts the window back in its place in the stacking order, then compares the
 * player's channel and the window's size with those last shown. Only a difference leads on to
 * Draw, which paints the bars and the name and notes the size it drew for. OpenSimulatedTvViewer
 * keeps one viewer in the application's player state and hands it out again on later calls.
 */
#include "playback/tv/SimulatedTvViewer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/loop/Timer.h"
#include "platform/pixels/PixelLoops.h"
#include "platform/Runtime.h"
#include "platform/system/AsciiCase.h"
#include "platform/text/Font.h"
#include "platform/text/FontCache.h"
#include "playback/player/PlayerCalls.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

// The bars of a test card, left to right: white, yellow, cyan, green,
// magenta, red, blue, black (0xAARRGGBB).
constexpr std::array<uint32_t, 8> kTvPatternBars = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                                    0xFFC000C0, 0xFFC00000, 0xFF0000C0, 0xFF101010};
constexpr uint32_t kTvPatternBand = 0xFF000000;
constexpr uint32_t kTvPatternText = 0xFFFFFFFF;
constexpr int kTvViewerWidth = 320;
constexpr int kTvViewerHeight = 240;

// The channel's name: the selected entry's file name without extension.
std::string PlayingChannelName() {
  std::string path;
  WithPlayer(
      [&](PlayerAdapter& p) {
        const int32_t at = p.GetPlaylistPos();
        // A negative position means no entry is selected; the path then stays empty, and so does
        // the name.
        if (at >= 0) path = p.list(at);
      },
      "TVViewer");
  return std::filesystem::path(path).stem().string();
}

}  // namespace

SimulatedTvViewer::SimulatedTvViewer(platform::Runtime& runtime) : runtime_(runtime) {
  platform::Form& form = runtime_.GetDesktop().CreateForm(kClassName, "TV (simulated)");
  form.SetBackColour(0);
  form.SetBounds(0, 0, kTvViewerWidth, kTvViewerHeight);
  // The desktop owns the form, so only its handle is kept; each use looks it up again and gives up
  // when it is gone.
  form_ = form.Handle();
  look_ = std::make_unique<platform::Timer>(runtime_.Loop(), kLookMs);
  look_->SetOnTimer([this] { Update(); });
  Update();
}

// The window belongs to the desktop and goes with it; the timer stops here.
SimulatedTvViewer::~SimulatedTvViewer() = default;

void SimulatedTvViewer::StayAbove(platform::FormHandle screen) {
  above_ = screen;
  KeepAboveScreen();
}

void SimulatedTvViewer::KeepAboveScreen() {
  platform::Desktop& desktop = runtime_.GetDesktop();
  platform::Form* form = desktop.Get(form_);
  if (!above_.id || !form || !form->Visible()) return;
  const auto& order = desktop.ZOrder();  // the bottom first
  const auto at = [&](platform::FormHandle h) {
    return std::find_if(order.begin(), order.end(), [&](const auto& f) { return f->Handle() == h; });
  };
  const auto screen = at(above_);
  if (screen == order.end()) return;
  // The list runs from the bottom up, so this is the window directly above the screen. With
  // viewer, screen, menu in that order it is the menu, and placing the viewer behind it gives
  // screen, viewer, menu.
  const auto next = std::next(screen);
  if (next == order.end()) form->ZOrder(false);
  else if ((*next)->Handle() != form_) desktop.PlaceBehind(form_, (*next)->Handle());
}

void SimulatedTvViewer::Update() {
  platform::Form* form = runtime_.GetDesktop().Get(form_);
  // Hidden, it shows nothing: the player plays music again by then.
  if (!form || !form->Visible()) return;
  KeepAboveScreen();
  std::string channel = PlayingChannelName();
  // The drawn sizes start at -1, so the first look at a visible window draws even when the channel
  // name is empty.
  if (channel == channel_ && form->Width() == drawnWidth_ && form->Height() == drawnHeight_) return;
  // A user watching the log sees the simulated card change channels.
  if (channel != channel_) WriteDebugLog("TV viewer (simulated): " + channel);
  // Set after the comparison for the log and before Draw, which paints the name from this field.
  channel_ = std::move(channel);
  form->SetCaption("TV (simulated): " + channel_);
  Draw();
}

void SimulatedTvViewer::Draw() {
  platform::Form* form = runtime_.GetDesktop().Get(form_);
  if (!form) return;
  platform::Surface& picture = form->Picture();
  const int w = picture.Width();
  const int h = picture.Height();
  // Noted before the check for an empty picture, so such a picture is not tried again at every
  // tick, only once the size or channel changes.
  drawnWidth_ = form->Width();
  drawnHeight_ = form->Height();
  if (w <= 0 || h <= 0) return;
  const int barsHeight = h * 2 / 3;
  const int n = static_cast<int>(kTvPatternBars.size());
  for (int i = 0; i < n; ++i) {
    // Both edges come from the full width, so rounding leaves no gaps: at 100 pixels the first
    // bars span 0 to 12 and 12 to 25, and the last ends at 100.
    const int left = w * i / n;
    const int right = w * (i + 1) / n;
    platform::FillRect(picture, platform::Rect::Make(left, 0, right - left, barsHeight),
                       kTvPatternBars[static_cast<size_t>(i)]);
  }
  const platform::Rect band = platform::Rect::Make(0, barsHeight, w, h - barsHeight);
  platform::FillRect(picture, band, kTvPatternBand);
  platform::FontSpec spec;
  spec.size = 14;
  spec.bold = true;
  if (const auto font = platform::FontCache::Get(spec))
    platform::DrawText(picture.View(), *font, channel_, band, kTvPatternText, platform::Alignment::Center, false);
  form->Refresh();
}

std::shared_ptr<SimulatedTvViewer> OpenSimulatedTvViewer() {
  // The setting is checked before the stored viewer, so an open one is not handed out once the
  // setting says something else.
  if (platform::FoldedCopy(app().shell.tvviewer) != "simulated" || !app().runtime) return nullptr;
  std::shared_ptr<SimulatedTvViewer>& viewer = app().player.TvViewer;
  if (!viewer) viewer = std::make_shared<SimulatedTvViewer>(*app().runtime);
  return viewer;
}

}  // namespace dw
