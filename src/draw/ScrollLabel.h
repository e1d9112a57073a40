#pragma once
// The scrolling label: one text in one colour over a saved copy of the
// screen picture beneath it, so that it looks transparent on a skinned
// screen. Text that fits stands still at its alignment place; text that
// does not moves to and fro (mode 0), runs as an endless marquee (1) or
// scrolls upwards line by line (2). Mode 3 always stands still.
//
// Every step copies the saved background into a hidden buffer, prints the
// text there and copies the buffer onto the control in one piece; the
// screen picture is never read again after MakeTransparent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/loop/Events.h"
#include "platform/text/FontSpec.h"
#include "platform/pixels/Surface.h"
#include "platform/loop/Timer.h"
#include "shell/ScreenHandle.h"

namespace dw {

class MemoryBitmap;

namespace platform {
class Font;
}

class ScrollLabel : public platform::Control {
 public:
  // No caption is longer: every step measures and draws it.
  static constexpr std::size_t kMostCaptionCharacters = 5000;
  // A new caption rests this long before it moves; so do the ends of a
  // ping-pong swing.
  static constexpr int kRestMs = 2000;
  // The marquee's copies follow each other at this gap.
  static constexpr int kMarqueeGap = 100;

  ScrollLabel(platform::Form& owner, std::string name, int index);
  ~ScrollLabel() override;

  // ---- Public variables, read at every step ----
  int16_t Alignment = 0;  // still text: 0 left, 1 right, 2 centred
  int16_t Mode = 3;       // 0 ping-pong, 1 marquee, 2 vertical, 3 still
  int16_t Speed = 1;      // pixels per step; in ping-pong its sign is the direction
  int16_t Charset = 0;    // character set given to the text font at every step

  // The screen this label sits on: its picture layer 4 is the background
  // MakeTransparent copies when it is given no context. Empty elsewhere.
  ScreenHandle Host;
  // The screen's touch-down handler: a press on the label reaches the
  // screen at the same place. Releases are not passed on.
  platform::MouseHandler ParentMouseDown;
  // Raised by a click and by the label receiving the focus.
  platform::Handler Click;

  // The text as stored (in mode 2 with its line breaks already replaced).
  const std::string& Caption() const { return caption_; }
  // A text other than the stored one (compared before it is cut to
  // kMostCaptionCharacters) is measured, drawn at once and rests 2 s.
  void SetCaption(std::string text);

  // Saves the W x H area at (X, Y) of hdc, or of the host screen's layer 4
  // when hdc is 0, as the background of every step. When that fails the
  // user is told the screens use up the video memory.
  void MakeTransparent(int32_t X, int32_t Y, platform::Hdc hdc = 0);

  // The text font. Changing it does not measure or wrap the stored caption
  // again: that happens when the caption is next set.
  void SetFontName(std::string name);
  void SetFontSize(int16_t points);
  void SetFontBold(bool on);
  platform::FontSpec& Font() { return font_; }
  const platform::FontSpec& Font() const { return font_; }
  // Text colour, a system colour 0x00BBGGRR.
  uint32_t ForeColor() const { return foreColor_; }
  void SetForeColor(uint32_t colour) { foreColor_ = colour & 0xFFFFFFu; }
  // The height of one line of text ("'g") in whole pixels.
  int16_t TextHeight() const;

  // ---- Read-only views of the animation state ----
  int32_t TextOffset() const { return textOffset_; }
  int32_t TextExtent() const { return textExtent_; }
  const std::vector<std::string>& WrappedLines() const { return wrappedLines_; }
  int32_t ParentX() const { return parentX_; }
  int32_t ParentY() const { return parentY_; }
  bool Moving() const { return ScrollTimer.Enabled(); }
  int StepInterval() const { return ScrollTimer.Interval(); }
  // The hidden buffer as the last step left it, and whether a background
  // was saved.
  const platform::Surface& Buffer() const { return PicBuffer; }
  bool HasBackground() const;

  // The animation step: what the timer runs, and each new caption once.
  void ScrollTick();

  void SetBounds(int x, int y, int w, int h) override;
  void Paint(platform::Surface& target) const override;
  // A label takes the focus only to hand it to its screen with a Click.
  bool TakesFocus() const override { return true; }
  void Unloading() override;

 private:
  // The text font opened (the default font when this one cannot be); null
  // when no font at all can be opened.
  const platform::Font* Face();
  int32_t LineHeight();
  int32_t Width() const { return Bounds().w; }
  int32_t Height() const { return Bounds().h; }
  void OutOfVideoResources() const;

  void SwitchTimer();
  void PrintStill(const platform::Font& face);
  void PingPongStep(const platform::Font& face);
  void MarqueeStep(const platform::Font& face);
  void VerticalStep(const platform::Font& face);
  void NextMarqueeInterval();
  void Print(const platform::Font& face, int x, int y, const std::string& text);

  void HandleMouseDown(int button, int shift, float x, float y);
  void HandleClick();
  void HandleGotFocus();

  std::string caption_ = "N/A";
  int32_t textOffset_ = 0;
  int32_t textExtent_ = 0;
  std::vector<std::string> wrappedLines_{""};
  int32_t parentX_ = 0;
  int32_t parentY_ = 0;

  platform::FontSpec font_;
  uint32_t foreColor_ = 0;
  std::shared_ptr<platform::Font> face_;
  platform::FontSpec faceSpec_;

  platform::Timer ScrollTimer;
  std::unique_ptr<MemoryBitmap> BackgroundCopy;
  platform::Surface PicBuffer;   // the hidden buffer every step draws into
  platform::Surface surface_;  // what the control shows
  // The focus handed on by a press raised Click already: its click does not.
  bool focusClicked_ = false;
  bool pressFocused_ = false;
};

}  // namespace dw
