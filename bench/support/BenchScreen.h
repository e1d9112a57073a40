#pragma once
// A shown 800 x 480 "menu.skin" screen whose four picture layers are plain
// colours (blue, green, red, grey) and whose drawing layer is the window, as
// the screen benchmarks build their items on. Call after ResetApp() with
// app().runtime set.
#include <cstdint>
#include <memory>

#include "draw/MemoryBitmap.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "shell/App.h"

namespace dw::bench {

inline std::shared_ptr<MemoryBitmap> ColourLayer(uint32_t colour) {
  auto b = std::make_shared<MemoryBitmap>();
  b->CreateAtSize(800, 480);
  int32_t w = -1, h = -1;
  b->Fill(colour, 0, 0, w, h);
  return b;
}

inline ScreenHandle ShownColourScreen() {
  ScreenHandle handle = NewScreen();
  SkinForm& s = *handle;
  s.Tag = "menu.skin";
  app().screen.CurScreen = "menu.skin";
  s.OW = s.W = 800;
  s.OH = s.H = 480;
  s.Window().SetBounds(0, 0, 800, 480);
  s.Window().Show();
  const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
  for (int layer = 0; layer < 4; ++layer) s.DCPic(layer, ColourLayer(colours[layer]));
  auto out = std::make_shared<MemoryBitmap>();
  out->SetHDC(s.hDC());
  s.DCPic(4, out);
  return handle;
}

}  // namespace dw::bench
