// ExecTBL.INI: the config folder's table read whole, then a skin folder's
// rows added after it.
#include "FuzzApp.h"
#include "command/ExecTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kCommandPart};
  fuzz.Begin();
  const auto parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 2);
  fuzz.Write("ExecTBL.INI", parts[0]);
  const std::string skinTable = fuzz.Write("skin/ExecTBL.INI", parts[1]);
  dw::LoadExecTable("");
  dw::LoadExecTable(skinTable);
  fuzz.End();
  return 0;
}
