// A skin folder's general.ini read into the main menu screen.
#include "FuzzApp.h"
#include "shell/ScreenHandle.h"
#include "screen/frmSkin.h"
#include "skin/SkinFolderSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kScreenPart | dw::fuzz::kShellPart};
  fuzz.Begin();
  {
    dw::ScreenHandle screen = dw::NewScreen();
    dw::ReadGeneralIni(fuzz.Write("general.ini", dw::fuzz::AsText(data, size)), *screen);
  }
  fuzz.End();
  return 0;
}
