#pragma once
// A screen with its window sized, a skin folder to write small pictures
// into, the debug log switched on and a record of the error screens asked for.
#include <cstdint>
#include <string>
#include <vector>

#include "draw/DrawState.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
#include "skin/SkinFixture.h"
#include "skin/SkinPictures.h"
#include "support/PictureFixtures.h"

namespace dw {

inline void PrintTo(const ErrorScrCall& c, std::ostream* os) {
  *os << "{\"" << c.Title << "\", \"" << c.Subject << "\", \"" << c.Message << "\", " << c.TimeOut << "}";
}

namespace test {

constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

class SkinPicturesTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    app().shell.enableclipping = false;
    app().draw.Dimmer.OnErrorScr = [this](const ErrorScrCall& c) { errors.push_back(c); };
    Sized(4, 4, 4, 4);
  }

  // Design size, then shown size; the window takes the shown size.
  void Sized(int32_t ow, int32_t oh, int32_t w, int32_t h) {
    Size(ow, oh, w, h);
    screen().Window().SetBounds(0, 0, w, h);
  }

  bool Load(const std::string& line3, const std::string& file = "test.skin", bool silent = false) {
    return LoadSkinPictures(skin.Path(), file, screen(), silent, line3);
  }

  // A w x h BMP of one colour (0xAARRGGBB) in the skin folder.
  void Bmp(const std::string& name, int w, int h, uint32_t colour) { Bmp(name, w, h, Solid(w, h, colour)); }
  void Bmp(const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
    skin.Write(name, Bmp24(px, w, h));
  }
  void PngFile(const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
    skin.Write(name, Png(px, w, h));
  }
  static std::vector<uint32_t> Solid(int w, int h, uint32_t colour) {
    return std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
  }

  // Pixel (x, y) of layer i as 0x00RRGGBB (0 for a layer with nothing to read).
  uint32_t LayerRgb(int layer, int x, int y) {
    const platform::Surface* s = platform::DeviceContext::SurfaceOf(screen().DCPic(layer).HDC());
    return s ? s->Pixel(x, y) & 0xFFFFFFu : 0;
  }
  uint32_t WindowRgb(int x, int y) { return screen().Window().Picture().Pixel(x, y) & 0xFFFFFFu; }

  std::vector<ErrorScrCall> errors;
};

}  // namespace test
}  // namespace dw
