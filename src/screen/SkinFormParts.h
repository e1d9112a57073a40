#pragma once
// The screen form's private half: the state and the helpers its part-files
// (SkinForm*.cpp here, in input/ and in lists/) share, and that its friends
// reach through SkinForm::parts_. Other folders include SkinForm.h only;
// src/LAYERS marks this header private and scripts/check-layers holds every
// other folder to that.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixels/DeviceContext.h"
#include "screen/HeartbeatState.h"
#include "screen/SkinForm.h"
#include "screen/SliderTrack.h"
#include "screen/input/TouchServices.h"

namespace dw {

class FadeOutWindow;

// One per screen, made by its constructor and freed with it (first, before
// the controls). The helpers reach the screen's public members through
// `owner`; the screen's own members reach these through parts_.
struct SkinForm::Parts {
  explicit Parts(SkinForm& screen);
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;

  // The screen these parts belong to.
  SkinForm& owner;

  // ---- Creation and release ----
  // Creation defaults: the window, its controls, the empty element 0 of
  // every table, an opaque window.
  void Form_Load(platform::Desktop& desktop);
  // Releases the layers and the slider pictures (once the loop has unwound).
  void Form_QueryUnload();
  // Passes the window's input and the heartbeat to this screen's members,
  // through the handle, so that an unloaded screen is never reached.
  void BindWindowEvents();
  // Passes the four lists' events to the screen's list members, through the
  // handle, so that an unloaded screen is never reached.
  void BindListEvents();
  // Passes a text box's GotFocus to TextboxGotFocus, through the handle.
  void BindTextboxFocus(platform::TextBox& box);
  // A shown screen with a text box takes keys into it at once: the box it
  // had last, else its first one shown.
  void FocusTextboxOnShow();

  // The window's device context, and the six picture boxes (made by
  // LoadPic) with theirs.
  std::unique_ptr<platform::DeviceContext> windowDC_;
  std::array<platform::PictureBox*, 6> picBoxes_{};
  std::array<std::unique_ptr<platform::DeviceContext>, 6> picDCs_;

  // ---- Item tables (element 0 always empty) ----
  std::vector<ButtonItem> Buttons;
  std::vector<LabelItem> Labels;
  std::vector<std::string> Styles;
  std::vector<SliderItem> Sliders;
  std::vector<IndicatorItem> Indicators;
  // The label controls, made at the first show; elements 0 and 1 exist
  // (empty) before that.
  std::vector<std::unique_ptr<LabelControl>> LabelControls;
  std::vector<std::unique_ptr<MemoryBitmap>> SliderThumbPics;
  std::vector<std::unique_ptr<MemoryBitmap>> SliderStylePics;
  bool FirstTextboxUsed = false;

  // ---- Picture layers ----
  // 0 OFF, 1 DOWN, 2 ON, 3 EMPTY, 4 OUT; layers 3 and 0 may be one bitmap.
  std::array<std::shared_ptr<MemoryBitmap>, 5> Layers;
  std::array<int16_t, 3> LayerIsPNG{};

  // ---- Press, focus and heartbeat state ----
  int16_t FocusIndex = 0;  // above 0 a button; -1 PL, -2 DL, -3 PB, -4 CL; 0 none
  std::string PressedCommand;
  bool TouchActive = false;
  int16_t RepeatTicks = 0;
  std::string HoldCommand;
  int16_t HoldTicks = 0;
  bool ShownBefore = false;
  std::string TypedText;
  FadeOutWindow* FadeWindow = nullptr;
  bool KeyHandled = false;
  ScreenHeartbeat Beat;

  // ---- Touch input helpers ----
  // A button's or any design rectangle's edges on the screen; none without
  // a design size.
  struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;
  };
  std::optional<Edges> ScaledEdges(int32_t x, int32_t y, int32_t w, int32_t h) const;
  // All four edges belong to the rectangle.
  bool Holds(int32_t x, int32_t y, int32_t w, int32_t h, float X, float Y) const;
  bool InButton(int i, float X, float Y) const;
  // Button i's rectangle rounded to whole pixels (halves to even).
  std::optional<WorkRectangle> ButtonPixels(int i) const;
  bool IsSliderButton(int i) const;
  // Layer L copied over button i (from layer 3 first when L is a PNG layer).
  void PaintButtonLayer(int i, int L);
  // Slider n's style picture and thumb at its last drawn value.
  void PaintSliderParts(int n);
  void PaintNormalLook(int i);
  void PaintHighlightLook(int i);
  // Brings button i's rectangle onto the window; SetWorkRect also records it.
  void RedrawButton(int i, bool SetWorkRect);
  // The text button i puts in its press text and double tap: a keyboard
  // key's character in double quotes, else its command as stored.
  std::string ButtonText(int i) const;
  void ShowCurrentScreenAgain();
  void PressButton(int i);
  void TouchLabel(int l);
  void TouchIndicator(int k);
  void Release(int Button, int Shift, float X, float Y, bool Forced);
  bool InWheel(float X, float Y) const;
  // ---- Movies ----
  // Movie Index, or nullptr for an index that names no movie.
  Flash* Movie(int Index) const;
  // Answers a movie's question with a variable on that movie; false when
  // the command asks nothing.
  bool AnswerMovie(int Index, const std::string& command, const std::string& Parameter);
  // Waits while the queue holds commands that the heartbeat can run.
  void WaitExec();
  // ---- Focus ring ----
  int ButtonCount() const;
  // A shown list becomes the current list; answers whether it is shown.
  bool ListTakes(bool shown, TouchList* list);
  // The focus goes to button n (above 0) or to list n (below 1).
  void MoveFocus(int n);
  // Button i's normal look when it gives the focus to a list.
  void PaintLostFocus(int i);
  // The focused slider one step (SetSlider's mode), else the current list
  // by listStep items.
  void StepFocused(int sliderMode, int listStep);
  // ---- Sliders ----
  // Sets slider CurrSlide from the pointer (Mode 0) or one step down (1) or
  // up (2); Repeat says the call repeats a held touch.
  void SetSlider(int Repeat, int Mode);
  // Slider n's track at the screen's sizes (n must name a slider).
  SliderTrack Track(int n) const;
  // Slider n's code without its quotes, lower-cased.
  std::string SliderCode(int n) const;
  // The slider whose touch area has the focus, 0 for none.
  int FocusedSlider() const;
  // Slider n drawn at value v into layer 4 and brought onto the window.
  void PaintSlider(int n, int32_t v);
  void DrawSliderBackground(int n);
  void DrawSliderStyle(int n, int32_t v);
  void DrawSliderDisabled(int n);
  void DrawSliderThumb(int n, int32_t v);
  // The action of a slider code: v the new value, p the pointer's place
  // along the track in client pixels, down the side of the thumb it lay on.
  void ApplySliderCode(const std::string& code, int32_t v, double p, bool down, const SliderTrack& track);
  // The slider SetSlider handled last, and the side of the thumb the
  // pointer lay on then.
  int16_t LastSlider = 0;
  bool SliderStepDown = false;
  float LastMoveX = 0;
  float LastMoveY = 0;
};

}  // namespace dw
