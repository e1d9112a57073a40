// keytbl.ini read, then the look-up a key press makes.
#include "FuzzApp.h"
#include "command/KeyTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kCommandPart};
  fuzz.Begin();
  fuzz.Write("keytbl.ini", dw::fuzz::AsText(data, size));
  dw::LoadKeyTable();
  for (int32_t code : {13, 38, 1038, 2112})
    for (const char* tag : {"menu.skin", "osk.skin", ""}) (void)dw::FindKeyCommand(code, tag);
  fuzz.End();
  return 0;
}
