// A screen's creation and release: its window and controls, the empty
// element 0 of every table, its picture boxes and label controls.
#include "screen/SkinFormParts.h"

#include "draw/Flash.h"
#include "draw/MemoryBitmap.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TimerControl.h"
#include "screen/ItemIndexError.h"
#include "shell/Colour.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {
constexpr int kHeartbeatMs = 100;
constexpr int kPicBoxes = 6;
}  // namespace

// self_ has to be set before Form_Load runs, since the lists, the template movie and the window
// handlers made there copy it.
SkinForm::SkinForm(platform::Desktop& desktop, ScreenHandle self)
    : self_(self), parts_(std::make_unique<Parts>(*this)) {
  parts_->Form_Load(desktop);
}

// Releases the pictures only; the window is held by a plain pointer and is not freed here.
SkinForm::~SkinForm() { parts_->Form_QueryUnload(); }

SkinForm::Parts::Parts(SkinForm& screen) : owner(screen) {}

// Builds the window and its fixed controls. window_ comes first because LoadPic and
// BindWindowEvents work through it, and TimerUpdate has to exist before BindWindowEvents attaches
// its handler.
void SkinForm::Parts::Form_Load(platform::Desktop& desktop) {
  platform::Form& form = desktop.CreateForm("frmSkin");
  owner.window_ = &form;
  owner.windowHandle_ = form.Handle();
  windowDC_ = std::make_unique<platform::DeviceContext>(form.Picture());

  owner.TimerUpdate = &form.Add<platform::TimerControl>("TimerUpdate");
  owner.TimerUpdate->SetInterval(kHeartbeatMs);
  // Creating a screen does not start its heartbeat; the timer has to be enabled separately.
  owner.TimerUpdate->SetEnabled(false);

  platform::TextBox& box = form.Add<platform::TextBox>("txt", 0);
  box.SetMultiLine(true);
  box.SetVisible(false);
  BindTextboxFocus(box);
  owner.txt = {&box};

  platform::Label& label = form.Add<platform::Label>("lblStd", 0);
  label.SetTransparentBack(true);
  label.SetFont(platform::FontSpec{});  // Arial 8.25
  label.SetVisible(false);
  owner.PlainLabels = {&label};

  // The four lists, hidden until a skin line asks for them.
  for (auto [slot, name] : {std::pair{&owner.PL, "PL"}, {&owner.DL, "DL"}, {&owner.PB, "PB"}, {&owner.CL, "CL"}}) {
    *slot = &form.Add<TouchList>(name);
    (*slot)->Host = owner.self_;
  }

  // Box 5 is made up front; another box is made when LoadPic is first called with its index.
  owner.LoadPic(5);
  Flash& templateMovie = form.Add<Flash>("SF", 0);
  templateMovie.SetVisible(false);
  templateMovie.Host = owner.self_;
  owner.SF = {&templateMovie};

  // Element 0 is a filler, so real items count from 1.
  Buttons.resize(1);
  Labels.resize(1);
  Styles.resize(1);
  Sliders.resize(1);
  Indicators.resize(1);
  SliderThumbPics.resize(1);
  SliderStylePics.resize(1);
  // Two null slots, 0 and 1; MakeLabelControl grows the table for higher labels.
  LabelControls.resize(2);
  FocusIndex = 0;

  // Fully opaque and not click-through.
  form.SetOpacity(255);
  form.SetClickThrough(false);
  BindWindowEvents();
  BindListEvents();
}

// The handlers capture the handle and not the screen, and look it up at every event. An event that
// arrives after the unload, or before the registry has stored the new screen, finds nullptr and
// does nothing.
void SkinForm::Parts::BindWindowEvents() {
  platform::Form& form = *owner.window_;
  const ScreenHandle h = owner.self_;
  form.OnMouseDown = [h](int b, int s, float x, float y) {
    if (SkinForm* f = h.Get()) f->Form_MouseDown(b, s, x, y);
  };
  form.OnMouseUp = [h](int b, int s, float x, float y) {
    if (SkinForm* f = h.Get()) f->Form_MouseUp(b, s, x, y);
  };
  form.OnMouseMove = [h](int b, int s, float x, float y) {
    if (SkinForm* f = h.Get()) f->Form_MouseMove(b, s, x, y);
  };
  form.OnDblClick = [h] {
    if (SkinForm* f = h.Get()) f->Form_DblClick();
  };
  form.OnKeyDown = [h](int& key, int shift) {
    if (SkinForm* f = h.Get()) f->Form_KeyDown(key, shift);
  };
  form.OnKeyPress = [h](int& ascii) {
    if (SkinForm* f = h.Get()) f->Form_KeyPress(ascii);
  };
  owner.TimerUpdate->SetOnTimer([h] {
    if (SkinForm* f = h.Get()) f->TimerUpdate_Timer();
  });
}

