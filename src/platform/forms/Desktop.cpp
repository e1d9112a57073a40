#include "platform/forms/Desktop.h"

#include <algorithm>

#include "platform/pictures/PictureMemory.h"
#include "platform/pixels/DrawingMemory.h"
#include "platform/system/AsciiCase.h"

namespace dw::platform {

namespace {
constexpr int kMaxDesktopSide = 16384;

// Display pixel (x, y) lies inside the form and its region. The difference
// is taken in 64 bits: a form placed near INT_MIN is far from every pixel.
bool InForm(const Form& f, int x, int y) {
  const int64_t lx = int64_t{x} - f.Left(), ly = int64_t{y} - f.Top();
  if (lx < 0 || ly < 0 || lx >= f.Width() || ly >= f.Height()) return false;
  return f.InClip(static_cast<int>(lx), static_cast<int>(ly));
}
}

Desktop::Desktop(EventLoop& loop, int width, int height)
    : loop_(loop),
      width_(std::clamp(width, 0, kMaxDesktopSide)),
      height_(std::clamp(height, 0, kMaxDesktopSide)),
      unloaded_(std::make_shared<std::vector<std::unique_ptr<Form>>>()) {}

Desktop::~Desktop() = default;

void Desktop::SetLargestWindowSide(int side) { largestWindowSide_ = std::clamp(side, 1, kLargestWindowSide); }

void Desktop::SetSize(int width, int height) {
  width_ = std::clamp(width, 0, kMaxDesktopSide);
  height_ = std::clamp(height, 0, kMaxDesktopSide);
  Touch();
}

void Desktop::Damage(const Rect& area) {
  const Rect on = area.Intersect(Rect{0, 0, width_, height_});
  if (on.Empty()) return;
  ++revision_;
  damage_ = damage_.Union(on);
  // Overlapping rectangles become one, so no pixel is composed twice.
  Rect grown = on;
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = damageRects_.begin(); it != damageRects_.end(); ++it) {
      if (it->Intersect(grown).Empty()) continue;
      grown = grown.Union(*it);
      damageRects_.erase(it);
      merged = true;
      break;
    }
  }
  damageRects_.push_back(grown);
  if (damageRects_.size() > kMaxDamageRects) damageRects_.assign(1, damage_);
  if (onChange_) onChange_();
}

Rect Desktop::TakeDamage() {
  const Rect taken = damage_;
  damage_ = Rect{};
  damageRects_.clear();
  return taken;
}

void Desktop::TakeDamageRects(std::vector<Rect>& into) {
  into.swap(damageRects_);
  damageRects_.clear();
  damage_ = Rect{};
}

Surface& Desktop::Scratch(int width, int height) const {
  if (scratch_.Width() < width || scratch_.Height() < height)
    // Each use writes the part it reads first, so the memory is not cleared.
    scratch_ = Surface(std::max(width, scratch_.Width()), std::max(height, scratch_.Height()), Surface::Unfilled{});
  return scratch_;
}

void Desktop::SetBackgroundColour(uint32_t colour) {
  background_ = colour & 0xFFFFFFu;
  Touch();
}

Form& Desktop::CreateForm(std::string className, std::string caption) {
  auto form = std::make_unique<Form>(*this, FormHandle{nextId_++});
  form->SetClassName(std::move(className));
  form->SetCaption(std::move(caption));
  Form& ref = *form;
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(BandStart(true)), std::move(form));
  return ref;
}

Form* Desktop::Get(FormHandle handle) const {
  if (!handle) return nullptr;
  for (const auto& f : order_)
    if (f->Handle() == handle) return f->Loaded() ? f.get() : nullptr;
  return nullptr;
}

bool Desktop::Unload(FormHandle handle) {
  Form* form = Get(handle);
  if (!form) return false;
  // From here on the form counts as unloaded, also for its own OnUnload.
  form->loaded_ = false;
  if (form->OnUnload) {
    EventLoop::Scope scope(loop_);
    form->OnUnload();
  }
  auto it = std::find_if(order_.begin(), order_.end(), [&](const auto& f) { return f.get() == form; });
  form->MarkUnloaded();
  if (active_ == handle) FormHidden(*form);
  unloaded_->push_back(std::move(*it));
  order_.erase(it);
  std::weak_ptr<std::vector<std::unique_ptr<Form>>> graveyard = unloaded_;
  loop_.DeferUntilUnwound([graveyard] {
    auto forms = graveyard.lock();
    if (!forms) return;
    const std::size_t before = DrawingMemoryInUse();
    forms->clear();
    // A screen's layers are large: their pages go back to the system, so
    // memory follows the screens that stay loaded.
    if (before >= DrawingMemoryInUse() + kGiveBackBytes) GiveBackFreedMemory();
  });
  Touch();
  return true;
}

