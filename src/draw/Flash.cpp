/*
 * Ties a picture-box control to a movie player it owns. The path, variables and size go in to the
 * player through Step, and the player's commands come out through FlashCommand. Without a runtime,
 * or when the factory makes no player, the movie calls do nothing, while placing the control and
 * copying the picture behind it still work. SetPlace must come before MakeTransparent, which takes
 * the size of its copy from the control's bounds.
 */
#include "draw/Flash.h"

#include <stdexcept>

#include "draw/OutOfVideoResources.h"
#include "platform/pixels/Blit.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {

namespace {
constexpr const char* kStepName = "Flash";
// The movie's control as the platform makes it.
std::unique_ptr<platform::MoviePlayer> MakePlayer() {
  if (!app().runtime) return nullptr;
  return app().runtime->Objects().Create<platform::MoviePlayer>(platform::kMoviePlayerName);
}
}  // namespace

Flash::Flash(platform::Form& owner, std::string name, int index)
    : PictureBox(owner, std::move(name), index), player_(MakePlayer()) {
  if (player_) player_->OnFSCommand = [this](const std::string& c, const std::string& a) { OnPlayerCommand(c, a); };
}

Flash::~Flash() {
  // The callback holds a bare this, so it is cut first; a command sent while the player is torn
  // down would otherwise reach a half-destroyed control.
  if (player_) player_->OnFSCommand = nullptr;
}

void Flash::SetPlace(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // A value that does not convert to 32 bits places the control at 0 on that axis, while the
  // stored double keeps what was given.
  SetBounds(num::ToInt32(left).value_or(0), num::ToInt32(top).value_or(0), num::ToInt32(width).value_or(0),
            num::ToInt32(height).value_or(0));
}

std::string Flash::Movie() const {
  std::string movie;
  if (player_) Step(kStepName, [&] { movie = player_->Movie(); });
  return movie;
}

void Flash::SetMovie(const std::string& path) {
  if (!player_) return;
  Step(kStepName, [&] { player_->SetMovie(path); });
  SizePlayer();
}

void Flash::SetVar(const std::string& var, const std::string& Value) {
  if (player_) Step(kStepName, [&] { player_->SetVariable(var, Value); });
}

uint64_t Flash::hwnd() const { return Owner().Handle().id; }

void Flash::SizePlayer() {
  if (player_) Step(kStepName, [&] { player_->SetSize(Bounds().w, Bounds().h); });
}

void Flash::MakeTransparent(int32_t X, int32_t Y) {
  if (!Transparent) return;
  // The failures below are thrown so that they share one exit with whatever the copy itself
  // throws.
  try {
    const SkinForm* host = Host.Get();
    if (!host) throw std::runtime_error("the movie is on no screen");
    const platform::Surface* layer = platform::DeviceContext::SurfaceOf(host->DCPic(4).HDC());
    if (!layer) throw std::runtime_error("the screen has no picture layer 4");
    const platform::Rect r = Bounds();
    // Row r of the control shows row Y + r + 1 of the screen.
    const int64_t below = int64_t{Y} + 1;
    // Y + 1 is formed in 64 bits because Y = 2147483647 would overflow; that case stops here,
    // before the narrowing cast.
    if (below > INT32_MAX) throw std::out_of_range("the movie lies below every picture");
    // With X = 40, Y = 100 and a 200 x 50 control, the source is columns 40 to 239 and rows 101 to
    // 150 of the layer.
    platform::Copy(Picture(), 0, 0, *layer, platform::Rect::Make(X, static_cast<int32_t>(below), r.w, r.h));
    Refresh();
  } catch (const std::exception&) {
    ShowOutOfVideoResources();
  }
}

void Flash::OnPlayerCommand(const std::string& command, const std::string& args) {
  // The screen may rewrite both texts; the player's own stay as they were.
  std::string name = command, parameter = args;
  // The handler runs from a copy, so it may replace or clear FlashCommand without destroying the
  // function being executed.
  if (auto handler = FlashCommand) handler(name, parameter);
}

}  // namespace dw
