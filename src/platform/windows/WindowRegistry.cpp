/*
 * Routes each call on a window handle to the back end that the handle's top byte names, and puts
 * that byte back on the ids that back ends return. Actions pass through Live, which splits the
 * handle and asks the back end whether the window still exists, so a stale handle ends quietly
 * there. Listing and searching share Enumerate, which fixes the order of the kinds. Calls without
 * a window, such as key presses and the work area, go to the X11 back end alone.
 */
#include "platform/windows/WindowRegistry.h"

#include "platform/system/AsciiCase.h"

namespace dw::platform {
namespace {

// This order decides which window FindExact returns when windows of several kinds match.
constexpr std::array<WindowKind, kWindowKinds> kOrder{WindowKind::Form, WindowKind::X11, WindowKind::Bus};

}  // namespace

void WindowRegistry::SetBackEnd(WindowKind kind, std::unique_ptr<WindowBackEnd> backEnd) {
  // The registry owns the back end. Setting a kind again destroys the earlier one, so pointers
  // obtained from BackEnd must not be kept across this call.
  backEnds_[static_cast<std::size_t>(kind)] = std::move(backEnd);
}

WindowBackEnd* WindowRegistry::BackEnd(WindowKind kind) const {
  const auto i = static_cast<std::size_t>(kind);
  // The kind may come from the top byte of an arbitrary handle, so it can lie beyond the array.
  return i < backEnds_.size() ? backEnds_[i].get() : nullptr;
}

void WindowRegistry::Enumerate(const std::function<bool(WindowHandle)>& visit) const {
  for (WindowKind kind : kOrder) {
    WindowBackEnd* b = BackEnd(kind);
    if (!b) continue;
    // The loop runs over a list fetched once per back end, so visit may hide or close windows
    // without upsetting it. A window can be gone by the time it is visited.
    for (std::uint64_t id : b->TopLevel())
      if (!visit(MakeWindowHandle(kind, id))) return;
  }
}

std::vector<WindowHandle> WindowRegistry::TopLevel() const {
  std::vector<WindowHandle> out;
  Enumerate([&](WindowHandle h) {
    out.push_back(h);
    return true;
  });
  return out;
}

WindowHandle WindowRegistry::FindExact(const std::string& className, const std::string& caption) const {
  WindowHandle found = 0;
  Enumerate([&](WindowHandle h) {
    // The caption is compared first, so class names are fetched only for windows whose caption
    // already fits.
    if (!EqualsFolded(Caption(h), caption)) return true;
    for (const std::string& c : ClassNames(h))
      if (EqualsFolded(c, className)) {
        found = h;
        return false;
      }
    return true;
  });
  return found;
}

WindowBackEnd* WindowRegistry::Live(WindowHandle window, std::uint64_t& id) const {
  WindowBackEnd* b = BackEnd(KindOf(window));
  id = LocalIdOf(window);
  // Id 0 stands for no window. Handle 0 would otherwise pass as a form, because forms have kind 0.
  // The id is filled in even when the answer is nullptr, so callers go by the pointer.
  if (!b || id == 0 || !b->Alive(id)) return nullptr;
  return b;
}

bool WindowRegistry::Alive(WindowHandle window) const {
  std::uint64_t id;
  return Live(window, id) != nullptr;
}

std::string WindowRegistry::Caption(WindowHandle window) const {
  WindowBackEnd* b = BackEnd(KindOf(window));
  // Reading a gone window's caption answers "" by itself: no check first.
  return b && LocalIdOf(window) ? b->Caption(LocalIdOf(window)) : std::string();
}

std::vector<std::string> WindowRegistry::ClassNames(WindowHandle window) const {
  WindowBackEnd* b = BackEnd(KindOf(window));
  return b && LocalIdOf(window) ? b->ClassNames(LocalIdOf(window)) : std::vector<std::string>{};
}

std::vector<WindowHandle> WindowRegistry::Children(WindowHandle window) const {
  std::uint64_t id;
  WindowBackEnd* b = Live(window, id);
  std::vector<WindowHandle> out;
  if (!b) return out;
  // Children belong to the same back end as their parent and carry its kind.
  for (std::uint64_t child : b->Children(id)) out.push_back(MakeWindowHandle(KindOf(window), child));
  return out;
}

WindowHandle WindowRegistry::Owner(WindowHandle window) const {
  std::uint64_t id;
  WindowBackEnd* b = Live(window, id);
  const std::uint64_t owner = b ? b->Owner(id) : 0;
  // A bare owner id of 0 must stay 0: with a kind added, 0 for X11 would become a nonzero handle.
  return owner ? MakeWindowHandle(KindOf(window), owner) : 0;
}

std::optional<Rect> WindowRegistry::Bounds(WindowHandle window) const {
  std::uint64_t id;
  WindowBackEnd* b = Live(window, id);
  return b ? b->Bounds(id) : std::nullopt;
}

void WindowRegistry::Move(WindowHandle window, const Rect& to) const {
  // With runs the lambda at once and only for a live window, so capturing by reference is fine
  // here and in the methods below. The caller is not told when nothing was done.
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.Move(id, to); });
}
void WindowRegistry::Show(WindowHandle window) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.Show(id); });
}
void WindowRegistry::Hide(WindowHandle window) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.Hide(id); });
}
void WindowRegistry::Close(WindowHandle window) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.Close(id); });
}
void WindowRegistry::SetTopMost(WindowHandle window, bool on) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.SetTopMost(id, on); });
}
void WindowRegistry::Raise(WindowHandle window) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.Raise(id); });
}
void WindowRegistry::Lower(WindowHandle window) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.Lower(id); });
}
void WindowRegistry::SetOpacity(WindowHandle window, std::optional<int> alpha, bool clickThrough) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.SetOpacity(id, alpha, clickThrough); });
}
void WindowRegistry::Clip(WindowHandle window, const Rect& inside) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.Clip(id, inside); });
}
void WindowRegistry::SetFramed(WindowHandle window, bool on) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.SetFramed(id, on); });
}
void WindowRegistry::Repaint(WindowHandle window) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.Repaint(id); });
}
void WindowRegistry::SetForeground(WindowHandle window) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.SetForeground(id); });
}
void WindowRegistry::TypeKeys(WindowHandle window, const std::string& keys) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.TypeKeys(id, keys); });
}
void WindowRegistry::PostMessage(WindowHandle window, int message, std::int64_t wParam) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.PostMessage(id, message, wParam); });
}

