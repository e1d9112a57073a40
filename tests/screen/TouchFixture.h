#pragma once
// The main menu as a touch screen: 800 x 480, shown, drawing with plain
// memory bitmaps whose five layers are plain colours, so that a pixel of the
// window tells which layer a button shows. The dispatcher's debug log tells
// which texts reached Exec, with their repeat flag.
#include <memory>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "draw/MemoryBitmap.h"
#include "platform/forms/Form.h"

namespace dw::test {

// Window pixels (0xRRGGBB) of each layer's colour.
inline constexpr uint32_t kOffRgb = 0xFF0000;
inline constexpr uint32_t kDownRgb = 0x00FF00;
inline constexpr uint32_t kOnRgb = 0x0000FF;
inline constexpr uint32_t kEmptyRgb = 0x808080;
inline constexpr uint32_t kBlankRgb = 0x000000;

class TouchTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    app().shell.fastmode = 0;
    app().shell.usegestures = true;
    SkinForm& s = *menu;
    s.OW = s.W = 800;
    s.OH = s.H = 480;
    s.Window().SetBounds(0, 0, 800, 480);
    s.Window().Show();
    const uint32_t colours[] = {kOffRgb, kDownRgb, kOnRgb, kEmptyRgb};
    for (int layer = 0; layer < 4; ++layer) s.DCPic(layer, Plain(colours[layer]));
    auto out = std::make_shared<MemoryBitmap>();
    out->SetHDC(s.hDC());
    s.DCPic(4, out);
    // Commands no word takes end quietly, without the invalid-command event.
    RecordEndOfChain();
    ClearLog();
  }

  // A layer of one colour (given as 0xRRGGBB, stored the Windows way).
  static std::shared_ptr<MemoryBitmap> Plain(uint32_t rgb) {
    auto b = std::make_shared<MemoryBitmap>();
    b->CreateAtSize(800, 480);
    int32_t w = -1, h = -1;
    const uint32_t bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    b->Fill(bgr, 0, 0, w, h);
    return b;
  }

  SkinForm& screen() { return *menu; }
  uint32_t Pixel(int x, int y) { return screen().Window().Picture().Pixel(x, y) & 0xFFFFFFu; }

  // Buttons by rectangle and command (a B line), in table order.
  void Button(int x, int y, int w, int h, const std::string& command, const std::string& second = "") {
    screen().AddBtn("B," + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                    std::to_string(h) + "," + command + (second.empty() ? "" : "," + second));
  }
  void ForgetDamage() { platform.Runtime().GetPresenter().PresentNow(); }
  platform::Rect Damaged() { return platform.Desktop().Damaged(); }

  // The texts Exec was handed and those it took from its queue, each with
  // its repeat flag, as the dispatcher logs them.
  std::vector<std::string> ExecTexts() const {
    std::vector<std::string> out;
    for (const std::string& line : LogStarting("Que Exec: ")) {
      const size_t tag = line.find(", ");
      const size_t text = tag == std::string::npos ? tag : line.find(", ", tag + 2);
      out.push_back(text == std::string::npos ? line : line.substr(text + 2));
    }
    return out;
  }
  // Only the button press events among them.
  std::vector<std::string> PressTexts() const {
    std::vector<std::string> out;
    for (const std::string& t : ExecTexts())
      if (t.find("ONBTNPRESS") != std::string::npos) out.push_back(t);
    return out;
  }

  void Down(float x, float y, int button = 1) { screen().Form_MouseDown(button, 0, x, y); }
  void Up(float x, float y, int button = 1) { screen().Form_MouseUp(button, 0, x, y); }
  void Move(float x, float y, int button = 0) { screen().Form_MouseMove(button, 0, x, y); }
  SkinForm::PressState Press() { return screen().Press(); }
};

}  // namespace dw::test
