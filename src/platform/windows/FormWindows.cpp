/*
 * Applies window operations to the forms of the desktop. Methods that take an id find the form
 * through Get at the time of the call, so an unknown id is ignored or gives an empty answer. Typed
 * text goes through ParseSendKeys, then KeyOfCharacter for strokes without a virtual key, then
 * Deliver, which calls the form's handlers directly.
 */
#include "platform/windows/FormWindows.h"

#include "platform/forms/Form.h"
#include "platform/windows/SendKeys.h"

namespace dw::platform {
namespace {

// A key as a keyboard gives it: down, its character when it has one, up.
// The handlers are copied first: one of them may unload the form.
void Deliver(Form& form, int virtualKey, int shift, int character) {
  const KeyHandler down = form.OnKeyDown, up = form.OnKeyUp;
  const CharHandler press = form.OnKeyPress;
  int key = virtualKey;
  if (down) down(key, shift);
  if (character && press) press(character);
  // Set again so that the up handler gets the original key whatever the down handler did to the
  // variable.
  key = virtualKey;
  if (up) up(key, shift);
}

// The virtual key a plain ASCII character is typed with, and whether it
// needs Shift; 0 for characters without a key of their own.
int KeyOfCharacter(std::uint32_t c, bool& shifted) {
  // Both 'a' and 'A' give key 65, the second with shifted true; '!' gives 0 with shifted false.
  shifted = c >= 'A' && c <= 'Z';
  if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<int>(c);
  return 0;
}

}  // namespace

FormWindows::FormWindows(std::function<Desktop*()> desktop, std::function<void()> raiseDisplay)
    : desktop_(std::move(desktop)), raiseDisplay_(std::move(raiseDisplay)) {}

// The pointer holds only until the form is unloaded, so callers fetch it anew and do not store it.
Form* FormWindows::Get(std::uint64_t id) const {
  Desktop* desktop = desktop_ ? desktop_() : nullptr;
  return desktop ? desktop->Get(FormHandle{id}) : nullptr;
}

std::vector<std::uint64_t> FormWindows::TopLevel() {
  std::vector<std::uint64_t> out;
  Desktop* desktop = desktop_ ? desktop_() : nullptr;
  if (!desktop) return out;
  const auto& order = desktop->ZOrder();
  out.reserve(order.size());
  // Walked from the back, so the last form in the desktop's order comes first in the answer; forms
  // that are not loaded are left out.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if ((*it)->Loaded()) out.push_back((*it)->Handle().id);
  return out;
}

bool FormWindows::Alive(std::uint64_t id) { return Get(id) != nullptr; }

std::string FormWindows::Caption(std::uint64_t id) {
  const Form* form = Get(id);
  return form ? form->Caption() : std::string();
}

std::vector<std::string> FormWindows::ClassNames(std::uint64_t id) {
  const Form* form = Get(id);
  if (!form) return {};
  return {form->ClassName()};
}

std::optional<Rect> FormWindows::Bounds(std::uint64_t id) {
  const Form* form = Get(id);
  if (!form) return std::nullopt;
  return form->Bounds();
}

void FormWindows::Move(std::uint64_t id, const Rect& to) {
  if (Form* form = Get(id)) form->SetBounds(to.x, to.y, to.w, to.h);
}

void FormWindows::Show(std::uint64_t id) {
  if (Form* form = Get(id)) form->Show(false);
}

void FormWindows::Hide(std::uint64_t id) {
  if (Form* form = Get(id)) {
    // Hiding also ends the topmost state, and Show above does not ask for it again, so a caller
    // who wants it back must call SetTopMost.
    form->SetTopMost(false);
    form->Hide();
  }
}

void FormWindows::Close(std::uint64_t id) {
  if (Form* form = Get(id)) form->GetDesktop().Unload(form->Handle());
}

void FormWindows::SetTopMost(std::uint64_t id, bool on) {
  if (Form* form = Get(id)) form->SetTopMost(on);
}

void FormWindows::Raise(std::uint64_t id) {
  if (Form* form = Get(id)) form->ZOrder(false);
}

void FormWindows::Lower(std::uint64_t id) {
  if (Form* form = Get(id)) form->ZOrder(true);
}

void FormWindows::PlaceBehind(std::uint64_t id, std::uint64_t other) {
  if (Form* form = Get(id)) form->GetDesktop().PlaceBehind(FormHandle{id}, FormHandle{other});
}

void FormWindows::SetOpacity(std::uint64_t id, std::optional<int> alpha, bool clickThrough) {
  Form* form = Get(id);
  if (!form) return;
  form->SetOpacity(alpha.value_or(255));
  // Without an alpha the form goes back to 255 and takes clicks again, whatever clickThrough says.
  form->SetClickThrough(alpha.has_value() && clickThrough);
}

void FormWindows::Clip(std::uint64_t id, const Rect& inside) {
  if (Form* form = Get(id)) form->SetClip(Region::FromRects(form->Width(), form->Height(), {inside}));
}

void FormWindows::Repaint(std::uint64_t id) {
  if (Form* form = Get(id)) form->Refresh();
}

void FormWindows::SetForeground(std::uint64_t id) {
  Form* form = Get(id);
  if (!form) return;
  form->ZOrder();
  // A hidden form is moved in the order but not activated, while the display window is raised in
  // both cases.
  if (form->Visible()) form->GetDesktop().Activate(form->Handle());
  // The program's own display window comes to the front of the desktop.
  if (raiseDisplay_) raiseDisplay_();
}

std::uint64_t FormWindows::Foreground() {
  Desktop* desktop = desktop_ ? desktop_() : nullptr;
  return desktop ? desktop->Active().id : 0;
}

void FormWindows::TypeKeys(std::uint64_t id, const std::string& keys) {
  for (const KeyStroke& stroke : ParseSendKeys(keys).strokes) {
    // Looked up for each stroke, because a handler run by the stroke before may have unloaded the
    // form; the remaining strokes are then dropped.
    Form* form = Get(id);
    if (!form) return;
    bool shifted = false;
    int vk = stroke.virtualKey;
    int character = 0;
    if (vk == 0) {
      vk = KeyOfCharacter(stroke.character, shifted);
      // The character is passed on even when no key was found: '!' arrives as key 0 with character
      // 33.
      if (stroke.character < 0x80) character = static_cast<int>(stroke.character);
    } else if (vk == 13 || vk == 8 || vk == 9 || vk == 27) {
      // Enter, Backspace, Tab and Escape have character codes equal to their virtual keys, so they
      // reach the press handler too; other named keys give down and up alone.
      character = vk;
    }
    // A bit mask: 1 for Shift, 2 for Ctrl, 4 for Alt. An 'A' typed without modifiers gives 1
    // through shifted, and with Ctrl it gives 3.
    const int shift = ((stroke.modifiers & kSendShift) || shifted ? 1 : 0) | (stroke.modifiers & kSendCtrl ? 2 : 0) |
                      (stroke.modifiers & kSendAlt ? 4 : 0);
    Deliver(*form, vk, shift, character);
  }
}

void FormWindows::PostKey(std::uint64_t id, int virtualKey) {
  // Character 0 means that the press handler is not called, even for Enter, unlike in TypeKeys.
  if (Form* form = Get(id)) Deliver(*form, virtualKey, 0, 0);
}

}  // namespace dw::platform
