/*
 * Carries out the window operations on other programs' windows through Xlib. Each call fetches the
 * shared connection anew and gives an empty answer or does nothing when there is none. Where a
 * window manager runs, stacking state and activation are requested from it with messages to the
 * root window; without one the code acts on the windows directly. Positions are converted between
 * root coordinates and those of the program's own display window, whose id the ownWindow_ callback
 * supplies and which is left out of the lists. Typed keys go through the send-keys parser, then to
 * keysyms, then to XTest.
 */
#include "platform/windows/X11Windows.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <algorithm>
#include <memory>

#include "platform/system/Log.h"
#include "platform/windows/SendKeys.h"
#include "platform/windows/VirtualKeySyms.h"
#include "platform/display/XConnection.h"

namespace dw::platform {
namespace {

// Property reads stop at this many 32-bit units (a caption of 64 KiB).
constexpr long kMaxPropertyLongs = 16384;
// Frame bits of _MOTIF_WM_HINTS: the flag that the decorations field counts.
constexpr unsigned long kMotifDecorations = 2;

// Xlib allocates the memory it hands out, so it has to go back through XFree and not through
// delete.
struct XFreeDeleter {
  void operator()(void* p) const {
    if (p) XFree(p);
  }
};

// The raw items of a property of the given type and format 32 or 8; empty
// when the window or the property is missing.
struct Property {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  std::unique_ptr<unsigned char, XFreeDeleter> data;
};

// Passing a type filters: a property of another type comes back with its real type but without
// items. Callers therefore check the format or type before they use the data.
Property Read(Display* d, Window w, Atom property, Atom type) {
  Property p;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, property, 0, kMaxPropertyLongs, False, type, &p.type, &p.format, &p.count, &after,
                         &data) != Success)
    return {};
  // The buffer gets its owner at once, so it is freed on whichever way the caller leaves.
  p.data.reset(data);
  if (p.type == None) p.count = 0;
  return p;
}

// The window's parent and root; false when the window cannot be asked.
bool ParentOfXWindow(Display* d, Window w, Window& parent, Window& root) {
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return false;
  // The server's reply includes a child list that is not needed here but still has to be freed.
  if (children) XFree(children);
  return true;
}

std::vector<unsigned long> ReadLongs(Display* d, Window w, Atom property, Atom type) {
  Property p = Read(d, w, property, type);
  std::vector<unsigned long> out;
  if (p.format != 32 || !p.data) return out;
  // Xlib delivers format 32 items as C longs, which take 8 bytes each on 64-bit Linux. Reading
  // them as 32-bit integers would give wrong values there.
  const auto* longs = reinterpret_cast<const unsigned long*>(p.data.get());
  out.assign(longs, longs + p.count);
  return out;
}

std::string Latin1ToUtf8(const unsigned char* s, std::size_t n) {
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // 0xE9 becomes two bytes: 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

Window Root(Display* d) { return DefaultRootWindow(d); }

}  // namespace

X11Windows::X11Windows(std::function<unsigned long()> ownWindow) : ownWindow_(std::move(ownWindow)) {}

unsigned long X11Windows::Intern(Display* d, const char* name) {
  // Atom numbers belong to one server, so the cache is dropped when the connection is a different
  // one. Otherwise it saves a round trip to the server for each repeated name.
  if (atomsOf_ != d) {
    atoms_.clear();
    atomsOf_ = d;
  }
  auto it = atoms_.find(name);
  if (it != atoms_.end()) return it->second;
  const ::Atom a = XInternAtom(d, name, False);
  atoms_.emplace(name, a);
  return a;
}

bool X11Windows::HasWindowManager() {
  Display* d = XConnection::Get();
  if (!d) return false;
  XErrorTrap trap(d, false);
  const ::Atom check = Intern(d, "_NET_SUPPORTING_WM_CHECK");
  const auto onRoot = ReadLongs(d, Root(d), check, XA_WINDOW);
  if (onRoot.empty() || onRoot[0] == 0) return false;
  // A manager that died leaves the root's property behind: its own window
  // must name itself.
  const auto onChild = ReadLongs(d, onRoot[0], check, XA_WINDOW);
  return !onChild.empty() && onChild[0] == onRoot[0];
}

