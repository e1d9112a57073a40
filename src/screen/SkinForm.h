#pragma once
// One screen: the window built from one skin file, with its item tables, its
// five picture layers and its controls. The screen registry makes it (made
// through NewScreen, reached through a ScreenHandle); the skin loader fills
// it through the Add* members, one item line each; the rest of the system
// reads and changes its items through the access members.
//
// This header is what other folders include. The item tables, the picture
// layers, the press and focus state and the helpers the screen's part-files
// share are its private half, SkinForm::Parts in screen/SkinFormParts.h,
// which only this folder and the tests include.
//
// Coordinates in the item records are design pixels (the skin's OW x OH);
// the window shows them scaled to W x H. Every item table keeps an empty
// element 0, so items are numbered from 1 in the order of their lines.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/Clock.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/forms/FormHandle.h"
#include "screen/ItemRecords.h"
#include "screen/LabelControl.h"
#include "screen/LayerRef.h"
#include "shell/ScreenHandle.h"
#include "screen/TextCollection.h"

namespace dw {

class MemoryBitmap;
class Flash;
class TouchList;
class TouchWheel;
class ScrollLabel;

namespace platform {
class Desktop;
class Form;
class Label;
class PictureBox;
class TextBox;
class TimerControl;
}  // namespace platform

class SkinForm {
 public:
  ~SkinForm();
  SkinForm(const SkinForm&) = delete;
  SkinForm& operator=(const SkinForm&) = delete;

  ScreenHandle Handle() const { return self_; }
  // The window. It stays usable after an unload until the loop unwinds.
  platform::Form& Window() const { return *window_; }
  platform::FormHandle hWnd() const { return windowHandle_; }
  // The window's own drawing surface as a device context.
  platform::Hdc hDC() const;

  // ---- Public variables ----
  // The lower-cased skin file name, written when the load finished; empty
  // while loading (such a screen is never shown).
  std::string Tag;
  // When the screen was last shown; the zero time for never.
  platform::SteadyTime ShowTime{};
  std::string Skin;  // the name line of the skin file
  int32_t PosX = 0;
  int32_t PosY = 0;
  int32_t OH = 0;  // design size
  int32_t OW = 0;
  int32_t H = 0;   // shown size
  int32_t W = 0;
  std::string AppName;    // the outside program embedded in this screen
  std::string AppWindow;  // the A line: code, then x, y, w, h in design pixels
  bool ShowDL = false;
  bool ShowPL = false;
  bool ShowCL = false;
  bool ShowTW = false;
  TouchList* CurrControl = nullptr;  // the list the wheel and the Ctrl keys drive
  int16_t CurrSlide = 0;
  // The TV viewer's window taken into this screen (a window registry
  // handle, 0 for none) and the window it belonged to before.
  uint64_t TVhwnd = 0;
  uint64_t OldTVParent = 0;
  std::string CoverImage;
  int16_t IDLECount = 0;
  int16_t IDLESet = 0;
  int16_t TIMECount = 0;
  int16_t TIMESet = 0;
  bool Discardable = false;
  int16_t Effect = 0;
  int16_t EffectIn = 0;
  double TransTime = 0;
  bool ForceEffects = false;
  // Item lines whose fields 1 to 4 are rectangles where no gesture starts.
  TextCollection NGs;
  bool ShowPB = false;
  int16_t CurInList = 0;
  int16_t LastTextbox = 0;
  // Full paths of the browser list's folder and media-file icons, from the
  // fifth and sixth pictures of the skin's picture line; "" when not named.
  std::string FolderIcon;
  std::string MediaIcon;

  // ---- Controls ----
  // The play list, browser list, phone list and custom list; the touch list
  // puts them in place.
  TouchList* PL = nullptr;
  TouchList* DL = nullptr;
  TouchList* PB = nullptr;
  TouchList* CL = nullptr;
  // The jog wheel; none until LoadWheel makes it.
  TouchWheel* TW = nullptr;
  // The 100 ms heartbeat, disabled until the first show.
  platform::TimerControl* TimerUpdate = nullptr;
  // Flash movie controls from element 1; element 0 is the hidden template,
  // never a movie.
  std::vector<Flash*> SF;
  // Text boxes; the first one of a screen takes element 0.
  std::vector<platform::TextBox*> txt;
  // Plain label controls from element 1; element 0 is the template.
  std::vector<platform::Label*> PlainLabels;
  // Scrolling labels: element 0 is the screen's scrolling text, made by its
  // skin line ("R"), null on a screen without one; the scroll-mode labels
  // take the elements from 1 at the first show.
  std::vector<dw::ScrollLabel*> ScrollLabels{nullptr};
  // A new scrolling label at element i of ScrollLabels (over the one there),
  // shown on this screen's picture, its touch-downs passed to the screen.
  dw::ScrollLabel& NewScrollingLabel(int i);
  // Picture box i of the array (0 to 5), or nullptr. Box 5 is on every
  // screen: it frames an embedded outside program.
  platform::PictureBox* Pic(int index) const;
  // Box i, made (hidden, key-colour back, sized by its picture) when it is
  // missing, with a device context on its picture.
  platform::PictureBox& LoadPic(int index);
  platform::Hdc PicDC(int index) const;

