/*
 * Finds one output and its CRTC on the X screen and reads or changes the mode through them. Open
 * picks the pair once, and the object keeps only their ids with the display pointer, which it
 * never closes. The methods that need modes or CRTC state fetch the screen resources anew on each
 * call, so they see changes made since. Failed queries come back as an empty list, 0 or false.
 */
#include "platform/display/XRandrScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

namespace dw::platform {
namespace {

// unique_ptr skips its deleter for null, so a failed query can be wrapped first and tested
// afterwards.
struct ResourcesDeleter {
  void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputDeleter {
  void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcDeleter {
  void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};
using Resources = std::unique_ptr<XRRScreenResources, ResourcesDeleter>;
using Output = std::unique_ptr<XRROutputInfo, OutputDeleter>;
using Crtc = std::unique_ptr<XRRCrtcInfo, CrtcDeleter>;

// Takes the configuration the server already holds, without making it probe the outputs again,
// which can be slow.
Resources Current(Display* d) { return Resources(XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d))); }

}  // namespace

std::unique_ptr<XRandrScreen> XRandrScreen::Open(Display* d) {
  if (!d) return nullptr;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor)) return nullptr;
  // The current-resources and primary-output requests used below came with RandR 1.3: 1.2 is
  // refused, 1.3 and 2.0 pass.
  if (major < 1 || (major == 1 && minor < 3)) return nullptr;
  const Resources res = Current(d);
  if (!res) return nullptr;
  const RROutput primary = XRRGetOutputPrimary(d, DefaultRootWindow(d));
  if (primary != 0) {
    const Output info(XRRGetOutputInfo(d, res.get(), primary));
    // A primary output without a CRTC drives nothing, so the search goes on below.
    if (info && info->crtc != 0) return std::unique_ptr<XRandrScreen>(new XRandrScreen(d, primary, info->crtc));
  }
  for (int i = 0; i < res->noutput; ++i) {
    const Output info(XRRGetOutputInfo(d, res.get(), res->outputs[i]));
    if (info && info->connection == RR_Connected && info->crtc != 0)
      return std::unique_ptr<XRandrScreen>(new XRandrScreen(d, res->outputs[i], info->crtc));
  }
  return nullptr;
}

std::vector<RandrMode> XRandrScreen::Modes() {
  std::vector<RandrMode> out;
  const Resources res = Current(display_);
  if (!res) return out;
  const Output info(XRRGetOutputInfo(display_, res.get(), output_));
  if (!info) return out;
  for (int i = 0; i < info->nmode; ++i)
    for (int m = 0; m < res->nmode; ++m) {
      const XRRModeInfo& mi = res->modes[m];
      // The output lists only mode ids; sizes and timings come from the screen's table. The result
      // keeps the output's order, and an id missing from the table is left out.
      if (mi.id != info->modes[i]) continue;
      out.push_back(RandrMode{mi.id, static_cast<int>(mi.width), static_cast<int>(mi.height), mi.dotClock, mi.hTotal,
                              mi.vTotal});
    }
  return out;
}

int XRandrScreen::BitsPerPixel() {
  const int depth = DefaultDepth(display_, DefaultScreen(display_));
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display_, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  if (formats) XFree(formats);
  return bits;
}

unsigned long XRandrScreen::CurrentModeId() {
  const Resources res = Current(display_);
  if (!res) return 0;
  const Crtc crtc(XRRGetCrtcInfo(display_, res.get(), crtc_));
  // 0 is also the mode of a CRTC that is switched off.
  return crtc ? crtc->mode : 0;
}

// Asked of the server: Xlib's own figures are those of the connection's start.
void XRandrScreen::ScreenSize(int& width, int& height) {
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  width = height = 0;
  if (!XGetGeometry(display_, DefaultRootWindow(display_), &root, &x, &y, &w, &h, &border, &depth)) return;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
}

// A null mode switches the CRTC off, detaching its outputs. Otherwise its position and rotation
// are kept, and it drives this output alone.
bool XRandrScreen::SetCrtc(const RandrMode* mode) {
  const Resources res = Current(display_);
  if (!res) return false;
  const Crtc crtc(XRRGetCrtcInfo(display_, res.get(), crtc_));
  if (!crtc) return false;
  RROutput output = output_;
  const Status status =
      mode ? XRRSetCrtcConfig(display_, res.get(), crtc_, CurrentTime, crtc->x, crtc->y, mode->id, crtc->rotation,
                              &output, 1)
           : XRRSetCrtcConfig(display_, res.get(), crtc_, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
  XSync(display_, False);
  return status == RRSetConfigSuccess;
}

bool XRandrScreen::SetScreenSize(int width, int height) {
  const int screen = DefaultScreen(display_);
  const int oldW = DisplayWidth(display_, screen), oldH = DisplayHeight(display_, screen);
  // Keeps the screen's dots per inch (as the connection first saw them).
  const int mmW = oldW > 0 ? DisplayWidthMM(display_, screen) * width / oldW : width;
  // Multiplying before dividing keeps the precision: 300 mm at 1080 rows becomes 200 mm at 720.
  const int mmH = oldH > 0 ? DisplayHeightMM(display_, screen) * height / oldH : height;
  XRRSetScreenSize(display_, DefaultRootWindow(display_), width, height, mmW, mmH);
  // The resize request has no reply, so this waits until the server has handled it.
  XSync(display_, False);
  return true;
}

}  // namespace dw::platform