std::vector<std::uint64_t> X11Windows::TopLevel() {
  Display* d = XConnection::Get();
  std::vector<std::uint64_t> out;
  if (!d) return out;
  std::vector<unsigned long> bottomUp;
  if (HasWindowManager()) {
    XErrorTrap trap(d, false);
    // The manager lists its client windows from the bottom up, as XQueryTree does below, so one
    // reversal serves both branches.
    bottomUp = ReadLongs(d, Root(d), Intern(d, "_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
  } else {
    XErrorTrap trap(d, false);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, Root(d), &root, &parent, &children, &n) && children) bottomUp.assign(children, children + n);
    if (children) XFree(children);
  }
  // The display window is left out because the forms it shows are listed by their own back end.
  const unsigned long own = ownWindow_ ? ownWindow_() : 0;
  out.reserve(bottomUp.size());
  for (auto it = bottomUp.rbegin(); it != bottomUp.rend(); ++it)
    if (*it != 0 && *it != own) out.push_back(*it);
  return out;
}

bool X11Windows::Alive(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d || id == 0) return false;
  XErrorTrap trap(d, false);
  XWindowAttributes a;
  // Asking for the attributes costs a round trip and fails for a window that no longer exists. The
  // answer can be out of date by the next request, so the methods that act set an error trap of
  // their own.
  return XGetWindowAttributes(d, id, &a) != 0;
}

std::string X11Windows::Caption(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d) return {};
  XErrorTrap trap(d, false);
  Property net = Read(d, id, Intern(d, "_NET_WM_NAME"), Intern(d, "UTF8_STRING"));
  // A UTF-8 name that is set but empty is the answer too; the older WM_NAME is read only when
  // there is no such name.
  if (net.format == 8 && net.type == Intern(d, "UTF8_STRING"))
    return net.data ? std::string(reinterpret_cast<const char*>(net.data.get()), net.count) : std::string();
  Property old = Read(d, id, XA_WM_NAME, AnyPropertyType);
  if (old.format != 8 || !old.data) return {};
  if (old.type == Intern(d, "UTF8_STRING")) return std::string(reinterpret_cast<const char*>(old.data.get()), old.count);
  if (old.type == XA_STRING) return Latin1ToUtf8(old.data.get(), old.count);
  // Compound text: Xlib converts it.
  XTextProperty text{old.data.get(), old.type, old.format, old.count};
  char** list = nullptr;
  int n = 0;
  std::string out;
  // Negative results are errors, while a positive one counts characters that could not be
  // converted. Such text is still used.
  if (Xutf8TextPropertyToTextList(d, &text, &list, &n) >= Success && list) {
    if (n > 0 && list[0]) out = list[0];
    XFreeStringList(list);
  }
  return out;
}

std::vector<std::string> X11Windows::ClassNames(std::uint64_t id) {
  Display* d = XConnection::Get();
  std::vector<std::string> out;
  if (!d) return out;
  XErrorTrap trap(d, false);
  XClassHint hint{nullptr, nullptr};
  if (XGetClassHint(d, id, &hint)) {
    // The instance name comes before the class name, and both strings are allocated separately by
    // Xlib.
    if (hint.res_name) out.emplace_back(hint.res_name);
    if (hint.res_class) out.emplace_back(hint.res_class);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  // A panel and the desktop answer to the class names the system's own
  // taskbar and desktop windows have, which skins look for.
  for (unsigned long type : ReadLongs(d, id, Intern(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM)) {
    if (type == Intern(d, "_NET_WM_WINDOW_TYPE_DOCK")) out.emplace_back("Shell_TrayWnd");
    if (type == Intern(d, "_NET_WM_WINDOW_TYPE_DESKTOP")) out.emplace_back("Progman");
  }
  return out;
}

std::vector<std::uint64_t> X11Windows::Children(std::uint64_t id) {
  Display* d = XConnection::Get();
  std::vector<std::uint64_t> out;
  if (!d) return out;
  XErrorTrap trap(d, false);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, id, &root, &parent, &children, &n) && children)
    for (unsigned int i = n; i-- > 0;) out.push_back(children[i]);
  if (children) XFree(children);
  return out;
}

std::uint64_t X11Windows::Owner(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d) return 0;
  XErrorTrap trap(d, false);
  Window owner = 0;
  // The owner is the window named in the transient-for hint, not the parent in the window tree,
  // which is often just the manager's frame.
  return XGetTransientForHint(d, id, &owner) ? owner : 0;
}

