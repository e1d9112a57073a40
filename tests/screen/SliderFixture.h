#pragma once
// The touch screen of TouchTest with sliders: a skin folder holding a
// yellow thumb picture, a cyan fill picture and three step pictures, and
// slider lines made from a few numbers.
#include <string>

#include "screen/SkinFormParts.h"
#include "screen/TouchFixture.h"
#include "support/PictureFixtures.h"

namespace dw {

// SetSlider as the focus keys call it.
struct SliderTestAccess {
  static void SetSlider(SkinForm& f, int repeat, int mode) { f.parts_->SetSlider(repeat, mode); }
};

namespace test {

inline constexpr uint32_t kThumbRgb = 0xFFFF00;
inline constexpr uint32_t kFillRgb = 0x00FFFF;
// The step pictures vol0, vol1 and vol19.
inline constexpr uint32_t kStep0Rgb = 0x112233;
inline constexpr uint32_t kStep1Rgb = 0x445566;
inline constexpr uint32_t kStep19Rgb = 0x778899;

class SliderTest : public TouchTest {
 protected:
  void SetUp() override {
    TouchTest::SetUp();
    app().shell.skinpath = dir.Path();
    Picture("thumb.bmp", kThumbRgb, 4, 4);
    Picture("fill.bmp", kFillRgb, 8, 40);
    Picture("vol0.bmp", kStep0Rgb, 4, 4);
    Picture("vol1.bmp", kStep1Rgb, 4, 4);
    Picture("vol19.bmp", kStep19Rgb, 4, 4);
  }

  void Picture(const std::string& name, uint32_t rgb, int w, int h) {
    dir.Write(name, Bmp24(std::vector<uint32_t>(static_cast<size_t>(w * h), rgb), w, h));
  }

  struct Line {
    int x = 0, y = 0, w = 0, h = 0;
    bool vertical = false;
    // The touch area, when it is not the track.
    int tx = -1, ty = -1, tw = -1, th = -1;
    std::string style{};  // as written in the line: a number or a quoted name
    int thumbSize = 10;
    std::string code{};   // without quotes
    std::string thumb = "thumb.bmp";
  };
  // Adds the slider (its touch area is its track) and answers its number.
  int Slider(const Line& l) {
    auto rect = [](int x, int y, int w, int h) {
      return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h);
    };
    const std::string r = rect(l.x, l.y, l.w, l.h);
    const std::string t = l.tx < 0 ? r : rect(l.tx, l.ty, l.tw, l.th);
    screen().AddSldr("S," + r + "," + t + "," + (l.vertical ? "V" : "H") + "," + l.style + ",\"" + l.thumb + "\"," +
                     std::to_string(l.thumbSize) + ",\"" + l.code + "\",\"\"");
    return static_cast<int>(screen().SliderTable().size()) - 1;
  }
  int32_t LastValue(int n) { return screen().SliderTable()[static_cast<size_t>(n)].LastValue; }
  int32_t ThumbLeft(int n) { return screen().SliderThumbPic(n)->Left; }
  int32_t ThumbTop(int n) { return screen().SliderThumbPic(n)->Top; }
};

}  // namespace test
}  // namespace dw