FormHandle Desktop::Find(std::string_view className, std::string_view caption) const {
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const Form& f = **it;
    if ((className.empty() || EqualsFolded(f.ClassName(), className)) &&
        (caption.empty() || EqualsFolded(f.Caption(), caption)))
      return f.Handle();
  }
  return {};
}

bool Desktop::Activate(FormHandle handle) {
  Form* form = Get(handle);
  if (!form || !form->Visible() || !form->Enabled()) return false;
  if (active_ == handle) return true;
  Form* old = Get(active_);
  active_ = handle;
  RedrawFocused(old);
  RedrawFocused(form);
  if (old && old->OnLostFocus) old->OnLostFocus();
  if (active_ == handle && form->OnGotFocus) form->OnGotFocus();
  return true;
}

std::size_t Desktop::BandStart(bool topMost) const {
  if (!topMost) return 0;
  std::size_t i = 0;
  while (i < order_.size() && !order_[i]->TopMost()) ++i;
  return i;
}

void Desktop::Raise(Form& form, bool toBack) {
  auto it = std::find_if(order_.begin(), order_.end(), [&](const auto& f) { return f.get() == &form; });
  if (it == order_.end()) return;
  const auto before = it - order_.begin();
  auto owned = std::move(*it);
  order_.erase(it);
  // The top-most band starts at the first top-most form; the normal band ends there.
  const std::size_t topStart = BandStart(true);
  std::size_t at = 0;
  if (form.TopMost())
    at = toBack ? topStart : order_.size();
  else
    at = toBack ? 0 : topStart;
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
  // A form already in its place (every touch raises the form touched)
  // changes nothing on the display.
  if (static_cast<std::ptrdiff_t>(at) != before) Touch();
}

bool Desktop::PlaceBehind(FormHandle handle, FormHandle other) {
  Form* form = Get(handle);
  Form* behind = Get(other);
  if (!form || !behind || form == behind || form->TopMost() != behind->TopMost()) return false;
  auto at = [&](const Form* f) {
    return std::find_if(order_.begin(), order_.end(), [&](const auto& p) { return p.get() == f; });
  };
  auto it = at(form);
  auto owned = std::move(*it);
  order_.erase(it);
  order_.insert(at(behind), std::move(owned));
  Touch();
  return true;
}

void Desktop::RedrawFocused(Form* form) {
  if (!form) return;
  if (const Control* focused = form->FocusedControl()) form->Refresh(focused->Bounds());
}

void Desktop::FormHidden(Form& form) {
  if (active_ != form.Handle()) return;
  active_ = {};
  RedrawFocused(&form);
  if (form.OnLostFocus) form.OnLostFocus();
  // Like a window manager: the next visible form from the top takes over.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    Form& f = **it;
    if (&f != &form && f.Loaded() && f.Visible() && f.Enabled() && !f.ClickThrough()) {
      Activate(f.Handle());
      return;
    }
  }
}

FormHandle Desktop::FormAt(int x, int y) const {
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const Form& f = **it;
    if (!f.Visible() || f.ClickThrough()) continue;
    if (!InForm(f, x, y)) continue;
    const int lx = x - f.Left(), ly = y - f.Top();
    if (f.ColourKey() &&
        (f.ImageArea(Rect{lx, ly, 1, 1}).Pixel(0, 0) & 0xFFFFFFu) == (ArgbFromColour(*f.ColourKey()) & 0xFFFFFFu))
      continue;
    return f.Handle();
  }
  return {};
}

bool Desktop::IsFullyCovered(FormHandle handle) const {
  auto it = std::find_if(order_.begin(), order_.end(), [&](const auto& f) { return f->Handle() == handle; });
  if (it == order_.end()) return false;
  const Form& target = **it;
  const Rect seen = target.Bounds().Intersect(Rect{0, 0, width_, height_});
  if (!target.Visible() || seen.Empty()) return true;
  std::vector<const Form*> above;
  for (auto a = it + 1; a != order_.end(); ++a) {
    const Form& f = **a;
    if (!f.Visible() || f.ClickThrough() || f.Layered()) continue;
    // One plain form over the whole of it settles the question at once.
    if (!f.Clip() && f.Bounds().Contains(seen)) return true;
    if (!f.Bounds().Intersect(seen).Empty()) above.push_back(&f);
  }
  if (above.empty()) return false;
  // Otherwise look pixel by pixel at what of the target can be seen.
  for (int y = seen.y; y < seen.Bottom(); ++y) {
    for (int x = seen.x; x < seen.Right(); ++x) {
      if (!InForm(target, x, y)) continue;
      const bool covered = std::any_of(above.begin(), above.end(),
                                       [&](const Form* f) { return InForm(*f, x, y); });
      if (!covered) return false;
    }
  }
  return true;
}

}  // namespace dw::platform