// Empties the picture slots but keeps the tables at their size, so a later SliderThumbPic answers
// nullptr for a released slot. Running it twice does no harm, which matters because
// ReleaseForKeeping calls it and the destructor calls it again.
void SkinForm::Parts::Form_QueryUnload() {
  for (auto& layer : Layers) layer.reset();
  for (auto& pic : SliderThumbPics) pic.reset();
  for (auto& pic : SliderStylePics) pic.reset();
}

// Gives up the pictures while the window, the controls and the item tables stay, so the screen
// object and its handle remain usable. Boxes that were never made are skipped.
void SkinForm::ReleaseForKeeping() {
  TimerUpdate->Unloading();
  parts_->Form_QueryUnload();
  // Box 5 frames the other program's window and stays.
  for (int i = 0; i < kPicBoxes - 1; ++i)
    if (platform::PictureBox* box = parts_->picBoxes_[static_cast<size_t>(i)]) box->SetPicture(platform::Surface());
}

platform::Hdc SkinForm::hDC() const { return parts_->windowDC_ ? parts_->windowDC_->Handle() : 0; }

// Answers nullptr both for an index outside 0 to 5 and for a box not made yet; it never creates
// one.
platform::PictureBox* SkinForm::Pic(int index) const {
  return index >= 0 && index < kPicBoxes ? parts_->picBoxes_[static_cast<size_t>(index)] : nullptr;
}

// Makes the box on the first call and returns the same one afterwards. An index outside 0 to 5
// throws, unlike in Pic and PicDC, because a reference has to be returned.
platform::PictureBox& SkinForm::LoadPic(int index) {
  Parts& parts = *parts_;
  if (index < 0 || index >= kPicBoxes) throw ItemIndexError("Pic: no picture box " + std::to_string(index));
  const auto i = static_cast<size_t>(index);
  if (!parts.picBoxes_[i]) {
    platform::PictureBox& box = window_->Add<platform::PictureBox>("Pic", index);
    box.SetBackColour(kKeyColour);
    box.SetAutoSize(true);
    box.SetVisible(false);
    parts.picBoxes_[i] = &box;
    // The context is made over the box's own picture and stored together with the box, so PicDC
    // has one for every box made here.
    parts.picDCs_[i] = std::make_unique<platform::DeviceContext>(box.Picture());
  }
  return *parts.picBoxes_[i];
}

platform::Hdc SkinForm::PicDC(int index) const {
  if (index < 0 || index >= kPicBoxes) return 0;
  const auto& dc = parts_->picDCs_[static_cast<size_t>(index)];
  return dc ? dc->Handle() : 0;
}

// A second call for the same label replaces its control, and references to the earlier one then
// dangle.
LabelControl& SkinForm::MakeLabelControl(int i) {
  Parts& parts = *parts_;
  if (i < 1) throw ItemIndexError("MakeLabelControl: no label " + std::to_string(i));
  const auto at = static_cast<size_t>(i);
  // With two slots, label 5 grows the table to six and leaves 2 to 4 null. The controls are held
  // by pointer, so growing does not move those already made.
  if (parts.LabelControls.size() <= at) parts.LabelControls.resize(at + 1);
  parts.LabelControls[at] = std::make_unique<LabelControl>();
  return *parts.LabelControls[at];
}

const std::vector<ButtonItem>& SkinForm::ButtonTable() const { return parts_->Buttons; }
const std::vector<LabelItem>& SkinForm::LabelTable() const { return parts_->Labels; }
const std::vector<std::string>& SkinForm::StyleTable() const { return parts_->Styles; }
const std::vector<SliderItem>& SkinForm::SliderTable() const { return parts_->Sliders; }
const std::vector<IndicatorItem>& SkinForm::IndicatorTable() const { return parts_->Indicators; }
// Leaves out the filler element 0: a new screen has one entry and answers 0.
int SkinForm::SliderStyleSlots() const { return static_cast<int>(parts_->SliderStylePics.size()) - 1; }
bool SkinForm::FirstTextboxIsUsed() const { return parts_->FirstTextboxUsed; }
bool SkinForm::WasShownBefore() const { return parts_->ShownBefore; }

// nullptr means either that n is outside the table or that its slot holds no picture.
const MemoryBitmap* SkinForm::SliderThumbPic(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= parts_->SliderThumbPics.size()) return nullptr;
  return parts_->SliderThumbPics[static_cast<size_t>(n)].get();
}

}  // namespace dw
