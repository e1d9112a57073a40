// The window finder over 200 other programs' X windows: FindAppWindow with
// a caption no window has, so it walks them all (its listing and one
// caption read per window). Next to it, measured in the same run, the
// floor: the server's list of windows and each window's name fetched once
// (XQueryTree, XFetchName). The counter "times_name_fetch" is the finder's
// time over the floor's (1 = as fast; the goal is at most 3). Needs an X
// server of its own: run it as `tests/support/with-xvfb.sh 1024x768x24 build/WindowFinderBench`;
// without DISPLAY it reports an error and measures nothing.
//
// The windows and both connections are made once and kept for the whole
// run: the benchmark library calls the function once per trial and per
// repetition, and a server whose last client left resets (or, caught in
// the middle of that, refuses the next connection), which failed a run
// and left its repetitions with unequal counts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/windows/WindowRegistry.h"
#include "platform/display/XConnection.h"
#include "shell/App.h"
#include "shell/AppWindows.h"

// Last: Xlib's macros (None, Status, Bool) clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindows = 200;

// Other programs' windows: a connection of their own, each window with a
// caption (both name properties, as toolkits set them) and a class.
class OtherPrograms {
 public:
  OtherPrograms() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    for (int i = 0; i < kWindows; ++i) {
      const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), i, i, 50, 50, 0, 0, 0);
      const std::string caption = "Program window " + std::to_string(i);
      XStoreName(display_, w, caption.c_str());
      XChangeProperty(display_, w, netName, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(caption.data()), static_cast<int>(caption.size()));
      std::string name = "prog" + std::to_string(i);
      XClassHint hint{name.data(), name.data()};
      XSetClassHint(display_, w, &hint);
      XMapWindow(display_, w);
    }
    XSync(display_, False);
  }
  ~OtherPrograms() {
    if (display_) XCloseDisplay(display_);
  }
  bool Ready() const { return display_ != nullptr; }

 private:
  Display* display_ = nullptr;
};

// Nanoseconds per walk of the floor: the window list and each name once.
double NameFetchWalk(Display* d, int64_t n) {
  const auto start = Clock::now();
  for (int64_t k = 0; k < n; ++k) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
      char* name = nullptr;
      if (XFetchName(d, children[i], &name) && name) {
        benchmark::DoNotOptimize(std::strlen(name));
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(n);
}

void BM_FindAppWindowOver200XWindows(benchmark::State& state) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    state.SkipWithError("needs an X server of its own (xvfb-run -a)");
    return;
  }
  static const OtherPrograms programs;
  if (!programs.Ready()) {
    state.SkipWithError("the X server does not answer");
    return;
  }
  if (!dw::platform::XConnection::Get()) {
    state.SkipWithError("the program's X connection does not open");
    return;
  }
  dw::ResetApp();
  if (dw::appwindows::WindowList().TopLevel().size() < kWindows) {
    state.SkipWithError("the windows are not listed");
    return;
  }
  const auto start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(dw::appwindows::FindAppWindow("No window has this caption"));
  const double ns =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  const double floorNs = NameFetchWalk(dw::platform::XConnection::Get(), state.iterations());
  state.counters["times_name_fetch"] = floorNs > 0 ? ns / floorNs : 0;
  state.SetItemsProcessed(state.iterations() * kWindows);
  dw::ResetApp();
}
BENCHMARK(BM_FindAppWindowOver200XWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