void WindowRegistry::PostKey(WindowHandle window, int virtualKey) const {
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.PostKey(id, virtualKey); });
}

void WindowRegistry::PlaceBehind(WindowHandle window, WindowHandle other) const {
  // An id means something only to its own back end, so handles of different kinds cannot be
  // ordered against each other. Both windows have to be alive.
  if (KindOf(window) != KindOf(other) || !Alive(other)) return;
  std::uint64_t id;
  if (WindowBackEnd* b = Live(window, id)) b->PlaceBehind(id, LocalIdOf(other));
}

void WindowRegistry::Embed(WindowHandle window, WindowHandle parent) const {
  if (KindOf(window) == WindowKind::Form) return;
  // A parent that is no form, or a form that has gone, gives no rectangle, and the window stays
  // where it is. The form's top left corner is handed on as the offset.
  std::optional<Rect> at = KindOf(parent) == WindowKind::Form ? Bounds(parent) : std::nullopt;
  if (!at) return;
  std::uint64_t id;
  if (WindowBackEnd* b = Live(window, id)) b->Embed(id, at->x, at->y);
}

void WindowRegistry::Release(WindowHandle window, WindowHandle parent) const {
  // An id of another back end would name an unrelated window, so such a parent turns into 0, the
  // root.
  const std::uint64_t to = parent && KindOf(parent) == KindOf(window) ? LocalIdOf(parent) : 0;
  With(window, [&](WindowBackEnd& b, std::uint64_t id) { b.Release(id, to); });
}

WindowHandle WindowRegistry::Foreground() const {
  // X11 is asked first and answers 0 while the program's own display window is active; only then
  // can one of the forms be the foreground window. Bus windows are not asked.
  if (WindowBackEnd* x = BackEnd(WindowKind::X11))
    if (const std::uint64_t id = x->Foreground()) return MakeWindowHandle(WindowKind::X11, id);
  if (WindowBackEnd* forms = BackEnd(WindowKind::Form))
    if (const std::uint64_t id = forms->Foreground()) return MakeWindowHandle(WindowKind::Form, id);
  return 0;
}

void WindowRegistry::PressKey(int virtualKey) const {
  // Without an X11 back end the key press is dropped.
  if (WindowBackEnd* x = BackEnd(WindowKind::X11)) x->PressKey(virtualKey);
}

void WindowRegistry::KeyEvent(int virtualKey, bool down) const {
  if (WindowBackEnd* x = BackEnd(WindowKind::X11)) x->KeyEvent(virtualKey, down);
}

std::optional<Rect> WindowRegistry::WorkArea() const {
  WindowBackEnd* x = BackEnd(WindowKind::X11);
  return x ? x->WorkArea() : std::nullopt;
}

WindowHandle WindowRegistry::EmbeddedChild(const std::string& caption) const {
  WindowBackEnd* x = BackEnd(WindowKind::X11);
  const std::uint64_t id = x ? x->EmbeddedChild(caption) : 0;
  return id ? MakeWindowHandle(WindowKind::X11, id) : 0;
}

}  // namespace dw::platform