// Finds the root position of the display window's top left corner, which Bounds subtracts and Move
// adds. Without a display window it is 0, 0, and display coordinates are then root coordinates.
void X11Windows::Origin(Display* d, int& x, int& y) {
  x = y = 0;
  const unsigned long own = ownWindow_ ? ownWindow_() : 0;
  if (!own) return;
  XErrorTrap trap(d, false);
  Window child = 0;
  if (!XTranslateCoordinates(d, own, Root(d), 0, 0, &x, &y, &child)) x = y = 0;
}

std::optional<Rect> X11Windows::Bounds(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d) return std::nullopt;
  XErrorTrap trap(d, false);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, id, &a)) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give x and y relative to the parent, which may be a manager's frame, so the
  // position is taken from a translation to the root instead.
  if (!XTranslateCoordinates(d, id, Root(d), 0, 0, &x, &y, &child)) return std::nullopt;
  int ox = 0, oy = 0;
  Origin(d, ox, oy);
  // With the display window at 100, 50 on the root, a window at 130, 90 is reported at 30, 40.
  return Rect{x - ox, y - oy, a.width, a.height};
}

void X11Windows::Move(std::uint64_t id, const Rect& to) {
  Display* d = XConnection::Get();
  if (!d) return;
  XErrorTrap trap(d);
  Window root = 0, parent = 0;
  if (!ParentOfXWindow(d, id, parent, root)) return;
  int x = to.x, y = to.y;
  // A window inside our display window is placed in its coordinates, which
  // are ours; any other by root position.
  const unsigned long own = ownWindow_ ? ownWindow_() : 0;
  // The test is for our own window and not for the root, because a managed window usually has a
  // frame as its parent and is still placed by root position.
  if (!own || parent != own) {
    int ox = 0, oy = 0;
    Origin(d, ox, oy);
    x += ox;
    y += oy;
  }
  // X refuses a width or height of 0 with an error, so the smallest size is 1 by 1.
  XMoveResizeWindow(d, id, x, y, static_cast<unsigned>(std::max(to.w, 1)), static_cast<unsigned>(std::max(to.h, 1)));
}

void X11Windows::Show(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d) return;
  XErrorTrap trap(d);
  // A user time of 0 asks the window manager not to give it the focus.
  const unsigned long zero = 0;
  // The property has to be set before the window is mapped, since the manager reads it when the
  // window appears.
  XChangeProperty(d, id, Intern(d, "_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&zero), 1);
  XMapWindow(d, id);
}

void X11Windows::Hide(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d) return;
  // The state is taken off while the manager still looks after the window; after the withdrawal it
  // would no longer act on the request.
  ChangeState(d, id, false, "_NET_WM_STATE_ABOVE");
  XErrorTrap trap(d);
  // Withdrawing also notifies the manager, so it gives the window up even if it was already
  // unmapped, as an iconified one is.
  XWithdrawWindow(d, id, DefaultScreen(d));
}

void X11Windows::Close(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d) return;
  XErrorTrap trap(d);
  const ::Atom deleteWindow = Intern(d, "WM_DELETE_WINDOW");
  ::Atom* protocols = nullptr;
  int n = 0;
  bool asks = false;
  if (XGetWMProtocols(d, id, &protocols, &n) && protocols) {
    // Only a program that lists WM_DELETE_WINDOW has promised to react to the message sent below.
    asks = std::find(protocols, protocols + n, deleteWindow) != protocols + n;
    XFree(protocols);
  }
  // Disconnecting hits the whole program: its other windows go too.
  if (!asks) {
    // A program that cannot be asked is disconnected from the server.
    XKillClient(d, id);
    return;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = id;
  e.xclient.message_type = Intern(d, "WM_PROTOCOLS");
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(deleteWindow);
  e.xclient.data.l[1] = CurrentTime;
  // This only asks. The program may show a question first or refuse, so the window can still be
  // alive after the call.
  XSendEvent(d, id, False, NoEventMask, &e);
}

