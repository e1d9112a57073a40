// The "eval" command's arithmetic on any text.
#include <string_view>

#include "command/Expressions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)dw::EvaluateExpression(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
