// A skin file loaded into a screen from a skin folder: its lines, its
// "/DEFINE" lines and an included file (the second part, part.inc), with
// one small picture, p.bmp, for the picture lines to name.
#include "FuzzApp.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kSkinPart | dw::fuzz::kScreenPart | dw::fuzz::kShellPart |
                                dw::fuzz::kDrawPart | dw::fuzz::kSystemPart | dw::fuzz::kCommandPart |
                                dw::fuzz::kValuesPart | dw::fuzz::kIndicatorsPart | dw::fuzz::kTouchListPart |
                                dw::fuzz::kFilesPart};
  static const std::string picture = dw::test::Bmp24(std::vector<uint32_t>(16 * 12, 0x336699), 16, 12);
  fuzz.Begin();
  const auto parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 2);
  fuzz.Write("skin/p.bmp", picture);
  fuzz.Write("skin/general.ini", "showwidth=160\r\nshowheight=96\r\noriginalwidth=16\r\noriginalheight=12\r\n");
  fuzz.Write("skin/menu.skin", parts[0]);
  fuzz.Write("skin/part.inc", parts[1]);
  {
    dw::ScreenHandle screen = dw::NewScreen();
    dw::app().screen.Screens = {screen};
    dw::app().shell.skinpath = fuzz.dir / "skin/";
    dw::LoadSkin(fuzz.dir / "skin/", "menu.skin", *screen, false);
  }
  fuzz.End();
  return 0;
}
