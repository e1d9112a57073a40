// A list file read from disk, in both its forms, and written back.
#include "FuzzApp.h"
#include "touchlist/ListFile.h"
#include "touchlist/ListLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kNoParts};
  fuzz.Begin();
  const auto lines = dw::ReadListLines(fuzz.Write("list.lst", dw::fuzz::AsText(data, size)));
  if (lines) {
    for (bool plain : {false, true}) {
      const dw::ListFileContent content = dw::ParseListFile(*lines, plain);
      if (!content.items.empty()) (void)dw::ListFileText(content.items, content.index);
    }
    if (!lines->empty()) (void)dw::ListIndex(lines->front());
  }
  fuzz.End();
  return 0;
}
