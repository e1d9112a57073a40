// Before any test runs, alsa-lib is pointed at a configuration without
// devices, so neither a test nor a program it starts reaches this machine's
// sound card (a test that needs a mixer makes an AlsaTestDevice).
#include <stdlib.h>

#include "support/AlsaTestDevice.h"

namespace {

[[maybe_unused]] const bool kIsolated = [] {
  ::setenv("ALSA_CONFIG_PATH", dw::test::kNoSoundCardConfig, 1);
  return true;
}();

}  // namespace
