/*
 * Reads and sets the gamma ramps of an X screen through XRandR. A GammaRamp holds 256 values per
 * channel while each CRTC has a size of its own, so both directions go through ResampleChannel.
 * Read answers with the first CRTC whose ramp can be had; Write goes to every CRTC that has one.
 * The CRTC list is fetched anew on each call.
 */
#include "platform/display/XRandrGamma.h"

#include "platform/display/XConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <memory>

namespace dw::platform {
namespace {

struct ResourcesDeleter {
  void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
using Resources = std::unique_ptr<XRRScreenResources, ResourcesDeleter>;

Resources ScreenResources(Display* display) {
  if (!display) return nullptr;
  int event = 0, error = 0;
  if (!XRRQueryExtension(display, &event, &error)) return nullptr;
  return Resources(XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display)));
}

}  // namespace

// Linear interpolation that keeps both end values: {0, 100} stretched to three entries gives 0,
// 50, 100, the middle one read at position 0.5. An empty source gives zeros.
std::vector<uint16_t> ResampleChannel(const uint16_t* from, size_t fromSize, size_t toSize) {
  std::vector<uint16_t> out(toSize, 0);
  if (fromSize == 0 || toSize == 0) return out;
  for (size_t j = 0; j < toSize; ++j) {
    if (fromSize == toSize) {
      out[j] = from[j];
      continue;
    }
    // A single output entry takes the first value, which also avoids dividing by zero.
    const double at = toSize == 1 ? 0.0 : static_cast<double>(j) * static_cast<double>(fromSize - 1) / static_cast<double>(toSize - 1);
    const size_t low = static_cast<size_t>(at);
    // The last entry lands exactly on the source's end, where low + 1 would be out of range.
    const size_t high = std::min(low + 1, fromSize - 1);
    const double value = from[low] + (from[high] - from[low]) * (at - static_cast<double>(low));
    out[j] = static_cast<uint16_t>(std::lround(value));
  }
  return out;
}

std::unique_ptr<GammaDevice> OpenXGamma() {
  Display* display = XConnection::Get();
  if (!ScreenResources(display)) return nullptr;
  return std::make_unique<XRandrGamma>(display);
}

std::optional<GammaRamp> XRandrGamma::Read() {
  const Resources res = ScreenResources(display_);
  if (!res) return std::nullopt;
  for (int c = 0; c < res->ncrtc; ++c) {
    const int size = XRRGetCrtcGammaSize(display_, res->crtcs[c]);
    // A CRTC without a gamma ramp reports size 0 and is passed over.
    if (size <= 0) continue;
    XRRCrtcGamma* gamma = XRRGetCrtcGamma(display_, res->crtcs[c]);
    if (!gamma) continue;
    GammaRamp ramp{};
    const uint16_t* channels[3] = {gamma->red, gamma->green, gamma->blue};
    for (int ch = 0; ch < 3; ++ch) {
      const auto values = ResampleChannel(channels[ch], static_cast<size_t>(gamma->size), 256);
      // Red starts at 0, green at 256, blue at 512; Write reads the same layout.
      std::copy(values.begin(), values.end(), ramp.begin() + ch * 256);
    }
    XRRFreeGamma(gamma);
    return ramp;
  }
  return std::nullopt;
}

bool XRandrGamma::Write(const GammaRamp& ramp) {
  const Resources res = ScreenResources(display_);
  if (!res) return false;
  bool written = false;
  for (int c = 0; c < res->ncrtc; ++c) {
    const int size = XRRGetCrtcGammaSize(display_, res->crtcs[c]);
    if (size <= 0) continue;
    XRRCrtcGamma* gamma = XRRAllocGamma(size);
    if (!gamma) continue;
    uint16_t* channels[3] = {gamma->red, gamma->green, gamma->blue};
    for (int ch = 0; ch < 3; ++ch) {
      const auto values = ResampleChannel(ramp.data() + ch * 256, 256, static_cast<size_t>(size));
      std::copy(values.begin(), values.end(), channels[ch]);
    }
    XRRSetCrtcGamma(display_, res->crtcs[c], gamma);
    XRRFreeGamma(gamma);
    written = true;
  }
  // Setting gamma has no reply: this sends the queued requests and waits until the server has
  // handled them.
  XSync(display_, False);
  return written;
}

}  // namespace dw::platform
