// "$name$" expansion: the first part sets variables (one "name=value" a
// line, as skin.ini gives them), the second is the text expanded.
#include "FuzzApp.h"
#include "command/Variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart};
  fuzz.Begin();
  const auto parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 2);
  std::string_view vars = parts[0];
  while (!vars.empty()) {
    const size_t end = vars.find('\n');
    const std::string_view line = vars.substr(0, end);
    const size_t eq = line.find('=');
    if (eq != std::string_view::npos)
      dw::app().shell.Variables.Set(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    vars.remove_prefix(end == std::string_view::npos ? vars.size() : end + 1);
  }
  std::string text(parts[1]);
  dw::ExpandVariables(text);
  fuzz.End();
  return 0;
}
