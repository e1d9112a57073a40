// A skin folder's general.ini read into the main menu screen.
//
// One screen serves the whole run: making a screen (its window, controls
// and picture boxes) and freeing it again with every input cost a ninth of
// the run. After each input the screen gets back what the reader writes, its
// sizes and place and its window's bounds, so the next input meets a screen
// as new; the screen and its window are checked byte for byte against a new
// one.
#include "FuzzApp.h"
#include "platform/forms/Form.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "skin/SkinFolderSettings.h"

namespace {

// Sets back what ReadGeneralIni writes into the screen. A new window has no
// size and no picture; sizing it to nothing frees the picture the input made.
void SetBackScreen(dw::SkinForm& screen) {
  screen.OW = screen.OH = screen.W = screen.H = screen.PosX = screen.PosY = 0;
  screen.Window().SetBounds(0, 0, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart};
  static dw::SkinForm* screen = nullptr;
  fuzz.Begin([] {
    screen = &*dw::NewScreen();
    fuzz.Keep("screen", *screen);
    fuzz.Keep("screen's window", screen->Window());
  });
  dw::ReadGeneralIni(fuzz.Write("general.ini", dw::fuzz::AsText(data, size)), *screen);
  SetBackScreen(*screen);
  fuzz.End();
  return 0;
}