// Adds or removes one entry of the window's state list. A running manager gets a request, and the
// property is then brought into line as well, which is what counts while the window is not mapped.
void X11Windows::ChangeState(Display* d, unsigned long window, bool add, const char* state) {
  XErrorTrap trap(d);
  const ::Atom wmState = Intern(d, "_NET_WM_STATE"), entry = Intern(d, state);
  if (HasWindowManager()) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = wmState;
    e.xclient.format = 32;
    e.xclient.data.l[0] = add ? 1 : 0;
    e.xclient.data.l[1] = static_cast<long>(entry);
    e.xclient.data.l[3] = 2;  // a request of a pager, not of the program
    // The message goes to the root with the masks that a window manager selects there, so the
    // manager receives it and not the window's program.
    XSendEvent(d, Root(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  }
  // A window that is not mapped keeps its state in its own property.
  std::vector<unsigned long> now = ReadLongs(d, window, wmState, XA_ATOM);
  const bool has = std::find(now.begin(), now.end(), entry) != now.end();
  // Already as wanted: writing again would only cause needless property events.
  if (add == has) return;
  if (add)
    now.push_back(entry);
  else
    now.erase(std::remove(now.begin(), now.end(), entry), now.end());
  // The whole list is replaced, so the other states survive only because they were read first.
  XChangeProperty(d, window, wmState, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(now.data()),
                  static_cast<int>(now.size()));
}

void X11Windows::SetTopMost(std::uint64_t id, bool on) {
  Display* d = XConnection::Get();
  if (!d) return;
  if (HasWindowManager()) {
    ChangeState(d, id, on, "_NET_WM_STATE_ABOVE");
    return;
  }
  // Without a manager nothing keeps a window above: it is raised once.
  if (on) Raise(id);
}

void X11Windows::Raise(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d) return;
  XErrorTrap trap(d);
  XRaiseWindow(d, id);
}

void X11Windows::Lower(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d) return;
  XErrorTrap trap(d);
  XLowerWindow(d, id);
}

void X11Windows::PlaceBehind(std::uint64_t id, std::uint64_t other) {
  Display* d = XConnection::Get();
  if (!d) return;
  XErrorTrap trap(d);
  XWindowChanges changes{};
  changes.sibling = other;
  changes.stack_mode = Below;
  // Under a manager the two windows may sit in different frames and are then no siblings, which a
  // plain restacking request would fail on. This Xlib call passes the request on to the manager in
  // that case.
  XReconfigureWMWindow(d, id, DefaultScreen(d), CWSibling | CWStackMode, &changes);
}

void X11Windows::SetOpacity(std::uint64_t id, std::optional<int> alpha, bool clickThrough) {
  Display* d = XConnection::Get();
  if (!d) return;
  XErrorTrap trap(d);
  const ::Atom opacity = Intern(d, "_NET_WM_WINDOW_OPACITY");
  if (!alpha) {
    XDeleteProperty(d, id, opacity);
  } else {
    // 0xFFFFFFFF is opaque: the alpha byte in each of the four bytes.
    const unsigned long value = static_cast<unsigned long>(std::clamp(*alpha, 0, 255)) * 0x01010101UL;
    XChangeProperty(d, id, opacity, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&value),
                    1);
  }
  // An empty input region lets the pointer through; none gives the whole
  // window its input back.
  int eventBase = 0, errorBase = 0;
  // The opacity is already set here, so a server without XFixes loses only the click-through part.
  if (!XFixesQueryExtension(d, &eventBase, &errorBase)) return;
  if (alpha && clickThrough) {
    const XserverRegion empty = XFixesCreateRegion(d, nullptr, 0);
    XFixesSetWindowShapeRegion(d, id, ShapeInput, 0, 0, empty);
    // The server has applied the region by now and does not need it any longer.
    XFixesDestroyRegion(d, empty);
  } else {
    XFixesSetWindowShapeRegion(d, id, ShapeInput, 0, 0, None);
  }
}

void X11Windows::Clip(std::uint64_t id, const Rect& inside) {
  Display* d = XConnection::Get();
  if (!d) return;
  int eventBase = 0, errorBase = 0;
  if (!XShapeQueryExtension(d, &eventBase, &errorBase)) return;
  XErrorTrap trap(d);
  // The protocol has only 16 bits per value. An x of 40000 would wrap round to -25536 without the
  // clamp; with it the value stops at 32767.
  XRectangle r{static_cast<short>(std::clamp(inside.x, -32768, 32767)),
               static_cast<short>(std::clamp(inside.y, -32768, 32767)),
               static_cast<unsigned short>(std::clamp(inside.w, 0, 65535)),
               static_cast<unsigned short>(std::clamp(inside.h, 0, 65535))};
  // ShapeSet replaces any earlier shape, so a second Clip does not cut within the first. A width
  // or height of 0 leaves nothing of the window visible.
  XShapeCombineRectangles(d, id, ShapeBounding, 0, 0, &r, 1, ShapeSet, Unsorted);
}

