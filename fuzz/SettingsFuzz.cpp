// dw.ini as the start-up reads it into the typed settings.
#include "FuzzApp.h"
#include "shell/SettingsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart | dw::fuzz::kFilesPart};
  fuzz.Begin();
  fuzz.Write("dw.ini", dw::fuzz::AsText(data, size));
  dw::AddCollectionDefaults();
  dw::LoadSettings();
  fuzz.End();
  return 0;
}