  // ---- Item members: one skin item line each ----
  void AddBtn(const std::string& t);
  // Changes t: each comma outside double quotes becomes the character 0.
  void Addlbl(std::string& t);
  void AddStyle(const std::string& t);
  void AddSldr(const std::string& t);
  void AddInd(const std::string& t);
  void AddFlash(const std::string& t);
  // The next movie control of SF, hidden, its events bound to this screen.
  Flash& NewMovie();
  // The jog wheel, made hidden on the first call, its events bound to this
  // screen; the wheel line places it and sets ShowTW.
  TouchWheel& LoadWheel();
  void AddTextbox(const std::string& t);

  // ---- Item access ----
  // Label control N's tag and caption, label N's mode text; "" for an N
  // that names no label.
  std::string GetTag(int N) const;
  std::string GetCaption(int N) const;
  std::string GetTip(int N) const;
  // The highest index of the label controls ("1" on a screen without
  // labels) and of the buttons, as decimal text.
  std::string GetLabelCount() const;
  std::string GetButtonCount() const;
  // Nothing happens for an N that names no label.
  void SetCaption(int N, std::string s);
  // The ids of label and button N; ItemIndexError for an N that names none.
  std::string GetLabelID(int N) const;
  std::string GetButtonID(int N) const;
  // Swap the two alternatives around ">>" of a label (then refresh the
  // screen) or of a button's command; nothing for an N that names none.
  void SwitchLabel(int N);
  void SwitchButton(int N);
  // Label control N's tag becomes the code as given; button N's command
  // becomes the command in double quotes. ItemIndexError for a bad N.
  void SetLabel(int N, std::string NewCode);
  void SetButton(int N, const std::string& NewCode);
  // Layer Index (0 to 4). ItemIndexError for an index outside 0 to 4 in the
  // bitmap modes; in the picture-box mode layer 4 is the window and the
  // others the picture boxes (an empty reference for a box not made).
  LayerRef DCPic(int Index) const;
  // Layer Index becomes the bitmap, in every mode; ItemIndexError outside 0 to 4.
  void DCPic(int Index, std::shared_ptr<MemoryBitmap> picture);
  // Marks layer 0, 1 or 2 as loaded from a PNG; ItemIndexError otherwise.
  void PNG(int Layer, bool PNGFlag);
  bool IsPNG(int Layer) const;
  // Label control N itself; nullptr for an N that names none.
  LabelControl* ScrLbl(int N);
  // Brings a rectangle of layer 4 onto the window.
  void Redraw(int32_t lX, int32_t lY, int32_t lW, int32_t lH);
  // Leaves only the window, for a screen that outlives a skin folder switch
  // because another program lives on in it: the heartbeat stops for good
  // and the picture layers, slider pictures and layer boxes are released.
  void ReleaseForKeeping();
  // Keeps the embedded TV window on its place (called by the heartbeat).
  // Raises when AppWindow holds fewer than five fields or a field that is
  // not a number.
  void PlaceTVWindow();

  // Grows the label controls to index i and makes control i; the first show
  // makes one per label (tests do it in its place).
  LabelControl& MakeLabelControl(int i);

  // ---- Read-only views of the private tables ----
  const std::vector<ButtonItem>& ButtonTable() const;
  const std::vector<LabelItem>& LabelTable() const;
  const std::vector<std::string>& StyleTable() const;
  const std::vector<SliderItem>& SliderTable() const;
  const std::vector<IndicatorItem>& IndicatorTable() const;
  // Slider n's thumb picture, nullptr when none.
  const MemoryBitmap* SliderThumbPic(int n) const;
  // The highest index of the style picture slots.
  int SliderStyleSlots() const;
  bool FirstTextboxIsUsed() const;

