// The small members through which the rest of the system reads and changes a
// screen's labels, buttons and picture layers.
#include <string>

#include "draw/Flash.h"
#include "draw/MemoryBitmap.h"
#include "platform/pixels/Blit.h"
#include "platform/forms/Form.h"
#include "screen/ItemFields.h"
#include "screen/ItemIndexError.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {

namespace {

constexpr int kLayers = 5;
constexpr int kPNGLayers = 3;

// Item i of a table whose element 0 is never an item; nullptr otherwise.
template <class Table>
auto ItemAt(Table& table, int i) -> decltype(&table[0]) {
  if (i < 1 || static_cast<size_t>(i) >= table.size()) return nullptr;
  return &table[static_cast<size_t>(i)];
}

// The alternatives of a text stored in double quotes swapped, still quoted;
// nothing when its inner text holds no ">>".
std::optional<std::string> SwapQuoted(std::string_view stored) {
  auto inner = items::Unquoted(stored);
  if (!inner) return std::nullopt;
  auto swapped = items::SwapAlternatives(*inner);
  if (!swapped) return std::nullopt;
  return text::Quoted(*swapped);
}

[[noreturn]] void NoItem(const char* member, int n) {
  throw ItemIndexError(std::string(member) + ": no item " + std::to_string(n));
}

}  // namespace

std::string SkinForm::GetTag(int N) const {
  const auto* c = ItemAt(parts_->LabelControls, N);
  return c && *c ? (*c)->Tag : std::string();
}

std::string SkinForm::GetCaption(int N) const {
  const auto* c = ItemAt(parts_->LabelControls, N);
  return c && *c ? (*c)->Caption : std::string();
}

std::string SkinForm::GetTip(int N) const {
  const LabelItem* l = ItemAt(parts_->Labels, N);
  return l ? l->Mode : std::string();
}

std::string SkinForm::GetLabelCount() const { return std::to_string(parts_->LabelControls.size() - 1); }

std::string SkinForm::GetButtonCount() const { return std::to_string(parts_->Buttons.size() - 1); }

void SkinForm::SetCaption(int N, std::string s) {
  if (LabelControl* c = ScrLbl(N)) c->SetCaption(std::move(s));
}

std::string SkinForm::GetLabelID(int N) const {
  const LabelItem* l = ItemAt(parts_->Labels, N);
  if (!l) NoItem("GetLabelID", N);
  return l->Id;
}

std::string SkinForm::GetButtonID(int N) const {
  const ButtonItem* b = ItemAt(parts_->Buttons, N);
  if (!b) NoItem("GetButtonID", N);
  return b->Id;
}

void SkinForm::SwitchLabel(int N) {
  LabelControl* c = ScrLbl(N);
  if (!c) return;
  auto tag = items::SwapAlternatives(c->Tag);
  if (!tag) return;
  c->Tag = std::move(*tag);
  if (LabelItem* l = ItemAt(parts_->Labels, N))
    if (auto mode = SwapQuoted(l->Mode)) l->Mode = std::move(*mode);
  // The label shows its new value at once.
  if (app().screen.Hooks.UpdateScreen) app().screen.Hooks.UpdateScreen(*this);
}

void SkinForm::SwitchButton(int N) {
  ButtonItem* b = ItemAt(parts_->Buttons, N);
  if (!b) return;
  // Only what a later press runs changes; the picture stays.
  if (auto command = SwapQuoted(b->Command)) b->Command = std::move(*command);
}

void SkinForm::SetLabel(int N, std::string NewCode) {
  LabelControl* c = ScrLbl(N);
  if (!c) NoItem("SetLabel", N);
  c->Tag = std::move(NewCode);
}

void SkinForm::SetButton(int N, const std::string& NewCode) {
  ButtonItem* b = ItemAt(parts_->Buttons, N);
  if (!b) NoItem("SetButton", N);
  b->Command = text::Quoted(NewCode);
}

LayerRef SkinForm::DCPic(int Index) const {
  if (app().shell.fastmode <= 0) {
    if (Index < 0 || Index >= kLayers) NoItem("DCPic", Index);
    return LayerRef::OfBitmap(parts_->Layers[static_cast<size_t>(Index)].get());
  }
  if (Index == 4) return LayerRef::OfWindow(window_, hDC());
  platform::PictureBox* box = Pic(Index);
  if (!box) NoItem("DCPic", Index);
  return LayerRef::OfBox(box, PicDC(Index));
}

void SkinForm::DCPic(int Index, std::shared_ptr<MemoryBitmap> picture) {
  if (Index < 0 || Index >= kLayers) NoItem("DCPic", Index);
  parts_->Layers[static_cast<size_t>(Index)] = std::move(picture);
}

void SkinForm::PNG(int Layer, bool PNGFlag) {
  if (Layer < 0 || Layer >= kPNGLayers) NoItem("PNG", Layer);
  parts_->LayerIsPNG[static_cast<size_t>(Layer)] = PNGFlag ? -1 : 0;
}

bool SkinForm::IsPNG(int Layer) const {
  return Layer >= 0 && Layer < kPNGLayers && parts_->LayerIsPNG[static_cast<size_t>(Layer)] != 0;
}

LabelControl* SkinForm::ScrLbl(int N) {
  auto* c = ItemAt(parts_->LabelControls, N);
  return c ? c->get() : nullptr;
}

void SkinForm::Redraw(int32_t lX, int32_t lY, int32_t lW, int32_t lH) {
  // With plain memory bitmaps the composed layer may be a picture of its
  // own; then the rectangle is copied onto the window's surface.
  if (app().shell.fastmode == 0 && parts_->Layers[4]) {
    const platform::Surface* from = platform::DeviceContext::SurfaceOf(parts_->Layers[4]->HDC());
    platform::Surface& to = window_->Picture();
    if (from && from != &to) platform::Copy(to, lX, lY, *from, platform::Rect::Make(lX, lY, lW, lH));
  }
  // The movies take the screen behind them again.
  for (size_t i = 1; i < SF.size(); ++i) SF[i]->MakeTransparent(SF[i]->Bounds().x, SF[i]->Bounds().y);
  // Only this rectangle is composed again, so a pressed button shows at once.
  window_->Refresh(platform::Rect::Make(lX, lY, lW, lH));
}

void SkinForm::PlaceTVWindow() {
  if (TVhwnd == 0) return;
  const auto fields = items::SplitFields(AppWindow);
  if (fields.size() < 5) throw ItemIndexError("PlaceTVWindow: the window line has fewer than five fields");
  // Fields 1 to 4 as the A line reads them: the number each begins with.
  auto place = [&](size_t i, int32_t shown, int32_t design) {
    auto scaled = items::Scaled(num::LeadingNumber(fields[i]), shown, design);
    auto whole = scaled ? num::ToInt32(*scaled) : std::nullopt;
    if (!whole) throw std::domain_error("PlaceTVWindow: the design size is 0");
    return *whole;
  };
  const platform::Rect at{place(1, W, OW), place(2, H, OH), place(3, W, OW), place(4, H, OH)};
  if (app().screen.Hooks.MoveAppWindow) app().screen.Hooks.MoveAppWindow(*this, TVhwnd, at);
}

}  // namespace dw
