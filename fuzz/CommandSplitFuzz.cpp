// A command as the dispatcher cuts it: its wrapper, its "||" chain, its
// ";" fields and the masking of typed keys for the log.
#include "FuzzApp.h"
#include "command/CommandFields.h"
#include "command/CommandQueue.h"
#include "command/CommandText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = dw::fuzz::AsText(data, size);
  (void)dw::cmdtext::MaskWrapped(input);
  (void)dw::cmdtext::MaskBare(input);
  (void)dw::cmdtext::FirstCharLength(input);
  std::string text(input);
  dw::cmdtext::StripWrapper(text);
  dw::CommandQueue queue;
  // Each piece of the chain runs next, as the dispatcher would take it.
  for (size_t rounds = 0; rounds < 4096; ++rounds) {
    dw::cmdtext::SplitChain(text, queue);
    (void)dw::SplitFields(text);
    if (queue.Empty()) break;
    text = queue.TakeFirst();
    dw::cmdtext::StripWrapper(text);
  }
  return 0;
}