  // ---- Members whose behaviour comes with later work ----
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void Form_MouseDown(int Button, int Shift, float X, float Y);
  void Form_MouseUp(int Button, int Shift, float X, float Y);
  void Form_MouseMove(int Button, int Shift, float X, float Y);
  void Form_DblClick();
  // The heartbeat's forced release: ends a press without running anything.
  void ForcedRelease();
  void DoLabels();
  void TimerUpdate_Timer();
  void UpdateSliders();
  void UpdateIndicators();
  void ShowForm(platform::Form* Parent = nullptr, bool SelCurrent = true);
  // ---- Jog wheel and movies (SkinFormWheel.cpp, SkinFormMovies.cpp,
  // SkinFormFlashCommand.cpp) ----
  // Turning moves the current list's selection.
  void WheelChange();
  // A wheel zone (0 to 17) runs its command from the wheel line in TW's Tag.
  void WheelClick(int Index);
  // Movie Index's pointer events, in its own pixels: the screen's own
  // pointer handling at the movie's place plus the point.
  void MovieMouseDown(int Index, int Button, int Shift, float X, float Y);
  void MovieMouseMove(int Index, int Button, int Shift, float X, float Y);
  void MovieMouseUp(int Index, int Button, int Shift, float X, float Y);
  // A command from movie Index: unescaped in place (and, for "asrepeat",
  // given the repeat mark), then answered, held, released or queued.
  void MovieFlashCommand(int Index, std::string& CommandName, std::string& Parameter);
  void StopRepeat();
  void PrevFocus();
  void NextFocus();
  std::string GetIndState(const std::string& s) const;
  void DrawInd(const std::string& s, const std::string& Fname, bool force = false);
  void CtrlUp();
  void CtrlDown();
  void CtrlExec();
  void HandleIdle(const std::string& IdleEndReason);
  void SetIdle();
  void IdleFade();
  bool CheckIfVisable();
  bool OnDesktop();
  // ---- List events (SkinFormListEvents.cpp, SkinFormPlayList.cpp,
  // SkinFormBrowserList.cpp) ----
  // What the screen does with each event of its four lists. Index is the
  // row the list reports; LeftRight is true for a swipe to the right. The
  // double taps of the play list and the browser list also serve the focus
  // ring and the list words, which pass the selected row.
  void PL_MouseDown(int Index);
  void PL_Click(int Index);
  void PL_DBLClick(int Index);
  void PL_SelClick(int Index);
  void PL_Scrolled();
  void PL_Flick(bool LeftRight);
  void DL_MouseDown(int Index);
  void DL_Click(int Index);
  void DL_DBLClick(int Index);
  void DL_SelClick(int Index);
  void DL_Scrolled();
  void DL_Flick(bool LeftRight);
  void PB_MouseDown(int Index);
  void PB_Click(int Index);
  void PB_DBLClick(int Index);
  void PB_Flick(bool LeftRight);
  void CL_MouseDown(int Index);
  void CL_Click(int Index);
  void CL_DBLClick(int Index);
  void CL_SelClick(int Index);
  void CL_Scrolled();
  void CL_Flick(bool LeftRight);

  // ---- Showing (SkinFormShow.cpp and the files of ScreenShow) ----
  bool WasShownBefore() const;

  // ---- Touch input ----
  // The label controls' pointer events, passed on to the form with the
  // point moved from the label's own pixels to the form's.
  void LabelMouseDown(int Index, int Button, int Shift, float X, float Y);
  void LabelMouseMove(int Index, int Button, int Shift, float X, float Y);
  void LabelMouseUp(int Index, int Button, int Shift, float X, float Y);
  void LabelDblClick(int Index);
  // Sends the pointer events of label control Index's view to the members
  // above; whoever gives a label control its view calls it.
  void BindLabelEvents(int Index);
  // Text box Index took the focus: the on-screen keyboard types into it.
  void TextboxGotFocus(int Index);
  // The press and focus state, as the heartbeat keeps it.
  struct PressState {
    std::string PressedCommand;
    int16_t FocusIndex = 0;
    bool TouchActive = false;
    int16_t RepeatTicks = 0;
    std::string HoldCommand;
    int16_t HoldTicks = 0;
  };
  PressState Press() const;

 private:
  // The registry alone makes screens. The show steps set the focus, and
  // the heartbeat's steps work on the press state, through parts_.
  friend class ScreenRegistry;
  friend class ScreenShow;
  friend class Heartbeat;
  // Tests set the press state.
  friend struct HeartbeatTestAccess;
  // Key steps reach SetSlider through the focus keys; tests call it.
  friend struct SliderTestAccess;
  SkinForm(platform::Desktop& desktop, ScreenHandle self);

  // The private half (screen/SkinFormParts.h): the item tables, the picture
  // layers, the press and focus state and the helpers that work on them.
  struct Parts;

  // These three stay here because Handle(), Window() and hWnd() read them
  // inline, on every call from every folder.
  ScreenHandle self_;
  platform::Form* window_ = nullptr;
  platform::FormHandle windowHandle_;
  // Made by the constructor and never null. Declared last, so it goes first
  // when the screen is freed, while the controls above are still there.
  std::unique_ptr<Parts> parts_;
};

}  // namespace dw