void X11Windows::SetFramed(std::uint64_t id, bool on) {
  Display* d = XConnection::Get();
  if (!d) return;
  XErrorTrap trap(d);
  // Only the decorations field is flagged as valid, so the zeros in the other fields have no
  // effect. Hints the program had set itself are overwritten.
  const unsigned long hints[5] = {kMotifDecorations, 0, on ? 1UL : 0UL, 0, 0};
  const ::Atom motif = Intern(d, "_MOTIF_WM_HINTS");
  XChangeProperty(d, id, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

void X11Windows::Embed(std::uint64_t id, int dx, int dy) {
  Display* d = XConnection::Get();
  const unsigned long own = ownWindow_ ? ownWindow_() : 0;
  if (!d || !own) return;
  const std::optional<Rect> at = Bounds(id);
  if (!at) return;
  XErrorTrap trap(d);
  XReparentWindow(d, id, own, at->x + dx, at->y + dy);
}

void X11Windows::Release(std::uint64_t id, std::uint64_t parent) {
  Display* d = XConnection::Get();
  const unsigned long own = ownWindow_ ? ownWindow_() : 0;
  if (!d || !own) return;
  XErrorTrap trap(d);
  Window root = 0, up = 0;
  // Only a window that is still a direct child of the display window is given back; a second call
  // for the same window does nothing.
  if (!ParentOfXWindow(d, id, up, root) || up != own) return;
  const Window to = parent ? parent : root;
  int x = 0, y = 0;
  Window child = 0;
  // The position has to be worked out before the move to the new parent, since it depends on where
  // the window now hangs in the tree.
  if (!XTranslateCoordinates(d, id, to, 0, 0, &x, &y, &child)) x = y = 0;
  XReparentWindow(d, id, to, x, y);
}

void X11Windows::Repaint(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d) return;
  XErrorTrap trap(d);
  // A width and height of 0 reach to the window's edges, and True makes the server send expose
  // events, on which the program draws itself again.
  XClearArea(d, id, 0, 0, 0, 0, True);
}

void X11Windows::SetForeground(std::uint64_t id) {
  Display* d = XConnection::Get();
  if (!d) return;
  // Under a manager the focus is requested and not taken, so the window may become active only
  // some time after this returns.
  if (HasWindowManager()) {
    XErrorTrap trap(d);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = Intern(d, "_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // a pager's request: honoured at once
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, Root(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    return;
  }
  XErrorTrap trap(d);
  XRaiseWindow(d, id);
  XWindowAttributes a;
  // Only a viewable window can take the focus.
  if (XGetWindowAttributes(d, id, &a) && a.map_state == IsViewable) XSetInputFocus(d, id, RevertToParent, CurrentTime);
}

std::uint64_t X11Windows::Foreground() {
  Display* d = XConnection::Get();
  if (!d) return 0;
  const unsigned long own = ownWindow_ ? ownWindow_() : 0;
  unsigned long active = 0;
  if (HasWindowManager()) {
    XErrorTrap trap(d, false);
    const auto v = ReadLongs(d, Root(d), Intern(d, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
    active = v.empty() ? 0 : v[0];
  } else {
    XErrorTrap trap(d, false);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // PointerRoot is a mode in which the focus follows the pointer, not a window that could be
    // asked for its parent.
    if (focus == PointerRoot) focus = 0;
    // The focus may sit on an inner window: its top-level window counts.
    for (int depth = 0; focus && depth < 64; ++depth) {
      Window root = 0, parent = 0;
      Window* children = nullptr;
      unsigned int n = 0;
      if (!XQueryTree(d, focus, &root, &parent, &children, &n)) {
        focus = 0;
        break;
      }
      if (children) XFree(children);
      // The walk also stops below the display window, so an embedded window is reported as itself
      // and not as the window around it.
      if (parent == root || parent == own) break;
      focus = parent;
    }
    active = focus;
  }
  // For the display window the answer is 0, which lets the registry go on to ask the forms.
  return active == own ? 0 : active;
}

// Presses and releases one key through XTest, with its modifiers held around it. The keys go to
// whichever window has the focus. False means the keyboard has no key for the keysym and nothing
// was sent. Callers check first that the server has XTest.
bool X11Windows::FakeKey(Display* d, unsigned long keysym, int modifiers) {
  if (keysym == 0) return false;
  const KeyCode code = XKeysymToKeycode(d, keysym);
  if (code == 0) return false;
  // A keysym on the key's second level needs Shift.
  if (XkbKeycodeToKeysym(d, code, 0, 0) != keysym && XkbKeycodeToKeysym(d, code, 0, 1) == keysym)
    modifiers |= kSendShift;
  struct Held {
    int bit;
    unsigned long sym;
  };
  const Held held[] = {{kSendShift, XK_Shift_L}, {kSendCtrl, XK_Control_L}, {kSendAlt, XK_Alt_L}};
  // Modifiers go down before the key and come up after it; a release left out would leave the
  // modifier held for the whole system.
  for (const Held& h : held)
    if (modifiers & h.bit) XTestFakeKeyEvent(d, XKeysymToKeycode(d, h.sym), True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  for (const Held& h : held)
    if (modifiers & h.bit) XTestFakeKeyEvent(d, XKeysymToKeycode(d, h.sym), False, CurrentTime);
  return true;
}

// The window id is not used: the strokes land where the focus is, so the window has to be in front
// already. Problems found by the parser are not reported here, only characters and keys the
// keyboard lacks.
void X11Windows::TypeKeys(std::uint64_t, const std::string& keys) {
  Display* d = XConnection::Get();
  if (!d) return;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor)) {
    WritePlatformLog("X11Windows: no XTest on this X server; no keys typed");
    return;
  }
  XErrorTrap trap(d);
  int missing = 0;
  for (const KeyStroke& k : ParseSendKeys(keys).strokes) {
    const unsigned long sym = k.virtualKey ? KeysymOfVirtualKey(k.virtualKey) : KeysymOfCharacter(k.character);
    if (!FakeKey(d, sym, k.modifiers)) ++missing;
  }
  // Returns once the server has taken every key.
  XSync(d, False);
  if (missing)
    WritePlatformLog("X11Windows: " + std::to_string(missing) + " key(s) have no key on this keyboard; not typed");
}

void X11Windows::PostKey(std::uint64_t id, int virtualKey) {
  Display* d = XConnection::Get();
  if (!d) return;
  const KeyCode code = XKeysymToKeycode(d, KeysymOfVirtualKey(virtualKey));
  if (code == 0) return;
  XErrorTrap trap(d);
  // The modifier state stays 0 from this initialisation, so the window sees a bare key.
  XEvent e{};
  e.xkey.display = d;
  e.xkey.window = id;
  e.xkey.root = Root(d);
  e.xkey.time = CurrentTime;
  e.xkey.keycode = code;
  e.xkey.same_screen = True;
  for (int type : {KeyPress, KeyRelease}) {
    e.xkey.type = type;
    // The event is addressed to the window, so neither the focus nor XTest is needed. It is marked
    // as sent by a program, and some programs ignore such events.
    XSendEvent(d, id, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
  }
}

void X11Windows::PressKey(int virtualKey) {
  Display* d = XConnection::Get();
  if (!d) return;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor)) return;
  XErrorTrap trap(d);
  // No modifiers are added here. For Alt+Tab a caller sends KeyEvent(18, true), PressKey(9) and
  // KeyEvent(18, false).
  FakeKey(d, KeysymOfVirtualKey(virtualKey), 0);
}

void X11Windows::KeyEvent(int virtualKey, bool down) {
  Display* d = XConnection::Get();
  if (!d) return;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor)) return;
  const unsigned long sym = KeysymOfVirtualKey(virtualKey);
  const KeyCode code = sym ? XKeysymToKeycode(d, sym) : 0;
  if (code == 0) return;
  XErrorTrap trap(d);
  // Only one half of a stroke is sent, so whoever sends a key down has to send it up again.
  XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
  // The event would otherwise wait in Xlib's buffer until some later request.
  XFlush(d);
}

std::optional<Rect> X11Windows::WorkArea() {
  Display* d = XConnection::Get();
  if (!d) return std::nullopt;
  XErrorTrap trap(d, false);
  const auto area = ReadLongs(d, Root(d), Intern(d, "_NET_WORKAREA"), XA_CARDINAL);
  // The property holds four numbers for each desktop, and those of the first desktop are used.
  // Without a manager that sets it, the whole screen counts as usable.
  if (area.size() >= 4)
    return Rect::Make(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                      static_cast<int>(area[3]));
  return Rect{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}

std::uint64_t X11Windows::EmbeddedChild(const std::string& caption) {
  const unsigned long own = ownWindow_ ? ownWindow_() : 0;
  if (!own) return 0;
  // Captions are compared byte for byte here, with letter case, unlike in the registry's
  // FindExact. Children lists the top window first, so that one wins when captions are equal.
  for (std::uint64_t child : Children(own))
    if (Caption(child) == caption) return child;
  return 0;
}

}  // namespace dw::platform
