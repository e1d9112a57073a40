/*
 * Opens the speech library once and keeps a table of its functions for the whole process. The
 * first Espeak() call runs OpenEspeak under a once-flag, and later calls return the same pointer,
 * null included, so a failed attempt is not repeated.
 */
#include "platform/system/EspeakLibrary.h"

#include <mutex>

#include "platform/system/SharedLibrary.h"

namespace dw::platform {
namespace {

std::string g_espeakError;

const EspeakLibrary* OpenEspeak() {
  const std::string what = "libespeak-ng";
  void* lib = OpenFirstLibrary({"libespeak-ng.so.1", "libespeak-ng.so"}, what, &g_espeakError);
  if (!lib) return nullptr;
  static EspeakLibrary api;
  auto bind = [&](const char* name, auto& slot) { return BindFunction(lib, name, slot, what, &g_espeakError); };
  // The chain stops at the first function that cannot be bound, leaving later slots null; the
  // table is then not handed out.
  const bool ok = bind("espeak_ng_InitializePath", api.InitializePath) &&
                  bind("espeak_ng_Initialize", api.Initialize) &&
                  bind("espeak_ng_InitializeOutput", api.InitializeOutput) &&
                  bind("espeak_ng_Terminate", api.Terminate) &&
                  bind("espeak_ng_GetStatusCodeMessage", api.GetStatusCodeMessage) &&
                  bind("espeak_ng_ClearErrorContext", api.ClearErrorContext) &&
                  bind("espeak_ng_GetSampleRate", api.GetSampleRate) &&
                  bind("espeak_ng_SetVoiceByName", api.SetVoiceByName) &&
                  bind("espeak_ng_Synthesize", api.Synthesize) &&
                  bind("espeak_SetSynthCallback", api.SetSynthCallback);
  // Stays mapped for the life of the process, like the engine it holds.
  return ok ? &api : nullptr;
}

}  // namespace

const EspeakLibrary* Espeak() {
  static std::once_flag once;
  static const EspeakLibrary* api = nullptr;
  std::call_once(once, [] { api = OpenEspeak(); });
  return api;
}

// Does not start the attempt itself. The text is written only during the first Espeak() call, so
// read it after that call has returned.
const std::string& EspeakLibraryError() { return g_espeakError; }

}  // namespace dw::platform
